// The layouts of the map's records, each described once for both directions.
//
// `Transfer*(io, record)` names a record's fields in file order. With a ReadIO
// it fills the record from map bytes, with a WriteIO it appends the record's
// bytes; both instantiations live in the .cpp files of this folder.
#pragma once

#include "base/byte_io.h"
#include "campaign/model.h"

namespace mw {

// One event record of a stored kind (e.kind is set by the caller): the ID, the
// script, then the kind's own fields.
template <class IO>
void TransferEvent(IO& io, EventRecord& e);

// A 16-bit count and that many records of `kind`.
template <class IO>
void TransferEventList(IO& io, EventList& list, int32_t kind);

// A script stored bare in an object record (no ID, no event fields).
template <class IO>
void TransferBareScript(IO& io, ScriptNode*& root);

// One object: the common part and its type record.
template <class IO>
void TransferObject(IO& io, MapObject& o);

}  // namespace mw
