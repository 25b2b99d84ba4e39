// Clearing scripts: the table of what each object type loses, and one visitor
// over the record's scripts that empties events, lists and bare scripts (and
// the name record where the type's row asks for it).
#include "edit/clear_scripts.h"

#include <array>
#include <iterator>

#include "base/console.h"
#include "campaign/record_scripts.h"
#include "script/builders.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// What clearing takes from an object of a type code.
enum class Clearing : uint8_t {
  kScripts,  // every script the record holds: events and bare scripts emptied, lists
             // emptied, and so for the events of every hero the object holds
  kName,     // the name of the placed event the object triggers
  kNothing,  // nothing (the name record of a sign or gateway is its own text)
};

// Rows are written by their 1.x code; the other numberings' codes follow from
// the renumbering rules, and the table is looked up by the object's kind.
// The conservatory, which 1.x lacks, holds no script and keeps everything.
struct ClearRow {
  int16_t code1x;
  Clearing clearing;
};

using C = Clearing;

// clang-format off
constexpr ClearRow kClearRows[] = {
  // 1.x
  {  0, C::kScripts},  // Abandoned Mine: standard events, lists, garrison heroes
  { 30, C::kScripts},  // Garrizon
  { 42, C::kScripts},  // Mine
  { 69, C::kScripts},  // Random Town
  { 92, C::kScripts},  // Town
  { 13, C::kScripts},  // Carryover Hero: encountered, defeated, victorious events and lists
  { 61, C::kScripts},  // Random Monster
  { 63, C::kScripts},  // Random Monster
  { 54, C::kScripts},  // Prizon: the prison's hero
  { 19, C::kScripts},  // Creature Generator: the triggerable list
  { 36, C::kScripts},  // Lighthouse
  { 59, C::kScripts},  // Creature Generator (random dwelling)
  { 70, C::kScripts},  // Material Generator
  { 78, C::kScripts},  // Shipyard
  { 99, C::kScripts},  // Material Generator
  {100, C::kScripts},  // Material Generator
  { 56, C::kScripts},  // Seer (quest record): triggered, requirement, completion scripts
  { 74, C::kScripts},  // Seer
  { 55, C::kScripts},  // Gate: triggered and requirement scripts
  { 21, C::kName},     // Bomb: its variable name
  { 23, C::kName},     // Event
  { 50, C::kName},     // PandoraBox
  {  4, C::kNothing},  // Scroll
  { 31, C::kNothing},  // Gateway
  { 87, C::kNothing},  // Gateway
  { 88, C::kNothing},  // Gateway
  { 46, C::kNothing},  // Obelisk Marker
  { 47, C::kNothing},  // Bottle
  { 64, C::kNothing},  // Random Shrine
  { 66, C::kNothing},  // Random Scholar
  { 67, C::kNothing},  // Moral Luck Booster
  { 73, C::kNothing},  // School
  { 79, C::kNothing},  // Shrine
  { 80, C::kNothing},  // Sign
  { 97, C::kNothing},  // Mine-Vein
  { 27, C::kNothing},  // Ferry
  { 83, C::kNothing},  // Subterranean Gate
  { 86, C::kNothing},  // Teacher
  {101, C::kNothing},  // Whirlpool
};
// clang-format on
static_assert(std::size(kClearRows) == 39);
constexpr ClearRow kConservatoryRow = {-1, C::kNothing};
constexpr TypeKind kConservatory = KindOfCode(kNumbering2x, 18);

// Kinds index the rows directly; every kind of the table is below this.
constexpr int kKindLimit = 128;
constexpr int8_t kNoRow = -1;

constexpr auto kRowOfKind = [] {
  std::array<int8_t, kKindLimit> index{};
  index.fill(kNoRow);
  for (size_t row = 0; row < std::size(kClearRows); ++row) {
    index[static_cast<size_t>(KindOfCode(kNumbering1x, kClearRows[row].code1x))] =
        static_cast<int8_t>(row);
  }
  return index;
}();

const ClearRow* FindClearRow(TypeKind kind) {
  if (kind == kConservatory) return &kConservatoryRow;
  const int k = static_cast<int>(kind);
  if (k < 0 || k >= kKindLimit) return nullptr;
  const int8_t row = kRowOfKind[static_cast<size_t>(k)];
  return row == kNoRow ? nullptr : &kClearRows[row];
}

// ---- Ways of clearing ---------------------------------------------------------

// The script becomes a "seq" without children, in the node it already has
// (a node that stands for the scripts of other events too gives way to one
// of its own).
void EmptyScript(ScriptNode*& root) {
  if (root == nullptr || root->shared) root = NewScriptNode();
  BuildSequence(*root, "seq", 0, nullptr);
}

// Empties what the walk over a record hands it; names only when asked to.
class Clearer : public RecordScriptVisitor {
 public:
  explicit Clearer(bool clearNames) : clearNames_(clearNames) {}
  void Event(EventRecord& e) override { EmptyScript(e.root); }
  void List(EventList& list) override { list.clear(); }
  void BareScript(ScriptNode*& root) override { EmptyScript(root); }
  void Name(NameRecord& r) override {
    if (clearNames_) r.name.clear();
  }

 private:
  bool clearNames_;
};

}  // namespace

void ClearHero(HeroRecord& hero) {
  Clearer clearer(false);
  VisitHeroScripts(hero, clearer);
}

void ClearObjectScripts(MapObject& object, int version) {
  if (object.IsArmy()) {
    if (object.armyMarker != kArmyMarker) {
      StopRun(1, Format("\n*** Error *** Unknown Type of Object: %i", object.armyMarker));
    }
    if (object.RecordAs<ArmyRecord>() == nullptr) RequireNotNull(nullptr);
    Clearer clearer(false);
    VisitObjectScripts(object, clearer);
    return;
  }
  const Numbering numbering = NumberingOf(version);
  const TypeKind kind = object.KindOf(numbering);
  if (IsPlainObject(numbering, kind, object.subtype, object.variant)) return;
  const ClearRow* row = FindClearRow(kind);
  if (row == nullptr) StopRun(1, "\n*** Error *** Unknown Description of Object");
  if (row->clearing == C::kNothing) return;
  Clearer clearer(row->clearing == C::kName);
  VisitObjectScripts(object, clearer);
}

void ClearMapScripts(MapData& map) {
  map.timed.clear();
  map.triggerable.clear();
  map.continuous.clear();
  for (MapObject& object : map.objects) ClearObjectScripts(object, map.version);
}

void ClearAllScripts(CampaignFile& campaign) {
  for (MapData& map : campaign.maps) ClearMapScripts(map);
}

}  // namespace mw
