// Hanging compiled trees on the campaign.
//
// The attacher is the compiler's observer for a run with a campaign: each
// compiled function is placed by the control macros in force before it.
// MAP_NUMBER names the map, EVENT_TYPE what the function is: an event of one
// of the map's four lists (EVENT_NUMBER the index, -1 to append), an event
// of an object's lists, a standard event, a bare script of a gate, quest or
// seer, the link of an event trigger or a Pandora box, or (for "BOMB name;")
// a bomb object bound to a script variable. Objects are found by
// EVENT_OBJECT and the three positions; a hero (EVENT_OBJECT 500) through
// its host, EVENT_HOST, and for armies and garrisons EVENT_ARMY_SLOT. The
// value macros (EVENT_NAME, EVENT_MESSAGE, EVENT_GOLD, ...) then fill the
// event's fields that its kind of block carries in the source.
//
// A list that an EVENT_NUMBER reaches past its end grows: the events between
// are new events with empty scripts and made-up names. Every error is
// reported on the line being compiled, the rest of that line is skipped and
// nothing more is attached for that function; what was changed before stays.
//
// Functions that other scripts reach by name (triggerable and placed events,
// custom functions) are entered in a table of up to 1,000 entries. Custom
// functions, those without EVENT_TYPE, become new triggerable events of
// their maps when the whole source has been read; the table is also what
// the include file declares at the end of the run.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "campaign/model.h"
#include "compiler/compiler.h"

namespace mw {

// An event list's count is 16 bits.
inline constexpr size_t kMaxListEvents = 65535;
// The functions that become named events ("gosub" targets), over the whole
// campaign: as many as one full event list, so that the source written for
// any map compiles back (maps with more than a thousand triggerable and
// placed events are no rarity).
inline constexpr size_t kMaxCustomFunctions = kMaxListEvents;

// One entry of the custom-function table, as plain data for the include file.
struct CustomFunctionInfo {
  int32_t mapNumber = 0;
  std::string name;
  // Most recently added first, as the include file writes them.
  std::vector<std::string> parameters;
  bool custom = false;  // no EVENT_TYPE: attached at the end of the source
  ScriptNode* tree = nullptr;
};

// FindObjectAt for many lookups: each map's objects hashed by type and
// position once, the first in object order kept for each. A map whose object
// array changed (moved or resized) since is hashed again.
class ObjectFinder {
 public:
  MapObject* Find(MapData& map, int32_t type, int32_t x, int32_t y, int32_t level);

 private:
  struct Key {
    int32_t type, x, y, level;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct MapIndex {
    const MapObject* data = nullptr;
    size_t size = 0;
    std::unordered_map<Key, size_t, KeyHash> first;
  };
  std::unordered_map<const MapData*, MapIndex> maps_;
};

// The placed events of each map by the identifier form of their names, for
// links: the first event in list order whose name the source spells so. An
// index learns the events added since it last looked by itself; a renamed
// event must be reported with Changed.
class PlacedEventNames {
 public:
  const EventRecord* First(const EventList& placed, const std::string& identifier);
  // Event `index` of `placed` was added or renamed.
  void Changed(const EventList& placed, size_t index);

 private:
  struct ListIndex {
    std::vector<std::string> identifiers;  // of each event, as last seen
    std::unordered_map<std::string, std::set<size_t>> byIdentifier;
  };
  static void Sync(const EventList& placed, ListIndex& index);
  std::unordered_map<const EventList*, ListIndex> lists_;
};

// Type, x, y, level, file and line of a position that held no such object.
using MissingObjectKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int, int32_t>;

class ScriptAttacher : public CompileObserver {
 public:
  explicit ScriptAttacher(CampaignFile& campaign) : campaign_(campaign) {}

  void FunctionCompiled(ScriptCompiler& compiler, const CompiledFunction& function) override;
  void BombDeclared(ScriptCompiler& compiler, const BombDeclaration& bomb) override;
  void SourceEnded(ScriptCompiler& compiler) override;

  // The table, in the order the functions were entered.
  const std::vector<CustomFunctionInfo>& CustomFunctions() const { return table_; }

 private:
  CampaignFile& campaign_;
  std::vector<CustomFunctionInfo> table_;
  ObjectFinder finder_;
  PlacedEventNames placedNames_;
  // The missing objects reported so far, by type, position and the line of
  // the POSITION_X that set it.
  std::set<MissingObjectKey> reportedMissing_;
};

// The first object of `map`, in object order, at column x - 1, row y - 1
// and `level` whose type code is `type` (for an object with the army flag,
// its army marker counts as its type); nullptr when none fits.
MapObject* FindObjectAt(MapData& map, int32_t type, int32_t x, int32_t y, int32_t level);

// The depth of a tree in nodes (a lone node is 1), counted without
// recursion.
int ScriptTreeDepth(const ScriptNode* root);

}  // namespace mw
