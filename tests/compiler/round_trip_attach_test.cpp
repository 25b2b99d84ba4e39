// The edit cycle as a map maker runs it: -p writes the source, -ac -w
// compiles it back onto the same campaign. The result must hold the
// campaign's scripts, event by event and object by object, changed only in
// the ways the language cannot avoid (listed with Expected() below).
//
// Both sides are written with -w under one seed and one marker clock, so
// that the marker and event placement are the same on both; the comparison
// is of the models read back from the two results.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "campaign/record_scripts.h"
#include "compiler/compile_helpers.h"
#include "edit/marker.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/large_campaign.h"
#include "fixture/newest_map.h"
#include "fixture/record_cases.h"
#include "fixture/run_in_process.h"
#include "script/command_table.h"
#include "script/lstring.h"
#include "script/name_tables.h"

namespace mw::fx {
namespace {

std::string Identifier(const std::string& name) {
  std::ostringstream out;
  WriteLStringIdentifier(name, &out);
  return out.str();
}

// ---- the intrinsic changes -------------------------------------------------------

// The text of a node's own fields, without its children, open at the end.
std::string HeadText(const ScriptNode* node) {
  ScriptNode head;
  head.name = node->name;
  head.code = node->code;
  head.values.Assign(mw::ScriptArena(), node->values);
  head.text = node->text;
  head.More(mw::ScriptArena()).artifacts.Assign(mw::ScriptArena(), node->Artifacts());
  if (node->Slots())
    head.More(mw::ScriptArena()).slots = mw::CurrentScriptNodePool().CopySlots(*node->Slots());
  std::string text = TreeText(&head);
  text.pop_back();  // ")"
  return text;
}

// A tree as the source gives it back. A function body is a block, so a root
// that is no "seq" comes back inside one; so do the branches of "if", "ask"
// and "combat", each written as a block. A call of a script by name is a
// statement of its own: a "gosub" comes back inside a "seq", calling the
// identifier form of the name.
std::string Normal(const ScriptNode* node, bool asBlock) {
  if (node == nullptr) return "null";
  std::string inner;
  const bool branches = node->name == "if" || node->name == "ask" || node->name == "combat";
  if (node->code == kCodeGosub) {
    inner = "seq(gosub " + Identifier(std::string(node->text)) + ")";
  } else if (branches) {
    std::string text = HeadText(node);
    const bool firstIsCondition = node->name == "if";
    for (size_t i = 0; i < node->children.size(); ++i) {
      const bool none = text.back() == '(';
      text += (none ? "" : ", ") + Normal(node->children[i], !(firstIsCondition && i == 0));
    }
    inner = text + ")";
  } else if (node->code == kCodeSeq || node->name == "text") {
    std::string text = HeadText(node);
    for (const ScriptNode* c : node->CountedChildren()) {
      const bool none = text.back() == '(';
      text += (none ? "" : ", ") + Normal(c, false);
    }
    inner = text + ")";
  } else {
    inner = TreeText(node);
  }
  if (asBlock && node->code != kCodeSeq) return "seq(" + inner + ")";
  return inner;
}

enum class Place { kStandard, kClearedList, kPlacedList };

// What an event's line must read after the round trip. Lists that -ac
// empties are built anew: their events have the ID of created events and,
// for the fields their kind of block does not carry, the defaults of
// created events; every event of a list is named by its identifier form.
// Standard events and the placed list are replaced in place and keep all.
struct Fields {
  bool whom, ownerTurn, timing, resources, message;
};
Fields Carried(int32_t kind) {
  switch (kind) {
    case MAP_TIMED:
    case ARMY_TIMED:
      return {true, false, true, true, true};
    case MAP_TRIGGERED:
      return {false, false, false, true, true};
    case MAP_CONTINUOUS:
      return {false, false, false, false, false};
    case ARMY_TRIGGERED:
      return {true, false, false, true, true};
    case ARMY_CONTINUOUS:
      return {true, true, false, false, false};
    default:
      return {true, true, true, true, true};
  }
}

std::string EventLine(const EventRecord& e, bool expected) {
  std::string line =
      Format("kind %d id %x name '%s' whom %d hai %d owner %d day %d every %d", e.kind, e.id,
             e.name.c_str(), e.whom, e.humanAI, e.ownerTurn, e.firstDay, e.period);
  for (int32_t r : e.resources) line.append(" ").append(std::to_string(r));
  return line + " msg '" + e.message.str() + "' " +
         (expected ? Normal(e.root, true) : TreeText(e.root));
}

EventRecord Expected(const EventRecord& original, Place place) {
  EventRecord e = original;
  if (place == Place::kStandard) return e;
  e.name = Identifier(e.name.str());
  if (place == Place::kPlacedList) return e;
  const EventRecord fresh = InitEventRecord(e.kind, kCreatedEventId);
  const Fields f = Carried(e.kind);
  e.id = fresh.id;
  if (!f.whom) e.whom = fresh.whom, e.humanAI = fresh.humanAI;
  if (!f.ownerTurn) e.ownerTurn = fresh.ownerTurn;
  if (!f.timing) e.firstDay = fresh.firstDay, e.period = fresh.period;
  if (!f.resources) e.resources = fresh.resources;
  if (!f.message) e.message = fresh.message;
  return e;
}

// Every script place of a campaign as lines, in model order; with
// `expected` the original's lines as the round trip must give them back.
//
// What event placement and the marker add to a written map (placed events
// and objects after the input's own) is the same on both sides and is
// compared as it is.
class Inventory : public RecordScriptVisitor {
 public:
  Inventory(bool expected, std::vector<std::string>& out) : expected_(expected), out_(out) {}

