// What the dump and source writers share during a run: the three text
// outputs, the options of -p that steer them, the current map number, and
// the tables of variables and triggerable scripts that the include file
// declares at the end of the run.
#pragma once

#include <optional>

#include "base/text_out.h"
#include "campaign/object_tables.h"
#include "script/bookkeeping.h"

namespace mw {

struct OutputContext {
  OutputContext();

  TextOut* source;   // the .c file (or an output that is off)
  TextOut* include;  // the .h file
  TextOut* dump;     // the .txt file

  bool skipEmptyScripts = true;  // cleared by -p sub-letter u
  bool skipEmptyEvents = true;   // cleared by -p sub-letter e
  int mapFilter = -1;            // -p a / m#: -1 all maps, else a map number
  int objectFilter = -1;         // -p o#: -1 everything, 1000..1003 the map's event lists,
                                 // else a type code (9 for armies)

  int currentMap = -1;  // set by the dump driver before each map
  // How the current map numbers its object types, set by the dump driver
  // before each map; unset, the format version's numbering holds.
  std::optional<Numbering> mapNumbering;
  // How the current map was read, set by the dump driver before each map: the
  // fixed layout has no dispatch row for some types the editors give records.
  MapReading mapReading = MapReading::kEditors;
  // Set by the dump driver when the campaign's maps number their object types
  // in more than one way: the numbering of the object-type constants that a
  // compilation of the source sees (the include file defines them for every
  // map, and the last map's definitions stay). Where a map's code differs
  // from that constant, the object blocks write the code as a number.
  std::optional<Numbering> constantsNumbering;

  VariableTable variables;
  TriggerableList triggerables;

  // The map filter: all maps, or the current one is the one asked for.
  bool MapSelected() const { return mapFilter == -1 || mapFilter == currentMap; }
  Numbering TypeNumbering(int formatVersion) const {
    return mapNumbering ? *mapNumbering : NumberingOf(formatVersion);
  }
};

}  // namespace mw
