// Hanging compiled functions on a campaign assembled in code: where each
// event type goes, how lists grow, what the value macros set, and every
// report of the attach step with its exact text.
#include "compiler/attach.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compiler/compile_helpers.h"
#include "compiler/symbols.h"
#include "fixture/text_capture.h"
#include "source/include_tail.h"

namespace mw::fx {
namespace {

// Objects stand at column 4, row 6 (shown 5, 7) unless a case moves them.
constexpr int kX = 4;
// Objects store zero-based coordinates while the scripts count from 1. That is why the source
// texts below spell POSITION_Y 7 for this row.
constexpr int kY = 6;

// The level, the army flag and the army marker are left as MapObject initialises them. The cases
// look these objects up with POSITION_L 0, and an army needs its flag and marker set by the caller
// afterwards.
MapObject Object(int16_t type, TypeRecord record, int x = kX, int y = kY) {
  MapObject o;
  o.type = type;
  o.x = x;
  o.y = y;
  o.record = RecordBox(std::move(record));
  return o;
}

// Turns one slot of an army into a hero slot and returns the new hero record so that the caller
// can fill its events. The reference points into the given army, so the hero must be filled before
// that army is copied into an object. The slot must lie within the army, as the index is not
// checked.
HeroRecord& PutHero(Army& army, int slot) {
  army[static_cast<size_t>(slot)].kind = kSlotHero;
  army[static_cast<size_t>(slot)].format = 10;
  return army[static_cast<size_t>(slot)].hero.Emplace();
}

// The default ID is a mark. Events that the attach step creates get kCreatedEventId or
// kCreatedPlacedEventId, so a test that still reads 0x1234 knows that the event was replaced in
// place and not made anew.
EventRecord Named(int32_t kind, const char* name, uint32_t id = 0x1234) {
  EventRecord e = InitEventRecord(kind, id);
  e.name = name;
  return e;
}

// Map 0 in the 1.x layout, map 1 in the 2.x layout. Map 0 holds one object
// of each scripted kind, each at its own column (type code = column - 100
// keeps them apart): see Pos() for the shown positions.
struct Fixture {
  // The attacher works directly on this campaign, so tests read the outcome of a compile from
  // here.
  CampaignFile campaign;
  Fixture() {
    // Both maps are created before the references m0 and m1 are taken. Resizing the vector later
    // would leave those references dangling.
    campaign.maps.resize(2);
    MapData& m0 = campaign.maps[0];
    m0.version = 27;
    MapData& m1 = campaign.maps[1];
    m1.version = 29;
    // The starting sizes matter to the list tests: one timed event, two triggerable ones, and no
    // continuous or placed ones. In map 1 all four lists start empty.
    m0.timed.push_back(Named(MAP_TIMED, "first"));
    m0.triggerable.push_back(Named(MAP_TRIGGERED, "t0"));
    m0.triggerable.push_back(Named(MAP_TRIGGERED, "t1"));

    TownRecord town;
    // The town covers three targets at once: its own timed list, its standard captured event, and
    // a garrison with a hero in slot 0 who has a list of his own.
    town.body.garrison.flag = 1;
    PutHero(town.body.garrison.StoredArmy(), 0).events.timed.push_back(Named(ARMY_TIMED, "hero"));
    // A monster in slot 1 gives the garrison a filled slot that holds no hero, which the "no hero
    // in army slot 1" case needs.
    town.body.garrison.StoredArmy()[1].kind = kSlotMonster;
    // This ID differs from the default of Named, so a test can tell that the captured event kept
    // its own ID when its script was replaced.
    town.body.standard.captured = Named(OBJECT_STD_CAPTURED_EVENT, "captured", 0x4321);
    town.body.timed.push_back(Named(ARMY_TIMED, "town"));
    // The town is copied into the object here, so its garrison and events have to be complete by
    // this line.
    m0.objects.push_back(Object(92, town, 1));  // TOWN at 2, 7

    ArmyRecord army;
    // The hero stands in slot 2 and the other slots stay as they are. EVENT_ARMY_SLOT 2 therefore
    // finds a hero, 1 finds none, and 7 is out of range.
    PutHero(army.army, 2);
    // The stored type of an army is 0, the same as that of the abandoned mine below. The marker
    // tells them apart: a lookup for object code 9 matches the marker, and a lookup for 0 does not
    // find the army.
    MapObject a = Object(0, army, 2);  // ARMY at 3, 7
    a.armyFlag = 1;
    a.armyMarker = kArmyMarker;
    m0.objects.push_back(std::move(a));

    m0.objects.push_back(Object(42, MineRecord{}, 3));            // MINE at 4, 7
    // Type 0 without an army marker is found under its stored type, as the counterpart to the army
    // above.
    m0.objects.push_back(Object(0, MineRecord{}, 4));             // ABANDONED_MINE at 5, 7
    m0.objects.push_back(Object(30, MineRecord{}, 5));            // GARRIZON at 6, 7
    m0.objects.push_back(Object(69, RandomTownRecord{}, 6));      // RANDOM_TOWN at 7, 7
    m0.objects.push_back(Object(54, PrisonRecord{}, 7));          // PRIZON at 8, 7
    m0.objects.push_back(Object(13, CarryoverHeroRecord{}, 8));   // CARRYOVER_HERO at 9, 7
    m0.objects.push_back(Object(19, OwnedBuildingRecord{}, 9));   // DWELLING at 10, 7
    m0.objects.push_back(Object(55, QuestRecord{}, 10));          // GATE at 11, 7
    m0.objects.push_back(Object(56, QuestRecord{}, 11));          // QUEST at 12, 7
    // The name "old" is a starting value that a link or a bomb has to overwrite. A test that still
    // finds it knows that nothing was attached.
    m0.objects.push_back(Object(23, NameRecord{"old"}, 12));      // PLACEDEVENT at 13, 7
    m0.objects.push_back(Object(50, NameRecord{"old"}, 13));      // PANDORA at 14, 7
    m0.objects.push_back(Object(21, NameRecord{"old"}, 14));      // BOMBA at 15, 7
    m0.objects.push_back(Object(46, ObeliskRecord{}, 15));        // OBELISK at 16, 7
    m0.objects.push_back(Object(61, RandomMonsterRecord{}, 16));  // RANDOM_STACK_1 at 17, 7

    // Code 13 stands for a carryover hero in both layouts, and the same column as in map 0 lets a
    // test check that only the chosen map changes.
    m1.objects.push_back(Object(13, CarryoverHeroRecord{}, 8));  // CARRYOVER_HERO at 9, 7
    // Code 23 means a bomb in the 2.x layout, but a placed event in map 0. The code that names the
    // bomb in map 0, 21, is looked up as a dwelling here.
    m1.objects.push_back(Object(23, NameRecord{"old"}, 14));     // BOMBA (2.x) at 15, 7
  }
  // The index is not checked, so it has to be 0 or 1.
  MapData& Map(int i) { return campaign.maps[static_cast<size_t>(i)]; }
  // Finds an object by its stored column alone, ignoring row, level and type. This works because
  // the objects of one map stand in different columns; with two in one column the first would be
  // returned.
  MapObject& At(int map, int column) {
    for (MapObject& o : Map(map).objects)
      if (o.x == column) return o;
    // A wrong column in a test ends it with an exception, so no caller has to handle a missing
    // object.
    throw std::runtime_error("no object");
  }
  // R has to be the record type with which the constructor built the object in that column, for
  // example TownRecord for column 1 of map 0. The result refers to the live record inside the
  // campaign, not to a copy.
  template <class R>
  R& Record(int map, int column) {
    return *At(map, column).RecordAs<R>();
  }
};

// The compiler's located reports, messages only, in order.
std::vector<std::string> Messages(const Compiled& c) {
  // Splits the error text into lines and keeps what follows the first ": error: " of each.
  // "test.c:3:9: error: EVENT_NUMBER macro is not a numeric expression" becomes "EVENT_NUMBER
  // macro is not a numeric expression". Lines without the marker are dropped, so an empty result
  // means that nothing was reported in this form.
  std::vector<std::string> out;
  std::istringstream in(c.err);
  std::string line;
  const std::string marker = ": error: ";
  while (std::getline(in, line)) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) out.push_back(line.substr(at + marker.size()));
  }
  return out;
}