  void Map(MapData& map, const MapData& input) {
    prefix_.clear();
    ListOf(map.timed, "map timed", Place::kClearedList);
    ListOf(map.triggerable, "map triggerable", Place::kClearedList);
    ListOf(map.continuous, "map continuous", Place::kClearedList);
    Add(Format("map placed of %zu", map.placed.size()));
    for (size_t i = 0; i < map.placed.size(); ++i) {
      const bool own = i < input.placed.size();
      const EventRecord& e = map.placed[i];
      Add(EventLine(expected_ && own ? Expected(e, Place::kPlacedList) : e, expected_ && own));
    }
    for (size_t i = 0; i < map.objects.size(); ++i) {
      MapObject& o = map.objects[i];
      const DispatchRow* row = FindDispatch(o.KindOf(map.TypeNumbering()));
      const SourceBlock block = row == nullptr || o.IsArmy() ? SourceBlock::kNone : row->block;
      own_ = expected_ && i < input.objects.size();
      linkOrBomb_ = block == SourceBlock::kEvent || block == SourceBlock::kPandoraBox ||
                    block == SourceBlock::kBomb;
      bare_ = 0;
      prefix_ = Format("object %zu type %d at %d,%d: ", i, o.type, o.x, o.y);
      if (ArmyRecord* a = o.RecordAs<ArmyRecord>())
        Add(Format("patrol %d %d %d", a->patrol.flag, a->patrol.mode, a->patrol.radius));
      VisitObjectScripts(o, *this);
    }
  }
  void Event(EventRecord& e) override {
    Add("event " + EventLine(own_ ? Expected(e, Place::kStandard) : e, own_));
  }
  void List(EventList& list) override { ListOf(list, "list", Place::kClearedList); }
  // Triggered, requirement and completion script, in this order: the
  // requirement is a bare condition, the others are function bodies.
  void BareScript(ScriptNode*& root) override {
    const bool body = bare_++ != 1;
    Add("bare " + (own_ ? Normal(root, body) : TreeText(root)));
  }
  void Hero(HeroRecord& h) override { Add("hero " + h.name); }
  void Name(NameRecord& r) override {
    // Links and bombs are names the source spells as identifiers; other
    // name records (signs, bottles, gateways) are no part of the source.
    Add("name '" + (own_ && linkOrBomb_ ? Identifier(r.name) : r.name) + "'");
  }

