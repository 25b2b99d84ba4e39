// The variables the scripts use and the events other scripts may call by name.
//
// Both tables only grow during a run, keep their first-registration order (the
// include file declares their entries in that order) and are written once at
// the end of the run. Names are found through a hash index, so registering is
// constant time however large the campaign.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/byte_io.h"
#include "base/text_out.h"

namespace mw {

inline constexpr int kMaxVariables = 10000;
inline constexpr int kMaxTriggerables = 10000;

class VariableTable {
 public:
  struct Entry {
    LString name;
    int kind = 0;  // 0 no kind yet, 1 numeric, 2 boolean
  };

  // Index of the entry with this name (same length and bytes), or -1. When
  // found and `kind` is not 0, the entry takes that kind.
  int FindVariable(std::string_view name, int kind);
  // Makes sure the variable is in the table; a kind of 0 never changes the
  // kind already recorded. A full table stops the run with
  // "*** Error *** No room for a new variable." and status 1.
  void RegisterVariable(std::string_view name, int kind);
  // For each entry in order: "\nint  " (kind 0 or 1) or "\nbool " (kind 2),
  // the name as an identifier, ";".
  void WriteVariableDeclarations(TextOut& include) const;

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  // Looked up by any view of a name's bytes, without making a string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<LString, int, NameHash, std::equal_to<>> index_;
};

class TriggerableList {
 public:
  struct Entry {
    int mapNumber;
    LString name;
  };

  // Adds the event's name under `mapNumber` unless an entry of that name is
  // already there (the first one wins, whatever its map). When 10000 entries
  // are in use, prints "too many triggerable scripts" and drops the event.
  void AddTriggerable(const LString& eventName, int mapNumber);
  // "\n/********** Triggerable Scripts **********/\n", then for each entry a
  // "\n#define MAP_NUMBER %i" line whenever the map changes, and
  // "\n<name as identifier>();".
  void WriteTriggerablePrototypes(TextOut& include) const;

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<LString, int> index_;
};

}  // namespace mw
