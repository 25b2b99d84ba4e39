// The source that -p writes compiles back into the trees it was written
// from. The example campaign is written out by a run, its source compiled,
// and each compiled function compared with the script in the loaded
// campaign that its control macros name (map, event list and number, or the
// object at the position, the hero in a slot, the standard event, the quest
// script, the placed event an object calls).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "campaign/loader.h"
#include "compiler/compile_helpers.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"
#include "script/lstring.h"

namespace mw::fx {
namespace {

constexpr int32_t kHero = 500;

// Trees are compared up to sequences of one command: the source writes the
// children of a "seq" as a block, and a block compiles to a "seq" (a call of
// a custom function without arguments to a "seq" holding its "gosub"), so a
// branch or body that was one command comes back as a "seq" around it. Both
// sides are rendered with such sequences replaced by their one command.
std::string Normalized(const mw::ScriptNode* node) {
  while (node != nullptr && node->code == 5 && node->count == 1) node = node->CountedChildren()[0];
  if (node == nullptr || node->code == 200 || node->code == 202 || node->code == 8 ||
      node->code == kCodeKrtString) {
    return TreeText(node);
  }
  if (node->code == 23 || node->code == 24) {
    return std::string(node->name) + "(" + std::string(node->text) + ", " +
           Normalized(node->children.empty() ? nullptr : node->children[0]) + ")";
  }
  mw::ScriptNode shallow;  // the node's own fields, rendered as TreeText does
  shallow.name = node->name;
  shallow.code = node->code;
  shallow.values.Assign(mw::ScriptArena(), node->values);
  shallow.text = node->text;
  shallow.More(mw::ScriptArena()).artifacts.Assign(mw::ScriptArena(), node->Artifacts());
  if (node->Slots())
    shallow.More(mw::ScriptArena()).slots = mw::CurrentScriptNodePool().CopySlots(*node->Slots());
  std::string out = TreeText(&shallow);
  out.pop_back();
  const std::vector<const mw::ScriptNode*> kids =
      node->code == 5 || node->code == 1
          ? node->CountedChildren()
          : std::vector<const mw::ScriptNode*>(node->children.begin(), node->children.end());
  for (const mw::ScriptNode* k : kids) {
    if (out.back() != '(') out += ", ";
    out += Normalized(k);
  }
  return out + ")";
}

std::optional<int32_t> Number(const CompiledFunction& f, const char* macro) {
  const std::string* body = f.Macro(macro);
  if (body == nullptr) return std::nullopt;
  try {
    return std::stoi(*body);
  } catch (...) {
    return std::nullopt;
  }
}

// The include file names object types once per map, and a later map's
// names replace an earlier one's: in a campaign of a 1.x and a 2.x map the
// source's EVENT_OBJECT values are 2.x codes (1.x code + 2 above 16). So a
// 1.x map's object is looked up under either code.
const mw::MapObject* FindObjectAt(const mw::MapData& map, int32_t type, int32_t x, int32_t y,
                                  int32_t l) {
  for (const mw::MapObject& o : map.objects) {
    const int32_t t = o.IsArmy() ? o.armyMarker : o.type;
    const bool same = t == type || (!map.Is2x() && t > 16 && t + 2 == type);
    if (same && o.x == x - 1 && o.y == y - 1 && o.level == l) return &o;
  }
  return nullptr;
}

const mw::HeroRecord* HeroIn(const mw::Army& army, std::optional<int32_t> slot) {
  if (!slot || *slot < 0 || *slot > 6 || !army[*slot].hero) return nullptr;
  return &*army[*slot].hero;
}

const mw::ScriptNode* FromList(const mw::EventList& list, std::optional<int32_t> number) {
  if (!number || *number < 0 || *number >= static_cast<int32_t>(list.size())) return nullptr;
  return list[*number].root;
}

const mw::ScriptNode* FromArmyEvents(const mw::ArmyEvents& e, int32_t type,
                                     std::optional<int32_t> n) {
  switch (type) {
    case 5:
    case 9:
      return FromList(e.timed, n);
    case 6:
    case 8:
      return FromList(e.triggerable, n);
    case 7:
    case 10:
      return FromList(e.continuous, n);
    case 13:
      return e.victorious.root;
    case 15:
      return e.encountered.root;
    case 16:
      return e.defeated.root;
    default:
      return nullptr;
  }
}

const mw::ScriptNode* FromOwned(const mw::StandardEvents& s, const mw::EventList& timed,
                                const mw::EventList& triggerable, const mw::EventList& continuous,
                                int32_t type, std::optional<int32_t> n) {
  switch (type) {
    case 5:
    case 9:
      return FromList(timed, n);
    case 6:
    case 8:
      return FromList(triggerable, n);
    case 7:
    case 10:
      return FromList(continuous, n);
    case 11:
      return s.attacked.root;
    case 12:
      return s.captured.root;
    case 13:
      return s.victorious.root;
    case 14:
      return s.entered.root;
    default:
      return nullptr;
  }
}

// The tree the function's control macros name in the campaign, and for a
// placed-event link the name the object calls (in `link`).
const mw::ScriptNode* Locate(const mw::CampaignFile& campaign, const CompiledFunction& f,
                             std::string& link, std::string& where) {
  const mw::MapData& map = campaign.maps.at(static_cast<size_t>(f.mapNumber));
  const std::optional<int32_t> n = Number(f, "EVENT_NUMBER");
  where = "map " + std::to_string(f.mapNumber) + " type " + std::to_string(f.eventType);
  switch (f.eventType) {
    case 1:
      return FromList(map.timed, n);
    case 2:
      return FromList(map.triggerable, n);
    case 3:
      return FromList(map.continuous, n);
    case 4:
      return FromList(map.placed, n);
    default:
      break;
  }
  const auto object = Number(f, "EVENT_OBJECT");
  const auto x = Number(f, "POSITION_X");
  const auto y = Number(f, "POSITION_Y");
  const auto l = Number(f, "POSITION_L");
  if (!object || !x || !y || !l) return nullptr;
  where +=
      " object " + std::to_string(*object) + " at " + std::to_string(*x) + "," + std::to_string(*y);
  const bool hero = *object == kHero;
  const auto host = Number(f, "EVENT_HOST");
  const mw::MapObject* o = FindObjectAt(map, hero ? host.value_or(-1) : *object, *x, *y, *l);
  if (o == nullptr) return nullptr;
  const auto slot = Number(f, "EVENT_ARMY_SLOT");
  if (hero) {
    const mw::HeroRecord* h = nullptr;
    if (const auto* p = o->RecordAs<mw::PrisonRecord>()) h = &p->hero;
    if (const auto* a = o->RecordAs<mw::ArmyRecord>()) h = HeroIn(a->army, slot);
    if (const auto* m = o->RecordAs<mw::MineRecord>()) h = HeroIn(m->garrison.StoredArmy(), slot);
    if (const auto* t = o->RecordAs<mw::TownRecord>())
      h = HeroIn(t->body.garrison.StoredArmy(), slot);
    return h == nullptr ? nullptr : FromArmyEvents(h->events, f.eventType, n);
  }
  if (const auto* a = o->RecordAs<mw::ArmyRecord>())
    return FromArmyEvents(a->events, f.eventType, n);
  if (const auto* r = o->RecordAs<mw::RandomMonsterRecord>())
    return FromArmyEvents(r->events, f.eventType, n);
  if (const auto* c = o->RecordAs<mw::CarryoverHeroRecord>())
    return FromArmyEvents(c->events, f.eventType, n);
  if (const auto* p = o->RecordAs<mw::PrisonRecord>())
    return FromArmyEvents(p->hero.events, f.eventType, n);
  if (const auto* m = o->RecordAs<mw::MineRecord>()) {
    return FromOwned(m->standard, m->timed, m->triggerable, m->continuous, f.eventType, n);
  }
  if (const auto* t = o->RecordAs<mw::TownRecord>()) {
    const mw::TownBody& b = t->body;
    return FromOwned(b.standard, b.timed, b.triggerable, b.continuous, f.eventType, n);
  }
  if (const auto* d = o->RecordAs<mw::OwnedBuildingRecord>()) {
    return f.eventType == 6 || f.eventType == 8 ? FromList(d->triggerable, n) : nullptr;
  }
  if (const auto* q = o->RecordAs<mw::QuestRecord>()) {
    return f.eventType == 17   ? q->triggered
           : f.eventType == 18 ? q->requirement
           : f.eventType == 19 ? q->completion
                               : nullptr;
  }
  if (const auto* name = o->RecordAs<mw::NameRecord>(); name != nullptr && f.eventType == 20) {
    link = name->name;
  }
  return nullptr;
}

class RoundTrip : public ::testing::Test {
 protected:
  // Writes the example's source with -p and the given sub-letters, then
  // compiles it.
  Compiled WriteAndCompile(const std::string& option) {
    const std::string campaign = dir_.File("demo.h4c");
    WriteFile(campaign, ExampleCampaign());
    const RunResult run = RunInProcess({option, campaign});
    EXPECT_EQ(run.status, 0) << run.out;
    loaded_ = mw::CampaignFile{};
    std::ostringstream quiet;
    SetConsole(&quiet, &quiet);
    LoadCampaign(loaded_, campaign);
    Compiled c;
    CompileInput input;
    input.mapCount = static_cast<int32_t>(loaded_.maps.size());
    input.variables = &c.variables;
    std::ostringstream out, err;
    SetConsole(&out, &err);
    c.summary = CompileScriptSource(dir_.File("demo.c"), dir_.File("dump.txt"), input);
    SetConsole(nullptr);
    c.out = out.str();
    c.err = err.str();
    return c;
  }