 private:
  void ListOf(EventList& list, const char* what, Place place) {
    const bool own = prefix_.empty() ? expected_ : own_;
    Add(Format("%s of %zu", what, list.size()));
    for (EventRecord& e : list) Add(EventLine(own ? Expected(e, place) : e, own));
  }
  void Add(const std::string& line) { out_.push_back(prefix_ + line); }

  bool expected_;
  std::vector<std::string>& out_;
  std::string prefix_;
  bool own_ = false;
  bool linkOrBomb_ = false;
  int bare_ = 0;
};

std::vector<std::string> Lines(CampaignFile& campaign, const CampaignFile& input, bool expected) {
  std::vector<std::string> out;
  Inventory inventory(expected, out);
  for (size_t m = 0; m < campaign.maps.size(); ++m) {
    out.push_back(Format("map %zu", m));
    inventory.Map(campaign.maps[m], input.maps.at(m));
  }
  return out;
}

// ---- the runs --------------------------------------------------------------------

class RoundTripTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMarkerClock([] { return std::time_t{1700000000}; });
  }
  void TearDown() override { SetMarkerClock(nullptr); }

  // The original written as it is, and the round trip: -p `pOption`, then
  // -ac -w with the written source. Returns the two result files.
  std::pair<std::string, std::string> Cycle(const Bytes& campaign, const std::string& pOption) {
    const std::string plain = dir_.File("plain.h4c");
    const std::string edited = dir_.File("cycle.h4c");
    WriteFile(plain, campaign);
    WriteFile(edited, campaign);
    const RunResult w = RunInProcess({"--seed=5", "-w", plain});
    EXPECT_EQ(w.status, 0) << w.out;
    const RunResult p = RunInProcess({"--seed=5", pOption, edited});
    EXPECT_EQ(p.status, 0) << p.out;
    const RunResult a = RunInProcess({"--seed=5", "-ac", "-w", edited, dir_.File("cycle.c")});
    EXPECT_EQ(a.status, 0) << a.out;
    if (valuesOutsideTheTables_) {
      // Every run that walks the scripts prints the range messages of such
      // values; the compile itself reports nothing.
      EXPECT_EQ(a.out.find("errors in script file"), std::string::npos) << a.out;
      EXPECT_EQ(a.err, "");
    } else {
      EXPECT_EQ(a.out.find("rror"), std::string::npos) << a.out;
    }
    return {dir_.File("plain1.h4c"), dir_.File("cycle1.h4c")};
  }

  void ExpectSameScripts(const Bytes& campaign, const std::string& pOption = "-pue") {
    const auto [plain, cycled] = Cycle(campaign, pOption);
    const CampaignFile input = LoadQuietly(dir_.File("plain.h4c"));
    CampaignFile original = LoadQuietly(plain);
    CampaignFile result = LoadQuietly(cycled);
    const std::vector<std::string> want = Lines(original, input, true);
    const std::vector<std::string> got = Lines(result, input, false);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
  }

  TempDir dir_;
  bool valuesOutsideTheTables_ = false;
};

// Objects of every record kind at positions of their own, with map events
// of the four lists, in the layout of `version` (numbered the newest
// editor's way with `newest`).
Bytes EveryKindMap(int version, bool newest = false) {
  MapBuilder m(version);
  m.Newest(newest);
  m.Size(36).Levels(1);
  m.Players(2);
  m.Timed(Scripted("map timed").Timing(3, 2).Whom(5).Resources({1, 2, 3, 4, 5, 6, 7}));
  m.Triggerable(Scripted("map trig").Resources({9, 0, 0, 0, 0, 0, 1}));
  m.Continuous(Event().Name("map_cont").Body(sc::Win(1)));
  m.Placed(Event().Id(0x20001).Name("placed one").Whom(3).HumanAI(1).Body(sc::Gosub("map trig")));
  m.Placed(Event().Name("box").Message("boxed").Body(sc::Seq({sc::Lose(1)})));
  int x = 2;
  for (ObjectCase& c : EveryRecordKind()) {
    c.object.At({x, 20, 0});
    x += 1;
    m.Add(c.object);
  }
  return m.Build();
}