// One complete run: a fresh campaign, an attacher on it, and the result of compiling a source
// through that attacher. The order of the members matters, because C++ initialises them as
// declared and the attacher takes fx.campaign. Everything stays alive with this object, so a test
// can inspect the campaign and the attacher's table afterwards.
struct Attached {
  Fixture fx;
  ScriptAttacher attacher{fx.campaign};
  Compiled c;
  // The compile happens in the constructor. Once an Attached exists, all attaching is done, and c
  // holds the reports and the error count.
  explicit Attached(const std::string& source) { c = CompileText(source, 2, &attacher); }
};

// The head of an object block: map, position (column `column`) and type.
std::string At(int column, const std::string& object, int map = 0) {
  // Column 1 gives POSITION_X 2, as the fixture stores zero-based columns. The text ends with a
  // newline so that further defines can follow directly. The macros stay in force until they are
  // redefined, so one head can serve several functions.
  return "#define MAP_NUMBER " + std::to_string(map) + "\n#define POSITION_X " +
         std::to_string(column + 1) +
         "\n#define POSITION_Y 7\n#define POSITION_L 0\n#define EVENT_OBJECT " + object + "\n";
}

// ---- every report of the step -------------------------------------------------

struct MessageCase {
  // A label for the failure trace; it takes no part in the comparison.
  const char* name;
  std::string source;
  // The text after ": error: ", which has to be the one report of the run.
  std::string message;
};

// Builds a function F with an empty body on map 0, without object or position macros. This suits
// the map's own event lists. The defines are passed without a final newline, since one is added
// here.
std::string MapFn(const std::string& defines) {
  return "#define MAP_NUMBER 0\n" + defines + "\nF(){}\n";
}
// Builds the same kind of source for an object of map 0. The column is the stored one and is
// turned into the shown position by At.
std::string ObjFn(int column, const std::string& object, const std::string& defines,
                  const std::string& body = "{}") {
  return At(column, object) + defines + "\nF()" + body + "\n";
}

