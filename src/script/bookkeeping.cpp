// The variable table and the triggerable-script list.
//
// Both are append-only lists whose order is the order of first registration,
// because the include file declares the entries in that order. A name is
// found through a hash index from the name's bytes to its entry, which gives
// the same answer as walking the list for the first entry of that name: an
// entry is only ever added when its name is not there yet, so every name has
// exactly one entry and the index never needs to be rebuilt.
#include "script/bookkeeping.h"

#include <ostream>

#include "base/console.h"
#include "script/lstring.h"

namespace mw {

int VariableTable::FindVariable(std::string_view name, int kind) {
  const auto found = index_.find(name);
  if (found == index_.end()) return -1;
  if (kind != 0) entries_[found->second].kind = kind;
  return found->second;
}

void VariableTable::RegisterVariable(std::string_view name, int kind) {
  if (FindVariable(name, kind) >= 0) return;
  if (entries_.size() >= static_cast<size_t>(kMaxVariables)) {
    StopRun(1, "*** Error *** No room for a new variable.");
  }
  index_.emplace(LString(name), static_cast<int>(entries_.size()));
  entries_.push_back(Entry{LString(name), kind});
}

void VariableTable::WriteVariableDeclarations(TextOut& include) const {
  for (const Entry& entry : entries_) {
    include << (entry.kind == 2 ? "\nbool " : "\nint  ");
    WriteLStringIdentifier(entry.name, include);
    include << ';';
  }
}

void TriggerableList::AddTriggerable(const LString& eventName, int mapNumber) {
  // The first event of a name wins, whatever its map; a later one of the same
  // name is dropped silently even when the list is full.
  if (index_.contains(eventName)) return;
  if (entries_.size() >= static_cast<size_t>(kMaxTriggerables)) {
    Console() << "too many triggerable scripts";
    return;
  }
  index_.emplace(eventName, static_cast<int>(entries_.size()));
  entries_.push_back(Entry{mapNumber, eventName});
}

void TriggerableList::WriteTriggerablePrototypes(TextOut& include) const {
  include << "\n/********** Triggerable Scripts **********/\n";
  // No map has the number -2 (the current map starts at -1), so the first
  // entry always opens with its MAP_NUMBER line.
  int previousMap = -2;
  for (const Entry& entry : entries_) {
    if (entry.mapNumber != previousMap) {
      include << "\n#define MAP_NUMBER " << entry.mapNumber;
      previousMap = entry.mapNumber;
    }
    include << '\n';
    WriteLStringIdentifier(entry.name, include);
    include << "();";
  }
}

}  // namespace mw