Bytes OneMapCampaign(const Bytes& map) {
  CampaignBuilder c;
  c.Name("kinds").Map(map);
  return c.Build();
}

TEST_F(RoundTripTest, EveryKindOfA1xMapComesBack) {
  ExpectSameScripts(OneMapCampaign(EveryKindMap(28)));
}

TEST_F(RoundTripTest, EveryKindOfA2xMapComesBack) {
  ExpectSameScripts(OneMapCampaign(EveryKindMap(29)));
}

// A map of the newest editor names its own type codes in the source, so the
// compile finds every object again, those whose codes that numbering moves
// among them.
TEST_F(RoundTripTest, EveryKindOfANewestEditorMapComesBack) {
  ExpectSameScripts(OneMapCampaign(EveryKindMap(29, true)));
  CampaignBuilder c;
  c.Name("newest").Map(WithNewestEditorObjects(MapBuilder(29).Newest()).Build());
  ExpectSameScripts(c.Build());
}

TEST_F(RoundTripTest, AMixedCampaignComesBackInEveryMap) {
  CampaignBuilder c;
  c.Name("mixed").Map(EveryKindMap(29)).Map(EveryKindMap(28)).Map(EveryKindMap(29));
  ExpectSameScripts(c.Build());
}

TEST_F(RoundTripTest, TheExampleComesBack) { ExpectSameScripts(ExampleCampaign()); }

// Once through the cycle, a campaign holds only what the source expresses:
// a second cycle changes no byte of what -w writes. (Not so for the
// example: the placed events that event placement made in the first cycle
// hold a bare "gosub", which the second brings back inside a "seq".)
TEST_F(RoundTripTest, ASecondCycleChangesNoByte) {
  CampaignBuilder mixed;
  mixed.Name("mixed").Map(EveryKindMap(28)).Map(EveryKindMap(29));
  for (const Bytes& campaign : {OneMapCampaign(EveryKindMap(28)), mixed.Build()}) {
    // The runs of a cycle write their files into the same folder: keep the
    // bytes of each result before the next cycle.
    const auto [plain, cycled] = Cycle(campaign, "-pue");
    const Bytes original = ReadFile(plain);
    const Bytes once = ReadFile(cycled);
    // The first cycle changed what the language cannot keep.
    EXPECT_FALSE(original == once);
    const auto [writtenAgain, twice] = Cycle(once, "-pue");
    EXPECT_TRUE(ReadFile(writtenAgain) == ReadFile(twice));
  }
}

