// Objects moved between maps of the two readings (MapReading), as the piece
// copy moves them. A record that the fixed layout describes is one version of
// the editors' record of the same type; an object brought into an editors'
// map takes the object value of that version, so that the editors' reader
// finds the record it holds. An object brought into a fixed-layout map must
// hold the record the fixed layout gives its type, in the one version it
// describes; any other cannot be laid out there.
#pragma once

#include <cstdint>
#include <string>

#include "campaign/model.h"

namespace mw {

struct ReadingConversion {
  int16_t objectValue = 0;  // the object value the object takes in the target map
  std::string refusal;      // why the object cannot stand in the target map ("" when it can)
};

// The object value of `o`, read in a map numbered `from` and read as
// `fromReading`, in a map numbered `to` and read as `toReading`, or the
// reason it has no place there. Armies and objects copied within one
// reading keep their value. A type the target's numbering lacks is not
// refused here (the copy leaves such objects out).
ReadingConversion ConvertObjectReading(const MapObject& o, Numbering from, MapReading fromReading,
                                       Numbering to, MapReading toReading);

}  // namespace mw