  TempDir dir_;
  mw::CampaignFile loaded_;
};

TEST_F(RoundTrip, ExampleSourceCompilesToTheTreesItCameFrom) {
  const Compiled c = WriteAndCompile("-pu");
  EXPECT_EQ(c.summary.errors, 0) << c.err;
  EXPECT_EQ(c.err, "");
  int compared = 0;
  int links = 0;
  for (const CompiledFunction& f : c.summary.functions) {
    std::string link, where;
    const mw::ScriptNode* original = Locate(loaded_, f, link, where);
    SCOPED_TRACE(f.name + " (" + where + ")");
    if (f.eventType == 20) {
      // The object calls the placed event that its one statement calls, by
      // the name as the source writes names (an identifier).
      const std::vector<const mw::ScriptNode*> outer = f.tree->CountedChildren();
      ASSERT_EQ(outer.size(), 1u);
      ASSERT_EQ(outer[0]->count, 1);
      std::ostringstream identifier;
      WriteLStringIdentifier(link, &identifier);
      EXPECT_EQ(TreeText(outer[0]->CountedChildren()[0]), "gosub " + identifier.str());
      ++links;
      continue;
    }
    ASSERT_NE(original, nullptr);
    const mw::ScriptNode* tree = f.tree;
    if (f.eventType == 18) {
      // A quest requirement is a bare condition: the block around its return goes.
      while (tree->code == 5 && tree->count == 1) tree = tree->CountedChildren()[0];
    }
    EXPECT_EQ(Normalized(tree), Normalized(original));
    ++compared;
  }
  // Two maps of the example, each with its map events, objects and links.
  EXPECT_GE(compared, 30);
  EXPECT_EQ(links, 4);
}

}  // namespace
}  // namespace mw::fx