// The cycle with an edit: one event's message and one object's script
// changed in demo.c, then -a -w. Against the same cycle without the edit,
// the dump of the result differs in exactly those two places.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(RoundTripTest, AnEditOfTheExampleShowsInTheDumpAndNothingElse) {
  std::vector<std::string> dumps;
  for (const bool edit : {false, true}) {
    const std::string demo = dir_.File("demo.h4c");
    WriteFile(demo, ExampleCampaign());
    ASSERT_EQ(RunInProcess({"--seed=5", "-p", demo}).status, 0);
    const Bytes sourceBytes = ReadFile(dir_.File("demo.c"));
    std::string source(sourceBytes.begin(), sourceBytes.end());
    if (edit) {
      source = Replaced(source, "\"The villages pay their tithe.\"", "\"Taxes are due.\"");
      // The timed event of the army's hero (map 0).
      source = Replaced(source, "Captain_drills(){\n   f_NoOperation();",
                        "Captain_drills(){\n   f_Win(P_THIS_OWNER);");
    }
    WriteFile(dir_.File("demo.c"), Bytes(source.begin(), source.end()));
    const RunResult a = RunInProcess({"--seed=5", "-a", "-w", demo, dir_.File("demo.c")});
    ASSERT_EQ(a.status, 0) << a.out;
    const std::string result = dir_.File("demo1.h4c");
    ASSERT_EQ(RunInProcess({"--seed=5", "-d", result}).status, 0);
    const Bytes dump = ReadFile(dir_.File("demo1.txt"));
    dumps.emplace_back(dump.begin(), dump.end());
  }
  std::vector<std::string> before, after;
  for (auto [text, lines] : {std::pair{&dumps[0], &before}, std::pair{&dumps[1], &after}}) {
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) lines->push_back(line);
  }
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changes;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changes.push_back(before[i] + " => " + after[i]);
  EXPECT_EQ(changes, (std::vector<std::string>{
                         "  Message: The villages pay their tithe. =>   Message: Taxes are due.",
                         // Inside the "seq" of the function body, one level in.
                         "     Command : no_op =>      Command : win",
                     }));
}