TEST(AttachMessagesTest, EveryReportOfTheStepHasItsText) {
  // Unlike the other defines passed to ObjFn, this one ends with a newline, because each use
  // appends further defines to it.
  const std::string wander = "#define EVENT_TYPE 6\n";
  // Most sources carry a single mistake, but some lack several macros and so fix the order of the
  // checks. With EVENT_OBJECT, POSITION_X, POSITION_Y and POSITION_L all missing, the object is
  // named first; each following case supplies one more macro and gets the next name. Likewise, a
  // timed script on the obelisk without a slot is asked for EVENT_ARMY_SLOT, and is told that the
  // object cannot have one when the slot is given.
  const MessageCase cases[] = {
      {"no number", MapFn("#define EVENT_TYPE 1"), "EVENT_NUMBER macro is not defined"},
      {"number no number", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER x"),
       "EVENT_NUMBER macro is not a numeric expression"},
      {"negative number", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER -2"),
       "EVENT_NUMBER value is out of range"},
      {"list past 65535", MapFn("#define EVENT_TYPE 3\n#define EVENT_NUMBER 65535"),
       "EVENT_NUMBER value is out of range"},
      {"requirement of two statements",
       At(10, "55") + "#define EVENT_TYPE 18\nF(){ f_Win(0); f_Win(1); }\n",
       "Quest/Gate script may have only conditional expression"},
      {"no object", "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\nF(){}\n",
       "EVENT_OBJECT macro is not defined"},
      {"object no number",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT q\nF(){}\n",
       "EVENT_OBJECT macro is not a numeric expression"},
      {"no x", "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\nF(){}\n",
       "POSITION_X macro is not defined"},
      {"x no number",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\n#define POSITION_X "
       "q\nF(){}\n",
       "POSITION_X macro is not a numeric expression"},
      {"no y",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\n#define POSITION_X "
       "2\nF(){}\n",
       "POSITION_Y macro is not defined"},
      {"y no number",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\n#define POSITION_X "
       "2\n#define POSITION_Y q\nF(){}\n",
       "POSITION_Y macro is not a numeric expression"},
      {"no level",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\n#define POSITION_X "
       "2\n#define POSITION_Y 7\nF(){}\n",
       "POSITION_L macro is not defined"},
      {"level no number",
       "#define MAP_NUMBER 0\n#define EVENT_TYPE 11\n#define EVENT_OBJECT 92\n#define POSITION_X "
       "2\n#define POSITION_Y 7\n#define POSITION_L q\nF(){}\n",
       "POSITION_L macro is not a numeric expression"},
      {"no host", ObjFn(1, "500", "#define EVENT_TYPE 15"), "EVENT_HOST macro is not defined"},
      {"host no number", ObjFn(1, "500", "#define EVENT_TYPE 15\n#define EVENT_HOST q"),
       "EVENT_HOST macro is not a numeric expression"},
      // standard error names what was looked for, by the map's numbering
      {"nothing there", ObjFn(1, "42", "#define EVENT_TYPE 11"),
       "cannot find the object at position: no MINE at 2,7,0"},
      {"army marker elsewhere", ObjFn(2, "92", "#define EVENT_TYPE 11"),
       "cannot find the object at position: no TOWN at 3,7,0"},
      {"obelisk timed", ObjFn(15, "46", "#define EVENT_TYPE 9\n#define EVENT_ARMY_SLOT 0"),
       "this object cannot have timed script"},
      {"obelisk timed without slot", ObjFn(15, "46", "#define EVENT_TYPE 9"),
       "EVENT_ARMY_SLOT macro is not defined"},
      {"dwelling timed", ObjFn(9, "19", "#define EVENT_TYPE 9\n#define EVENT_ARMY_SLOT 0"),
       "this object cannot have timed script"},
      {"slot no number",
       ObjFn(2, "9", "#define EVENT_TYPE 5\n#define EVENT_NUMBER 0\n#define EVENT_ARMY_SLOT q"),
       "EVENT_ARMY_SLOT macro is not a numeric expression"},
      {"slot out of range",
       ObjFn(2, "9", "#define EVENT_TYPE 5\n#define EVENT_NUMBER 0\n#define EVENT_ARMY_SLOT 7"),
       "EVENT_ARMY_SLOT value is out of range"},
      {"slot negative", ObjFn(2, "9", "#define EVENT_TYPE 15\n#define EVENT_ARMY_SLOT -1"),
       "EVENT_ARMY_SLOT value is out of range"},
      {"army slot without hero",
       ObjFn(2, "9", "#define EVENT_TYPE 5\n#define EVENT_NUMBER 0\n#define EVENT_ARMY_SLOT 1"),
       "no hero in army slot 1"},
      {"garrison slot without hero",
       ObjFn(1, "500", "#define EVENT_TYPE 5\n#define EVENT_HOST 92\n#define EVENT_ARMY_SLOT 1"),
       "no hero in army slot 1"},
      {"abandoned mine", ObjFn(4, "0", "#define EVENT_TYPE 15"),
       "Unknown EVENT_TYPE for Abandoned Mine"},
      {"garrizon", ObjFn(5, "30", "#define EVENT_TYPE 16"), "Unknown EVENT_TYPE for Garrizon"},
      {"mine", ObjFn(3, "42", "#define EVENT_TYPE 15"), "Unknown EVENT_TYPE for Mine"},
      {"random town", ObjFn(6, "69", "#define EVENT_TYPE 15"), "Unknown EVENT_TYPE for Mine"},
      {"town", ObjFn(1, "92", "#define EVENT_TYPE 16"), "Unknown EVENT_TYPE for Town"},
      {"army", ObjFn(2, "9", "#define EVENT_TYPE 11"), "Unknown EVENT_TYPE for Army"},
      {"carryover", ObjFn(8, "13", "#define EVENT_TYPE 12"), "Unknown EVENT_TYPE for Army"},
      {"random stack", ObjFn(16, "61", "#define EVENT_TYPE 14"), "Unknown EVENT_TYPE for Army"},
      {"prison", ObjFn(7, "54", "#define EVENT_TYPE 11"), "Unknown EVENT_TYPE for Prizon"},
      {"hero", ObjFn(7, "500", "#define EVENT_TYPE 11\n#define EVENT_HOST 54"),
       "Unknown EVENT_TYPE for Hero in Prizon or Army"},
      {"hero in a dwelling",
       ObjFn(9, "500", "#define EVENT_TYPE 15\n#define EVENT_HOST 19\n#define EVENT_ARMY_SLOT 0"),
       "Cannot be a Hero in this Object type"},
      {"hero host without slot", ObjFn(1, "500", "#define EVENT_TYPE 15\n#define EVENT_HOST 92"),
       "EVENT_ARMY_SLOT macro is not defined"},
      {"link not a call", ObjFn(12, "23", "#define EVENT_TYPE 20", "{ f_Win(0); }"),
       "Must be a call for customer/triggered/placed script"},
      {"obelisk standard", ObjFn(15, "46", "#define EVENT_TYPE 11"), "unsupported object type"},
      {"bomb type on object", ObjFn(1, "92", "#define EVENT_TYPE 21"), "unsupported object type"},
      {"wander no number", ObjFn(2, "9", wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER q"),
       "EVENT_WANDER macro is not a numeric expression"},
      {"wander 4", ObjFn(2, "9", wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER 4"),
       "EVENT_WANDER macro maybe >=1 and <=3 only"},
      {"no radius", ObjFn(2, "9", wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER 2"),
       "WANDER_RADIUS macro is not defined"},
      {"radius no number",
       ObjFn(2, "9",
             wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER 2\n#define WANDER_RADIUS q"),
       "WANDER_RADIUS macro is not a numeric expression"},
      {"run radius 0",
       ObjFn(2, "9",
             wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER 3\n#define WANDER_RADIUS 0"),
       "WANDER_RADIUS macro may be >0 or -1 only"},
      {"guard radius -1",
       ObjFn(2, "9",
             wander + "#define EVENT_NUMBER 0\n#define EVENT_WANDER 2\n#define WANDER_RADIUS -1"),
       "WANDER_RADIUS macro may be >0 only"},
      {"name", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_NAME 5"),
       "EVENT_NAME macro is not a string"},
      {"whom", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_WHOM \"a\""),
       "EVENT_WHOM macro is not a numeric expression"},
      {"human/AI", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_HUMANAI q"),
       "EVENT_HUMANAI macro is not a numeric expression"},
      {"owner turn",
       ObjFn(2, "9", "#define EVENT_TYPE 7\n#define EVENT_NUMBER 0\n#define EVENT_OWNER_TURN q"),
       "EVENT_OWNER_TURN macro is not a numeric expression"},
      {"first day",
       MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_FIRST_DAY q"),
       "EVENT_FIRST_DAY macro is not a numeric expression"},
      {"first day 0",
       MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_FIRST_DAY 0"),
       "EVENT_FIRST_DAY value is less than 1"},
      {"period", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_PERIOD q"),
       "EVENT_PERIOD macro is not a numeric expression"},
      {"period -1", MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_PERIOD -1"),
       "EVENT_PERIOD value is less than zero"},
      {"message", MapFn("#define EVENT_TYPE 2\n#define EVENT_NUMBER 0\n#define EVENT_MESSAGE 3"),
       "EVENT_MESSAGE macro is not a string"},
      {"bomb without type", At(14, "21") + "char b;\n", "EVENT_TYPE macro is not defined"},
      {"bomb type no number", At(14, "21") + "#define EVENT_TYPE q\nchar b;\n",
       "EVENT_TYPE macro is not a numeric expression"},
      {"bomb of another type", At(14, "21") + "#define EVENT_TYPE 20\nchar b;\n",
       "Unexpected event (expected BOMB_PLACEHOLDER)"},
      {"bomb hero", At(14, "500") + "#define EVENT_TYPE 21\nchar b;\n",
       "EVENT_OBJECT can not be a Hero for Bomb object"},
      {"bomb not there", At(13, "21") + "#define EVENT_TYPE 21\nchar b;\n",
       "cannot find the object at position: no BOMBA at 14,7,0"},
      {"bomb on pandora", At(13, "50") + "#define EVENT_TYPE 21\nchar b;\n",
       "Unexpected object (expected Bomb)"},
      {"bomb 1.x code in 2.x map", At(14, "21", 1) + "#define EVENT_TYPE 21\nchar b;\n",
       "cannot find the object at position: no DWELLING at 15,7,0"},
      {"bomb without map", "char b;\n", "MAP_NUMBER macro is not defined"},
      {"bomb map out of range", At(14, "21", 2) + "#define EVENT_TYPE 21\nchar b;\n",
       "MAP_NUMBER value is out of real maps number"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own campaign, so a list grown by one source cannot change the outcome of
    // the next.
    Attached run(c.source);
    // Comparing with a list of one message fails on a missing report as well as on a follow-up
    // report after the first.
    EXPECT_EQ(Messages(run.c), std::vector<std::string>{c.message}) << run.c.err;
  }
  // The seven resource macros share one text that differs in the macro's name, so they are run in
  // a loop instead of being spelled out above.
  const char* resources[] = {"EVENT_GOLD",   "EVENT_WOOD",    "EVENT_ORE", "EVENT_CRYSTAL",
                             "EVENT_SULFUR", "EVENT_MERCURY", "EVENT_GEMS"};
  for (const char* r : resources) {
    SCOPED_TRACE(r);
    // The value is a quoted string, which is a valid macro value but not a number.
    Attached run(MapFn(std::string("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define ") + r +
                       " \"x\""));
    EXPECT_EQ(Messages(run.c),
              std::vector<std::string>{std::string(r) + " macro is not a numeric expression"});
  }
}

TEST(AttachMessagesTest, ABombWithoutSymbolIsRefused) {
  // Fill the global symbol table with function declarations (variables
  // would fill the smaller table of script variables first), then declare
  // a bomb.
  std::string source = "#define MAP_NUMBER 0\n";
  // The declarations f0(); f1(); and so on use up kMaxSymbols names, so the bomb's variable is the
  // first name that finds no room.
  for (int i = 0; i < kMaxSymbols; ++i)
    source.append("f").append(std::to_string(i)).append("();\n");
  source += At(14, "21") + "#define EVENT_TYPE 21\nchar bomb;\n";
  Attached run(source);
  const std::vector<std::string> messages = Messages(run.c);
  // The declaration's one report: the table has no room for its name (and
  // so the bomb is refused without a second report).
  EXPECT_EQ(messages, std::vector<std::string>{"global symbol table overflow"});
  // The bomb object exists and its macros are right, yet its name stays as the fixture set it,
  // because the failed declaration never reaches it.
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 14).name, "old");
}

TEST(AttachMessagesTest, AnErrorAttachesNothingOfThatFunction) {
  // The first day is refused: the event keeps its old script and name, and
  // the grown list stays as it grew.
  Attached run(MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0\n#define EVENT_FIRST_DAY 0"));
  const EventRecord& e = run.fx.Map(0).timed[0];
  EXPECT_EQ(e.name, "F");  // the name was set before the error
  // The refused 0 is not stored. The field still holds 1, the value a new event starts with.
  EXPECT_EQ(e.firstDay, 1);
  ASSERT_EQ(run.c.summary.errors, 1);
  // Here the function would be the first entry of an empty list, so any growth before the error
  // would show.
  Attached refused(
      ObjFn(2, "9", "#define EVENT_TYPE 6\n#define EVENT_NUMBER 0\n#define EVENT_WANDER 4"));
  // Patrol errors stop the attachment before the list is touched.
  EXPECT_TRUE(refused.fx.Record<ArmyRecord>(0, 2).events.triggerable.empty());
}

TEST(AttachMessagesTest, TheTableHoldsAFullListOfFunctions) {
  // Placed functions fill the table and the placed list; the one past them,
  // and a custom function after them, are refused.
  std::string source = "#define MAP_NUMBER 0\n#define EVENT_TYPE 4\n#define EVENT_NUMBER -1\n";
  // The bound is inclusive on purpose: it writes P0 up to P followed by kMaxCustomFunctions, one
  // function more than the table holds. EVENT_NUMBER -1 appends each of them to the placed list.
  for (size_t i = 0; i <= kMaxCustomFunctions; ++i) {
    source.append("P").append(std::to_string(i)).append("(){}\n");
  }
  // Without EVENT_TYPE the next function counts as a custom one. It meets the same full table but
  // gets a report of its own.
  source.append("#undef EVENT_TYPE\nC(){}\n");
  Attached run(source);
  EXPECT_EQ(Messages(run.c), (std::vector<std::string>{"too many triggerable/placed functions",
                                                       "too many custom functions"}));
  // The table and the placed list stop at the same size, so the refused function has entered
  // neither of them.
  EXPECT_EQ(run.attacher.CustomFunctions().size(), kMaxCustomFunctions);
  EXPECT_EQ(run.fx.Map(0).placed.size(), kMaxCustomFunctions);
  // Counting starts at P0, so the last function accepted has the number kMaxCustomFunctions - 1.
  std::string lastName = std::to_string(kMaxCustomFunctions - 1);
  lastName.insert(lastName.begin(), 'P');
  EXPECT_EQ(run.fx.Map(0).placed.back().name, lastName);
  EXPECT_EQ(run.fx.Map(0).triggerable.size(), 2u);  // the custom function was not attached
}

TEST(AttachMessagesTest, ATreeDeeperThanTheWriterTakesIsRefused) {
  std::string body;
  // Each level holds a call besides the next block, and the second loop closes as many blocks as
  // this one opens.
  for (int i = 0; i < 520; ++i) body += "{f_Win(0);";
  for (int i = 0; i < 520; ++i) body += "}";
  // MapFn already ends with F(){}, and G follows under the same EVENT_NUMBER 0. Had G been
  // accepted it would have replaced F in entry 0, so finding F there shows that the refusal came
  // before any change.
  Attached run(MapFn("#define EVENT_TYPE 1\n#define EVENT_NUMBER 0") + "G()" + body + "\n");
  EXPECT_EQ(Messages(run.c), std::vector<std::string>{"nesting too deep"});
  // F's empty body stays attached; G's tree is not.
  EXPECT_EQ(run.fx.Map(0).timed[0].name, "F");
  EXPECT_EQ(TreeText(run.fx.Map(0).timed[0].root), "seq()");
  // The compiler alone takes the same source: the bound is the attach step's.
  EXPECT_EQ(CompileText(MapFn("") + "G()" + body + "\n").summary.errors, 0);
}

// ---- map lists ----------------------------------------------------------------------

TEST(AttachListsTest, ANumberPastTheEndGrowsTheListWithEmptyFillers) {
  // The timed list starts with one event. Number 3 needs four entries, so 1 and 2 become fillers
  // and the function lands in entry 3.
  Attached run(
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 1\n#define EVENT_NUMBER 3\n#define EVENT_GOLD "
      "7\n#define EVENT_FIRST_DAY 2\n#define EVENT_PERIOD 5\n#define EVENT_MESSAGE \"hi\"\n"
      "Tick(){ f_Win(0); }\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const EventList& list = run.fx.Map(0).timed;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].name, "first");
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    const EventRecord& filler = list[static_cast<size_t>(i)];
    // Named after the line counter (the function's line is the eighth) and
    // the cursor, which stands after the body's "}" at the end of that line.
    const int cursor = static_cast<int>(std::string_view("Tick(){ f_Win(0); }").size());
    // With the line at 8 and the cursor at 19, filler 1 is named
    // krt_SelfBuilt_0000000008_0000000019_0001. The last part is the entry's index and keeps the
    // fillers of one function apart.
    EXPECT_EQ(filler.name, Format("krt_SelfBuilt_%010i_%010i_%04i", 8, cursor, i));
    EXPECT_EQ(TreeText(filler.root), "seq()");
    // A filler gets the kind of the list it stands in, and the ID of a created event.
    EXPECT_EQ(filler.kind, MAP_TIMED);
    EXPECT_EQ(filler.id, kCreatedEventId);
  }
  EXPECT_EQ(list[3].name, "Tick");
  EXPECT_EQ(TreeText(list[3].root), "seq(win(0))");
  // The value macros apply to the function's own entry; gold is the first of the seven resources.
  EXPECT_EQ(list[3].resources[0], 7);
  EXPECT_EQ(list[3].firstDay, 2);
  EXPECT_EQ(list[3].period, 5);
  EXPECT_EQ(list[3].message, "hi");
}

TEST(AttachListsTest, MinusOneAppendsAndZeroReplacesInPlace) {
  // A and B are appended to an empty continuous list and become entries 0 and 1. C goes to entry 0
  // of a triggerable list that already has two events, so that list must not grow.
  Attached run(
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 3\n#define EVENT_NUMBER -1\nA(){}\n"
      "#define EVENT_NUMBER -1\nB(){}\n"
      "#define EVENT_TYPE 2\n#define EVENT_NUMBER 0\n#define EVENT_NAME \"T\"\nC(){ f_Win(1); }\n"
      "#define EVENT_TYPE 4\n#define EVENT_NUMBER -1\nD(){}\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const MapData& map = run.fx.Map(0);
  ASSERT_EQ(map.continuous.size(), 2u);
  EXPECT_EQ(map.continuous[0].name, "A");
  EXPECT_EQ(map.continuous[1].name, "B");
  // An appended event carries the ID for created events, in contrast to the replaced one below.
  EXPECT_EQ(map.continuous[0].id, kCreatedEventId);
  ASSERT_EQ(map.triggerable.size(), 2u);
  // EVENT_NAME takes precedence over the function's own name, C.
  EXPECT_EQ(map.triggerable[0].name, "T");
  EXPECT_EQ(map.triggerable[0].id, 0x1234u);  // replaced in place: the ID stays
  EXPECT_EQ(TreeText(map.triggerable[0].root), "seq(win(1))");
  EXPECT_EQ(map.triggerable[1].name, "t1");
  ASSERT_EQ(map.placed.size(), 1u);
  // Placed events have a constant of their own for the ID of a created event.
  EXPECT_EQ(map.placed[0].id, kCreatedPlacedEventId);
  EXPECT_EQ(map.placed[0].kind, MAP_PLACED);
}

TEST(AttachListsTest, EachListKindTakesTheFieldsItsBlockCarries) {
  // Every run gets the same full set of value macros, so a field that stays at its starting value
  // was left out because of the list's kind and not for lack of a macro.
  const std::string values =
      "#define EVENT_WHOM 5\n#define EVENT_HUMANAI 1\n#define EVENT_OWNER_TURN 1\n"
      "#define EVENT_FIRST_DAY 3\n#define EVENT_PERIOD 4\n#define EVENT_GEMS 9\n"
      "#define EVENT_MESSAGE \"m\"\n#define EVENT_NUMBER 0\n";
  // Each flag tells whether the list of that type takes the macro's value; false means that the
  // field has to keep its starting value.
  struct Case {
    int type;
    bool whom, ownerTurn, timing, resources, message;
  } cases[] = {
      {1, true, false, true, true, true},
      {2, false, false, false, true, true},
      {3, false, false, false, false, false},
      {4, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Map 1 is used because its lists are empty. Number 0 then creates a new event, and the fields
    // that are not taken show the values of a fresh record: 0x3F, 3, 0, 1, 0 and an empty message.
    Attached run("#define MAP_NUMBER 1\n" + values + "#define EVENT_TYPE " +
                 std::to_string(c.type) + "\nF(){}\n");
    ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
    const MapData& m = run.fx.Map(1);
    // Indexed by event type. The types start at 1, so entry 0 is a null pointer that no case
    // reads.
    const EventList* lists[] = {nullptr, &m.timed, &m.triggerable, &m.continuous, &m.placed};
    const EventRecord& e = (*lists[c.type])[0];
    EXPECT_EQ(e.name, "F");
    EXPECT_EQ(e.whom, c.whom ? 5 : 0x3F);
    EXPECT_EQ(e.humanAI, c.whom ? 1 : 3);
    // None of the four map lists takes EVENT_OWNER_TURN, although the source sets it to 1. The
    // object list below does.
    EXPECT_EQ(e.ownerTurn, 0);
    EXPECT_EQ(e.firstDay, c.timing ? 3 : 1);
    EXPECT_EQ(e.period, c.timing ? 4 : 0);
    // Gems are the last of the seven resources, hence index 6.
    EXPECT_EQ(e.resources[6], c.resources ? 9 : 0);
    EXPECT_EQ(e.message, c.message ? "m" : "");
  }
  // The continuous list of an object takes the owner's turn but neither resources nor message, the
  // opposite of what the timed list of a map does with these macros.
  Attached object(At(2, "9") + values + "#define EVENT_TYPE 7\nF(){}\n");
  const EventRecord& e = object.fx.Record<ArmyRecord>(0, 2).events.continuous.at(0);
  EXPECT_EQ(e.kind, ARMY_CONTINUOUS);
  EXPECT_EQ(e.whom, 5);
  EXPECT_EQ(e.ownerTurn, 1);
  EXPECT_EQ(e.resources[6], 0);
  EXPECT_EQ(e.message, "");
}

// ---- objects ------------------------------------------------------------------------------

TEST(AttachObjectsTest, ObjectListsByTypeAndHeroesByHost) {
  // One source visits several objects, and each macro keeps its value until it is redefined. The
  // hero functions therefore still use the town's position: EVENT_OBJECT 500 asks for a hero,
  // EVENT_HOST 92 says that he stands in a town, and EVENT_ARMY_SLOT picks his slot in the
  // garrison.
  Attached run(At(1, "92") + "#define EVENT_TYPE 9\n#define EVENT_NUMBER 1\nTownTimed(){}\n" +
               "#define EVENT_TYPE 8\n#define EVENT_NUMBER 0\nTownTrig(){}\n" +
               "#define EVENT_OBJECT 500\n#define EVENT_HOST 92\n#define EVENT_ARMY_SLOT 0\n"
               "#define EVENT_TYPE 5\n#define EVENT_NUMBER 0\nHeroTimed(){ f_Win(0); }\n"
               "#define EVENT_TYPE 16\nScriptBody(){ f_Lose(0); }\n" +
               At(9, "19") + "#define EVENT_TYPE 6\n#define EVENT_NUMBER 0\nDwell(){}\n" +
               At(7, "54") + "#define EVENT_TYPE 7\n#define EVENT_NUMBER 0\nPrisoner(){}\n" +
               At(2, "9") +
               "#define EVENT_HOST 9\n#define EVENT_ARMY_SLOT 2\n#define EVENT_TYPE 10\n"
               "#define EVENT_NUMBER 0\nArmyHero(){}\n"
               "#define EVENT_OBJECT 500\n#define EVENT_TYPE 15\nEncounter(){ f_Win(2); }\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  TownRecord& town = run.fx.Record<TownRecord>(0, 1);
  // The town had one timed event and the source asks for number 1, which equals the list's size.
  // The event is added right behind it without a filler.
  ASSERT_EQ(town.body.timed.size(), 2u);
  EXPECT_EQ(town.body.timed[0].name, "town");
  EXPECT_EQ(town.body.timed[1].name, "TownTimed");
  EXPECT_EQ(town.body.timed[1].kind, ARMY_TIMED);
  EXPECT_EQ(town.body.triggerable.at(0).kind, ARMY_TRIGGERED);
  // The garrison's hero gets its own events; the town's lists do not.
  HeroRecord& hero = *town.body.garrison.StoredArmy()[0].hero;
  // Number 0 replaced the hero's only event. The size of 1 and the kept ID below show this
  // together.
  ASSERT_EQ(hero.events.timed.size(), 1u);
  EXPECT_EQ(hero.events.timed[0].name, "HeroTimed");
  EXPECT_EQ(hero.events.timed[0].id, 0x1234u);
  // Type 16 sets the hero's defeated script, a single event and not a list, so no EVENT_NUMBER
  // decides its place.
  EXPECT_EQ(TreeText(hero.events.defeated.root), "seq(lose(0))");
  EXPECT_EQ(run.fx.Record<OwnedBuildingRecord>(0, 9).triggerable.at(0).name, "Dwell");
  EXPECT_EQ(run.fx.Record<PrisonRecord>(0, 7).hero.events.continuous.at(0).name, "Prisoner");
  ArmyRecord& army = run.fx.Record<ArmyRecord>(0, 2);
  // ArmyHero was given EVENT_OBJECT 9, the army itself, but type 10 with a slot puts a continuous
  // script on the hero in that slot. Type 7 is the one that fills the army's own list.
  EXPECT_TRUE(army.events.continuous.empty());
  EXPECT_EQ(army.army[2].hero->events.continuous.at(0).name, "ArmyHero");
  EXPECT_EQ(TreeText(army.army[2].hero->events.encountered.root), "seq(win(2))");
  // Triggerable object events enter the table; timed and continuous do not.
  ASSERT_EQ(run.attacher.CustomFunctions().size(), 2u);
  EXPECT_EQ(run.attacher.CustomFunctions()[0].name, "TownTrig");
  EXPECT_EQ(run.attacher.CustomFunctions()[1].name, "Dwell");
}

TEST(AttachObjectsTest, AStandardEventKeepsWhatTheSourceDoesNotCarry) {
  // Type 12 on a town is its captured event. It is a single record and not a list, so the source
  // needs no EVENT_NUMBER.
  Attached run(
      At(1, "92") +
      "#define EVENT_TYPE 12\n#define EVENT_WHOM 2\n#define EVENT_HUMANAI 1\n"
      "#define EVENT_GOLD 40\n#define EVENT_MESSAGE \"taken\"\nScriptBody(){ f_Win(0); }\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const EventRecord& e = run.fx.Record<TownRecord>(0, 1).body.standard.captured;
  EXPECT_EQ(TreeText(e.root), "seq(win(0))");
  EXPECT_EQ(e.id, 0x4321u);
  // The function is called ScriptBody, but a standard event does not take its name from the
  // function as a list event does.
  EXPECT_EQ(e.name, "captured");
  EXPECT_EQ(e.kind, OBJECT_STD_CAPTURED_EVENT);
  EXPECT_EQ(e.whom, 2);
  EXPECT_EQ(e.humanAI, 1);
  EXPECT_EQ(e.resources[0], 40);
  EXPECT_EQ(e.message, "taken");
}

TEST(AttachObjectsTest, PatrolOfAnArmy) {
  // EVENT_WANDER 3 accepts a radius of -1, which EVENT_WANDER 2 refuses. It is stored in one byte,
  // so -1 reads back as 0xFF.
  Attached run(At(2, "9") +
               "#define EVENT_TYPE 6\n#define EVENT_NUMBER 0\n#define EVENT_WANDER 3\n"
               "#define WANDER_RADIUS -1\nGo(){}\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const Patrol& p = run.fx.Record<ArmyRecord>(0, 2).patrol;
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.mode, 1);
  EXPECT_EQ(p.radius, 0xFF);
  // Two functions on one army share its single patrol record, so the later one decides the flag.
  // 260 is 0x104, of which the byte keeps 4.
  Attached guard(At(2, "9") +
                 "#define EVENT_TYPE 6\n#define EVENT_NUMBER 0\n#define EVENT_WANDER 2\n"
                 "#define WANDER_RADIUS 260\nGo(){}\n#define EVENT_WANDER 1\n#define EVENT_NUMBER "
                 "1\nStay(){}\n");
  const Patrol& g = guard.fx.Record<ArmyRecord>(0, 2).patrol;
  EXPECT_EQ(g.flag, 0);  // cleared by the second function
  EXPECT_EQ(g.mode, 0);
  EXPECT_EQ(g.radius, 4);  // the low byte of 260
}

TEST(AttachObjectsTest, BareScriptsLinksAndBombs) {
  // The parts are independent, each with its own object head: two links, the three scripts of a
  // quest, the same completion type on a gate, and a bomb in either layout.
  Attached run(
      "#define MAP_NUMBER 0\nFoo(){}\n" + At(12, "23") +
      "#define EVENT_TYPE 20\nEventAction(){ Foo(); }\n" + At(13, "50") +
      "#define EVENT_TYPE 20\nEventAction(){ }\n" + At(11, "56") +
      "#define EVENT_TYPE 17\nA(){ f_Win(0); }\n#define EVENT_TYPE 18\n"
      "B(){ return((f_Materials(0,0)) > (99)); }\n#define EVENT_TYPE 19\nC(){ f_Lose(0); }\n" +
      At(10, "55") + "#define EVENT_TYPE 19\nD(){ f_Lose(0); }\n" + At(14, "21") +
      "#define EVENT_TYPE 21\nchar x;\n" + At(14, "23", 1) + "#define EVENT_TYPE 21\nchar y;\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 12).name, "Foo");
  // An empty body is accepted as a link to nothing and clears the old name.
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 13).name, "");
  const QuestRecord& quest = run.fx.Record<QuestRecord>(0, 11);
  // Types 17, 18 and 19 fill the triggered script, the requirement and the completion of the same
  // quest record. The requirement is stored without a surrounding "seq".
  EXPECT_EQ(TreeText(quest.triggered), "seq(win(0))");
  EXPECT_EQ(quest.requirement->name, ">");  // the bare condition
  EXPECT_EQ(TreeText(quest.completion), "seq(lose(0))");
  // Type 19 on a gate compiles without a report, yet nothing is stored.
  EXPECT_EQ(run.fx.Record<QuestRecord>(0, 10).completion, nullptr);  // a gate has none
  // A bomb is written as a variable declaration, and the variable's name becomes the name in the
  // record.
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 14).name, "x");
  EXPECT_EQ(run.fx.Record<NameRecord>(1, 14).name, "y");
}

// A link takes the name of the first placed event that the call spells, as
// the events are at that point of the source.
TEST(AttachObjectsTest, ALinkTakesTheNameOfTheFirstPlacedEventItCalls) {
  // EVENT_NAME stays in force across functions, so P0 and P1 both receive this name. The call has
  // to spell the blank as an underscore, since a C identifier cannot contain one.
  const std::string placed =
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 4\n#define EVENT_NAME \"Trap door\"\n";
  // The steps depend on their order. Both events are named "Trap door" when the first link is
  // compiled; P2 then replaces event 0 and names it "Other", so the second link has to pass over
  // it.
  Attached run(placed + "#define EVENT_NUMBER 0\nP0(){}\n#define EVENT_NUMBER 1\nP1(){}\n" +
               "Trap_door();\n" + At(12, "23") +
               "#define EVENT_TYPE 20\nEventAction(){ Trap_door(); }\n" + placed +
               "#define EVENT_NUMBER 0\n#define EVENT_NAME \"Other\"\nP2(){}\n" + At(13, "50") +
               "#define EVENT_TYPE 20\nEventAction(){ Trap_door(); }\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  EventList& events = run.fx.Map(0).placed;
  // Guards the two index accesses below, which do not check their range.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Other");
  EXPECT_EQ(events[1].name, "Trap door");
  // The first link found event 0, the second (after event 0 was renamed)
  // event 1; both keep the name with its blank.
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 12).name, "Trap door");
  EXPECT_EQ(run.fx.Record<NameRecord>(0, 13).name, "Trap door");
}

TEST(AttachObjectsTest, ACarryoverHeroOfA2xMapUnderCode13) {
  // Both functions use one object head. Type 15 sets the single encountered script, and -1 appends
  // Later to a timed list that starts empty.
  Attached run(At(8, "13", 1) + "#define EVENT_TYPE 15\nScriptBody(){ f_Win(3); }\n" +
               "#define EVENT_TYPE 9\n#define EVENT_NUMBER -1\nLater(){}\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const CarryoverHeroRecord& r = run.fx.Record<CarryoverHeroRecord>(1, 8);
  EXPECT_EQ(TreeText(r.events.encountered.root), "seq(win(3))");
  EXPECT_EQ(r.events.timed.at(0).name, "Later");
  // Map 0 has a carryover hero at the same position with the same code. His script has to stay
  // unset, as MAP_NUMBER chose map 1.
  EXPECT_EQ(run.fx.Record<CarryoverHeroRecord>(0, 8).events.encountered.root, nullptr);
}

// ---- custom functions and the include section -----------------------------------------

TEST(AttachCustomTest, CustomFunctionsBecomeEventsAtTheEndAndTheIncludeDeclaresTheTable) {
  // G, H and K have no EVENT_TYPE and count as custom functions; T is an ordinary triggerable
  // event between them. MAP_NUMBER changes twice so that the printed section has to switch maps
  // and back. EVENT_GOLD comes after all the functions, which shows that custom ones are turned
  // into events only when the source ends.
  Attached run(
      "#define MAP_NUMBER 0\nG(a,b){ f_Win(0); }\n"
      "#define EVENT_TYPE 2\n#define EVENT_NUMBER 0\nT(){}\n"
      "#undef EVENT_TYPE\n#define MAP_NUMBER 1\nH(){}\n#define MAP_NUMBER 0\nK(c){}\n"
      "#define EVENT_GOLD 12\n");
  ASSERT_EQ(run.c.summary.errors, 0) << run.c.err;
  const EventList& t0 = run.fx.Map(0).triggerable;
  // Two events come from the fixture, and T replaced the first of them. G and K are added behind
  // as entries 2 and 3, while H goes to map 1.
  ASSERT_EQ(t0.size(), 4u);
  EXPECT_EQ(t0[0].name, "T");
  EXPECT_EQ(t0[2].name, "G");
  EXPECT_EQ(TreeText(t0[2].root), "seq(win(0))");
  EXPECT_EQ(t0[2].kind, MAP_TRIGGERED);
  EXPECT_EQ(t0[2].id, kCreatedEventId);
  EXPECT_EQ(t0[2].resources[0], 12);  // the values in force at the end
  EXPECT_EQ(t0[3].name, "K");
  ASSERT_EQ(run.fx.Map(1).triggerable.size(), 1u);
  EXPECT_EQ(run.fx.Map(1).triggerable[0].name, "H");

  // The entries keep the order of the table, which is the order of the source: G, T, H, K. The
  // ordinary event T is among them, since triggerable events enter the table too.
  std::vector<CustomFunctionEntry> entries;
  for (const CustomFunctionInfo& f : run.attacher.CustomFunctions())
    entries.push_back({f.mapNumber, f.name, f.parameters});
  TextCapture include;
  WriteCustomFunctionSection(include, entries);
  // A MAP_NUMBER line is printed when the map differs from that of the entry before, so G and T
  // share one and K needs a new one. The parameters of G(a,b) come out in reverse order.
  EXPECT_EQ(include.str(),
            "\n/********** Custom Functions (in triggerable events) **********/\n"
            "\n#define MAP_NUMBER 0\nG(b,a);\nT();\n#define MAP_NUMBER 1\nH();"
            "\n#define MAP_NUMBER 0\nK(c);\n");
}

TEST(AttachCustomTest, FindObjectAtCountsTheArmyMarkerAsType) {
  // The attacher's hashed finder gives what the plain search gives, also
  // for the first of two objects in one place, and after the objects changed.
  Fixture fx;
  MapData& map = fx.Map(0);
  // The copy is an equal town at the same place but at the end of the list. Adding it may move the
  // objects in memory, so pointers to them are taken only afterwards.
  map.objects.push_back(map.objects[0]);  // a second town at 2, 7
  // One finder serves all the lookups, so whatever it remembers from earlier calls has to keep up
  // with the changes made to the map below.
  ObjectFinder finder;
  // Runs both searches and compares the pointers, so they have to agree on the very same object
  // and not just on an equal one.
  const auto find = [&](int32_t type, int32_t x, int32_t y, int32_t level) {
    MapObject* found = FindObjectAt(map, type, x, y, level);
    EXPECT_EQ(finder.Find(map, type, x, y, level), found) << type << " " << x << "," << y;
    return found;
  };
  EXPECT_EQ(find(9, 3, 7, 0), &fx.At(0, 2));
  EXPECT_EQ(find(0, 3, 7, 0), nullptr);   // the army's stored type is no match
  EXPECT_EQ(find(92, 2, 7, 1), nullptr);  // other level
  // Both towns match here, and the first in the list has to win.
  EXPECT_EQ(find(92, 2, 7, 0), &fx.At(0, 1));
  // A shown column is one more than the stored one, and INT32_MIN - 1 does not fit in 32 bits.
  // Both searches have to answer such a position with no object.
  EXPECT_EQ(find(92, INT32_MIN, 7, 0), nullptr);
  // Removing the first town shifts every object down by one place. The copy at the end is now the
  // only town at 2, 7, and an answer remembered from before would be wrong.
  map.objects.erase(map.objects.begin());
  EXPECT_EQ(find(92, 2, 7, 0), &map.objects.back());
}

}  // namespace
}  // namespace mw::fx

namespace mw::fx {
namespace {

// A refused control macro is located at the #define that set it, where it
// is to be mended. The functions of one object block share its position: a
// wrong one is reported once, with the type and the position looked for.
TEST(AttachMessagesTest, ControlMacroReportsPointAtTheirDefinition) {
  Attached number(
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 1\n#define EVENT_NUMBER   x\n\nF(){}\n");
  EXPECT_EQ(number.c.err, "test.c:3:9: error: EVENT_NUMBER macro is not a numeric expression\n");

  // TOWN (92) at 2,7 exists: at 3,7 there is none. Three functions of the
  // block, then a block of its own with the same mistake.
  const std::string block =
      "#define MAP_NUMBER 0\n#define POSITION_X 3\n#define POSITION_Y 7\n#define POSITION_L 0\n"
      "#define EVENT_OBJECT 92\n#define EVENT_NUMBER 0\n";
  Attached missing(block + "#define EVENT_TYPE 9\nA(){}\n#define EVENT_TYPE 8\nB(){}\n" +
                   "#define EVENT_TYPE 10\nC(){}\n" + block + "#define EVENT_TYPE 9\nD(){}\n");
  EXPECT_EQ(missing.c.err,
            "test.c:2:9: error: cannot find the object at position: no TOWN at 3,7,0\n"
            "test.c:14:9: error: cannot find the object at position: no TOWN at 3,7,0\n");
  // The failures of B and C are not counted either, so the summary agrees with the number of
  // reports printed.
  EXPECT_EQ(missing.c.summary.errors, 2);
  // The console and the dump file keep the fixed text.
  EXPECT_NE(missing.c.out.find("\ncannot find the object at position"), std::string::npos);
  EXPECT_EQ(missing.c.out.find("no TOWN"), std::string::npos);
}

}  // namespace
}  // namespace mw::fx
