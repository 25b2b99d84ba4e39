// The type record of an object, as the dump and source writers read it.
#pragma once

#include <variant>

#include "campaign/model.h"
#include "script/diagnostics.h"

namespace mw {

// The record the loader read for the object's kind. The dispatch row names
// the kind, so a record of another kind is a broken model and stops the run
// (RequireNotNull).
template <class Record>
const Record& RecordOf(const MapObject& object) {
  const Record* record = object.RecordAs<Record>();
  RequireNotNull(record);
  return *record;
}

}  // namespace mw