// The run: the include file's last section declares the compiled source's
// table, grouped by map; errors end the run with status 1, and a map with a
// refused script is no result: the earlier result stays as it was, and the
// written-files line says why there is none.
TEST_F(RoundTripTest, TheRunDeclaresTheTableAndWritesNoResultAfterErrors) {
  const std::string demo = dir_.File("demo.h4c");
  WriteFile(demo, ExampleCampaign());
  const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  WriteFile(dir_.File("demo1.h4c"), earlier);
  const std::string source =
      "#define MAP_NUMBER 1\nLater(a,b){ f_Win(0); }\n"
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 4\n#define EVENT_NUMBER 0\n"
      "#define EVENT_MESSAGE 5\nAmbush(){}\n"
      "#define EVENT_TYPE 1\n#define EVENT_NUMBER -1\n#undef EVENT_MESSAGE\nSoon(){}\n";
  WriteFile(dir_.File("extra.c"), Bytes(source.begin(), source.end()));
  const RunResult r = RunInProcess({"--seed=5", "-p", "-a", "-w", demo, dir_.File("extra.c")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("*** Error *** 1 error in script file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" (no " + dir_.File("demo1.h4c") + ": errors in the script)\n"),
            std::string::npos)
      << r.out;
  // The text outputs are written as asked.
  const Bytes include = ReadFile(dir_.File("demo.h"));
  const std::string text(include.begin(), include.end());
  const std::string section =
      "\n/********** Custom Functions (in triggerable events) **********/\n"
      "\n#define MAP_NUMBER 1\nLater(b,a);\n#define MAP_NUMBER 0\nAmbush();\n";
  ASSERT_GE(text.size(), section.size());
  EXPECT_EQ(text.substr(text.size() - section.size()), section);
  EXPECT_EQ(ReadFile(dir_.File("demo1.h4c")), earlier);
}

// Every value the source writes by name, each entry of every name table the
// script writer uses and the values just outside them (written as numbers),
// compiles back to the same script; so do the event lines' values without a
// name (whom 0 and 0x80, human/AI 0 and 4).
TEST_F(RoundTripTest, EveryNameAndEveryEdgeValueComesBack) {
  auto i8 = [](std::initializer_list<int> values) {
    ByteWriter w;
    for (int v : values) w.I8(static_cast<int8_t>(v));
    return w.Take();
  };
  std::vector<Script> commands;
  // a byte field: every entry, one past the end, -1 and the byte's limits
  auto everyByte = [&](int entries, auto make) {
    for (int v = 0; v < entries; ++v) commands.push_back(make(v));
    for (int v : {entries, -1, 127, -128}) commands.push_back(make(v));
  };
  everyByte(10, [&](int v) { return sc::Cmd("lose", i8({v})); });         // players
  everyByte(7, [&](int v) { return sc::Cmd("change_owner", i8({v})); });  // colours
  everyByte(static_cast<int>(std::size(names::kArmyHeroSelectors)), [&](int v) {
    return sc::Cmd("give_skill", i8({v, 0, 0}));
  });                                                                          // army/hero
  everyByte(36, [&](int v) { return sc::Cmd("give_skill", i8({0, v, 0})); });  // skills
  everyByte(static_cast<int>(std::size(names::kSkillLevels)), [&](int v) {
    return sc::Cmd("give_skill", i8({0, 0, v}));
  });  // skill levels
  everyByte(static_cast<int>(std::size(names::kDurations)), [&](int v) {
    return sc::Cmd("inc_damage", ByteWriter().I8(0).I16(1).I8(static_cast<int8_t>(v)).Take());
  });
  // creatures are 16 bits
  const int creatures = static_cast<int>(std::size(names::kCreatures));
  for (int v = 0; v <= creatures; ++v) commands.push_back(sc::GiveCreature(0, v, 1));
  for (int v : {-1, 32767, -32768}) commands.push_back(sc::GiveCreature(0, v, 1));

  MapBuilder m(29);
  m.Size(36).Levels(1).Players(2);
  // One event per command, so that each compiles on its own.
  for (size_t i = 0; i < commands.size(); ++i) {
    m.Timed(Event().Name(Format("E%zu", i)).Body(sc::Seq({commands[i]})));
  }
  for (const auto& [whom, humanAI] : {std::pair{0, 0}, {0x80, 4}, {0xFF, 3}}) {
    m.Timed(Event()
                .Name(Format("W%i", whom))
                .Whom(static_cast<uint8_t>(whom))
                .HumanAI(static_cast<uint8_t>(humanAI))
                .Body(sc::Seq({sc::Win(1)})));
  }
  // (The cycle also checks that the compile reported no error.)
  valuesOutsideTheTables_ = true;
  ExpectSameScripts(OneMapCampaign(m.Build()), "-p");
}

// The generated large campaign (scaled down) goes through -pue and -ac -w
// without an error and with every script as it was.
TEST_F(RoundTripTest, TheGeneratedLargeCampaignComesBack) {
  MapScale scale;
  scale.size = 96;
  scale.objects = 2000;
  scale.events = 500;
  ExpectSameScripts(OneMapCampaign(ScaledLargeMap(scale)));
}

// Plain -p leaves out events with empty scripts: after -ac one in the
// middle of a list comes back as a filler with an empty script and a
// made-up name, one at the end does not come back.
TEST_F(RoundTripTest, PlainPLeavesEmptyEventsOut) {
  MapBuilder m(29);
  m.Size(36).Levels(1).Players(2);
  m.Timed(Event().Name("A").Body(sc::Seq({sc::Win(1)})));
  m.Timed(Event().Name("B").Message("lost").Body(sc::Seq()));
  m.Timed(Event().Name("C").Body(sc::Seq({sc::Lose(1)})));
  m.Timed(Event().Name("D").Body(sc::Seq()));
  const auto [plain, cycled] = Cycle(OneMapCampaign(m.Build()), "-p");
  CampaignFile result = LoadQuietly(cycled);
  const EventList& timed = result.maps[0].timed;
  ASSERT_EQ(timed.size(), 3u);
  EXPECT_EQ(timed[0].name, "A");
  EXPECT_TRUE(std::string_view(timed[1].name).starts_with("krt_SelfBuilt_")) << timed[1].name;
  EXPECT_EQ(TreeText(timed[1].root), "seq()");
  EXPECT_EQ(timed[1].message, "");
  EXPECT_EQ(timed[2].name, "C");
}

}  // namespace
}  // namespace mw::fx
