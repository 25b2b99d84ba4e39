// Events in the source and in the dump: the block of every event type line
// by line, triggerable registration, the function header, the name writers'
// gaps, the skipping of empty scripts and events, the dump's property lines
// per type, and the script outline with its child rules and faults.
#include "source/event_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/console.h"
#include "fixture/builder.h"
#include "fixture/stops.h"
#include "script/command_table.h"
#include "script/script_io.h"

namespace mw {
namespace {

using fx::StopOf;

using fx::Script;
namespace sc = fx::sc;

// The tree of an encoded script, its root at `depth` (3 in an event body).
ScriptNode* ReadTree(const Script& script, int depth = 3) {
  ScriptNode* node = NewScriptNode();
  ReadIO io(script.Encoded());
  const int saved = ReadDepth;
  ReadDepth = depth;
  ReadScriptNode(*node, io);
  ReadDepth = saved;
  return node;
}

ScriptNode* Built(const char* name) {
  ScriptNode* n = NewScriptNode();
  n->name = name;
  n->code = FindCommandCode(name);
  return n;
}

// An event whose every field is set, so that each line shows which field it took.
EventRecord SampleEvent(int32_t kind) {
  EventRecord e(kind);
  e.id = 0x12345;
  e.name = "Gate Open";
  e.message = "Say \"hi\"";
  e.resources = {1, 2, 3, 4, 5, 6, -7};
  e.firstDay = 2;
  e.period = 7;
  e.whom = 0x3F;
  e.humanAI = 3;
  e.ownerTurn = 1;
  e.root = ReadTree(sc::Seq({sc::NoOp()}));
  return e;
}

class EventBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_);
    context_.source = &source_;
    context_.dump = &dump_;
    context_.currentMap = 2;
  }
  void TearDown() override { SetConsole(nullptr); }

  std::ostringstream console_;
  std::ostringstream source_;
  std::ostringstream dump_;
  OutputContext context_;
};

// The lines of SampleEvent's block.
const std::string kObject = "\n#define EVENT_OBJECT     TOWN";
const std::string kNumber = "\n#define EVENT_NUMBER     4";
const std::string kName = "\n#define EVENT_NAME       \"Gate_Open\"";
const std::string kWhom =
    "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
    "\n#define EVENT_HUMANAI    HUMAN + AI";
const std::string kOwnerTurn = "\n#define EVENT_OWNER_TURN YES";
const std::string kFirstDay = "\n#define EVENT_FIRST_DAY  2\n#define EVENT_PERIOD     7";
const std::string kResources =
    "\n#define EVENT_GOLD       1\n#define EVENT_WOOD       2\n#define EVENT_ORE        3"
    "\n#define EVENT_CRYSTAL    4\n#define EVENT_SULFUR     5\n#define EVENT_MERCURY    6"
    "\n#define EVENT_GEMS       -7";
const std::string kMessage = "\n#define EVENT_MESSAGE    \"Say \\\"hi\\\"\"";
const std::string kNamedBody =
    "\n/*********************************/\nGate_Open(){\n    f_NoOperation();\n}";
const std::string kUnnamedBody =
    "\n/*********************************/\nScriptBody(){\n    f_NoOperation();\n}";

std::string Type(const char* name) { return std::string("\n#define EVENT_TYPE       ") + name; }

TEST_F(EventBlocksTest, EveryTypeHasItsLinesInTheFixedOrder) {
  const std::string timed = "\n/*** Timed Object Event ***/";
  const std::string triggerable = "\n/*** Triggerable Object Event ***/";
  const std::string continuous = "\n/*** Continuous Object Event ***/";
  const std::string standard = "\n/*** Standard Object Event ***/";
  const struct {
    int32_t kind;
    std::string block;
    bool triggerable;
  } kCases[] = {
      {MAP_TIMED,
       Type("MAP_TIMED") + kNumber + kName + kWhom + kFirstDay + kResources + kMessage + kNamedBody,
       false},
      {MAP_TRIGGERED, Type("MAP_TRIGGERED") + kNumber + kName + kResources + kMessage + kNamedBody,
       true},
      {MAP_CONTINUOUS, Type("MAP_CONTINUOUS") + kNumber + kName + kNamedBody, false},
      {MAP_PLACED,
       Type("MAP_PLACED") + kNumber + kName + kWhom + kResources + kMessage + kNamedBody, false},
      {ARMY_TIMED,
       timed + Type("ARMY_TIMED") + kObject + kNumber + kName + kWhom + kFirstDay + kResources +
           kMessage + kNamedBody,
       false},
      {ARMY_TRIGGERED,
       triggerable + Type("ARMY_TRIGGERED") + kName + kWhom + kResources + kMessage + kNamedBody,
       true},
      {ARMY_CONTINUOUS,
       continuous + Type("ARMY_CONTINUOUS") + kName + kWhom + kOwnerTurn + kNamedBody, false},
      {OBJECT_TRIGGERED_EVENT,
       triggerable + Type("OBJECT_TRIGGERED_EVENT") + kName + kWhom + kResources + kMessage +
           kNamedBody,
       true},
      {OBJECT_TIMED_EVENT,
       timed + Type("OBJECT_TIMED_EVENT") + kObject + kNumber + kName + kWhom + kFirstDay +
           kResources + kMessage + kNamedBody,
       false},
      {OBJECT_CONTINUOUS_EVENT,
       continuous + Type("OBJECT_CONTINUOUS_EVENT") + kName + kWhom + kOwnerTurn + kNamedBody,
       false},
      {OBJECT_STD_ATTACKED_EVENT,
       standard + Type("OBJECT_STD_ATTACKED_EVENT") + kWhom + kResources + kMessage + kUnnamedBody,
       false},
      {OBJECT_STD_CAPTURED_EVENT,
       standard + Type("OBJECT_STD_CAPTURED_EVENT") + kWhom + kResources + kMessage + kUnnamedBody,
       false},
      {OBJECT_STD_VICTORIOUS_EVENT,
       standard + Type("OBJECT_STD_VICTORIOUS_EVENT") + kWhom + kResources + kMessage +
           kUnnamedBody,
       false},
      {OBJECT_STD_ENTERED_EVENT,
       standard + Type("OBJECT_STD_ENTERED_EVENT") + kWhom + kResources + kMessage + kUnnamedBody,
       false},
      {OBJECT_STD_ENCOUNTERED_EVENT,
       standard + Type("OBJECT_STD_ENCOUNTERED_EVENT") + kWhom + kResources + kMessage +
           kUnnamedBody,
       false},
      {OBJECT_STD_DEFEATED_EVENT,
       standard + Type("OBJECT_STD_DEFEATED_EVENT") + kWhom + kResources + kMessage + kUnnamedBody,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    source_.str("");
    context_.triggerables = TriggerableList();
    WriteEventSource(context_, SampleEvent(c.kind), 4, "TOWN");
    EXPECT_EQ(source_.str(), c.block);
    EXPECT_EQ(console_.str(), "");
    const auto& entries = context_.triggerables.Entries();
    if (c.triggerable) {
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].mapNumber, 2);
      EXPECT_EQ(entries[0].name, "Gate Open");
    } else {
      EXPECT_TRUE(entries.empty());
    }
  }
}

TEST_F(EventBlocksTest, ContinuousMapEventNumberedFour) {
  EventRecord e(MAP_CONTINUOUS);
  e.name = "Gate Open";
  e.root = ReadTree(sc::Seq({sc::Win(3)}));
  WriteEventSource(context_, e, 4, nullptr);
  EXPECT_EQ(source_.str(),
            "\n#define EVENT_TYPE       MAP_CONTINUOUS"
            "\n#define EVENT_NUMBER     4"
            "\n#define EVENT_NAME       \"Gate_Open\""
            "\n/*********************************/"
            "\nGate_Open(){"
            "\n    f_Win(P_RED);"
            "\n}");
}

TEST_F(EventBlocksTest, WhomAndOwnerTurnLines) {
  const struct {
    const char* what;
    uint8_t whom, humanAI, ownerTurn;
    std::string lines;
    std::string console;
  } kCases[] = {
      {"the default whom of created events", 0x3F, 3, 1,
       "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
       "\n#define EVENT_HUMANAI    HUMAN + AI\n#define EVENT_OWNER_TURN YES",
       ""},
      {"whom 0 leaves EVENT_WHOM without a value; human/AI 0 writes nothing", 0, 0, 0,
       "\n#define EVENT_WHOM       \n#define EVENT_HUMANAI    \n#define EVENT_OWNER_TURN NO",
       "\n *** Error *** Color bits is out of range (1...0x7F) : 00"},
      {"whom taken unsigned: 0x80 is out of range", 0x80, 2, 0xFF,
       "\n#define EVENT_WHOM       \n#define EVENT_HUMANAI    AI\n#define EVENT_OWNER_TURN YES",
       "\n *** Error *** Color bits is out of range (1...0x7F) : 80"},
      {"all seven colours", 0x7F, 1, 0,
       "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
       " + B_NO_ONE\n#define EVENT_HUMANAI    HUMAN\n#define EVENT_OWNER_TURN NO",
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    source_.str("");
    console_.str("");
    EventRecord e = SampleEvent(ARMY_CONTINUOUS);
    e.whom = c.whom;
    e.humanAI = c.humanAI;
    e.ownerTurn = c.ownerTurn;
    WriteEventSource(context_, e, 0, "ARMY");
    EXPECT_EQ(source_.str(), "\n/*** Continuous Object Event ***/" + Type("ARMY_CONTINUOUS") +
                                 kName + c.lines + kNamedBody);
    EXPECT_EQ(console_.str(), c.console);
  }
}

TEST_F(EventBlocksTest, EmptyScriptsAndEventsAreSkippedByTheirOwnOptions) {
  const struct {
    const char* what;
    bool skipScripts, skipEvents;
    bool blockWritten, eventSkipped;
  } kCases[] = {
      {"defaults: no block, event skipped", true, true, false, true},
      {"-p u: block with an empty body", false, true, true, true},
      {"-p e: still no block", true, false, false, false},
      {"-p u and e", false, false, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    source_.str("");
    context_.triggerables = TriggerableList();
    context_.skipEmptyScripts = c.skipScripts;
    context_.skipEmptyEvents = c.skipEvents;
    EventRecord e = SampleEvent(MAP_TRIGGERED);
    e.root = ReadTree(sc::Seq());
    EXPECT_EQ(IsSkippedEmptyEvent(context_, e), c.eventSkipped);
    WriteEventSource(context_, e, 1, nullptr);
    if (c.blockWritten) {
      EXPECT_EQ(source_.str(), Type("MAP_TRIGGERED") + "\n#define EVENT_NUMBER     1" + kName +
                                   kResources + kMessage +
                                   "\n/*********************************/\nGate_Open(){\n}");
      EXPECT_EQ(context_.triggerables.Entries().size(), 1u);
    } else {
      EXPECT_EQ(source_.str(), "");
      EXPECT_TRUE(context_.triggerables.Entries().empty());
    }
  }
  // Only an empty "seq" is an empty event.
  EventRecord withBody = SampleEvent(MAP_TRIGGERED);
  EXPECT_FALSE(IsSkippedEmptyEvent(context_, withBody));
  withBody.root = ReadTree(sc::Text("t"));
  EXPECT_FALSE(IsSkippedEmptyEvent(context_, withBody));
}

TEST_F(EventBlocksTest, UnknownTypesStopBeforeWriting) {
  for (int32_t kind : {0, 17, 18, 19, 20, 21, 22, -1}) {
    SCOPED_TRACE(kind);
    source_.str("");
    const Stop s = StopOf([&] { WriteEventSource(context_, SampleEvent(kind), 0, "X"); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, "\n*** Error *** Unknown Event Type");
    EXPECT_EQ(source_.str(), "");
  }
  // A skipped empty script is left out before its type is looked at.
  EventRecord empty = SampleEvent(PLACEDEVENT_ACTION);
  empty.root = ReadTree(sc::Seq());
  WriteEventSource(context_, empty, 0, "X");
  EXPECT_EQ(source_.str(), "");
}

// ---- Dump

const std::string kDumpName = "\n  Script Name : Gate Open";
const std::string kDumpId = ", ID : 00012345";
const std::string kDumpFirstDay = ", First Day : 2, Period : 7";
const std::string kDumpWhom = ", 2Whom : 3f, 2HAI : 03";
const std::string kDumpOwnerTurn = ", Only run during owner's turn";
const std::string kDumpResources = "\n  Resources: 1, 2, 3, 4, 5, 6, -7";
const std::string kDumpMessage = "\n  Message: Say \\\"hi\\\"";
const std::string kDumpOutline = "\n    Command : seq\n     Command : no_op";

TEST_F(EventBlocksTest, DumpWritesThePropertiesOfEachType) {
  const std::string standard =
      "\n  Name is not available" + kDumpId + kDumpWhom + kDumpResources + kDumpMessage;
  const struct {
    int32_t kind;
    uint8_t ownerTurn;
    std::string dump;
  } kCases[] = {
      {MAP_TIMED, 1,
       kDumpName + kDumpId + kDumpFirstDay + kDumpWhom + kDumpResources + kDumpMessage},
      {ARMY_TIMED, 1,
       kDumpName + kDumpId + kDumpFirstDay + kDumpWhom + kDumpResources + kDumpMessage},
      {MAP_TRIGGERED, 1, kDumpName + kDumpId + kDumpResources + kDumpMessage},
      {MAP_CONTINUOUS, 1, kDumpName + kDumpId},
      {MAP_PLACED, 1, kDumpName + kDumpId + kDumpWhom + kDumpResources + kDumpMessage},
      {ARMY_TRIGGERED, 1, kDumpName + kDumpId + kDumpWhom + kDumpResources + kDumpMessage},
      {ARMY_CONTINUOUS, 1, kDumpName + kDumpId + kDumpWhom + kDumpOwnerTurn},
      {ARMY_CONTINUOUS, 0, kDumpName + kDumpId + kDumpWhom},
      {OBJECT_STD_ATTACKED_EVENT, 1, standard},
      {OBJECT_STD_CAPTURED_EVENT, 1, standard},
      {OBJECT_STD_VICTORIOUS_EVENT, 1, standard},
      {OBJECT_STD_ENTERED_EVENT, 1, standard},
      {OBJECT_STD_ENCOUNTERED_EVENT, 1, standard},
      {OBJECT_STD_DEFEATED_EVENT, 1, standard},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    dump_.str("");
    EventRecord e = SampleEvent(c.kind);
    e.ownerTurn = c.ownerTurn;
    DumpEvent(context_, e);
    EXPECT_EQ(dump_.str(), c.dump + kDumpOutline);
  }
}

TEST_F(EventBlocksTest, DumpFormatsIdAndBytesInHex) {
  EventRecord e = SampleEvent(MAP_PLACED);
  e.id = 0xFEDCBA98;
  e.whom = 0x05;
  e.humanAI = 0xA0;
  DumpEvent(context_, e);
  EXPECT_EQ(dump_.str(), kDumpName + ", ID : fedcba98, 2Whom : 05, 2HAI : a0" + kDumpResources +
                             kDumpMessage + kDumpOutline);
}

TEST_F(EventBlocksTest, DumpStops) {
  const struct {
    const char* what;
    EventRecord event;
    int status;
    std::string message;
  } kCases[] = {
      {"object events have no dump form", SampleEvent(OBJECT_TIMED_EVENT), 1,
       "\n*** Error *** Unknown Event Type"},
      {"nor the bare scripts", SampleEvent(OBJECT_STD_TRIGGERED_SCRIPT), 1,
       "\n*** Error *** Unknown Event Type"},
      {"no script",
       [] {
         EventRecord e = SampleEvent(MAP_CONTINUOUS);
         e.root = nullptr;
         return e;
       }(),
       1, "\n*** Error *** Empty Script Body"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Stop s = StopOf([&] { DumpEvent(context_, c.event); });
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.message, c.message);
  }
}

std::string Outline(const ScriptNode& node) {
  std::ostringstream dump;
  DumpScriptNode(dump, node);
  return dump.str();
}

TEST(DumpScriptNode, OneLinePerCommandIndentedByDepth) {
  const std::array<fx::CombatSlot, 7> kArmy{};
  const struct {
    const char* what;
    Script script;
    int depth;
    std::string outline;
  } kCases[] = {
      {"an event's root is at depth 3", sc::Seq(), 3, "\n    Command : seq"},
      {"if: condition, then, else; set_num: its value; operators: left, right",
       sc::If(sc::IsHuman(1), sc::Seq({sc::SetNum("n", sc::Op("+", sc::Var("n"), sc::Lit(1)))}),
              sc::Seq()),
       0,
       "\n Command : if\n  Command : is_human\n  Command : seq\n   Command : set_num"
       "\n    Command : +\n     Command : var\n     Command : lit\n  Command : seq"},
      {"ask: yes, then no; set_bool and not",
       sc::Ask("q?", sc::Seq({sc::SetBool("b", sc::Not(sc::True()))}), sc::Seq({sc::NoOp()})), 1,
       "\n  Command : ask\n   Command : seq\n    Command : set_bool\n     Command : not"
       "\n      Command : true\n   Command : seq\n    Command : no_op"},
      {"text: its children in order", sc::Text("hi", {sc::NoOp(), sc::Win(3)}), 0,
       "\n Command : text\n  Command : no_op\n  Command : win"},
      {"combat: its branches are not outlined",
       sc::Combat(0, kArmy, sc::Seq({sc::Win(3)}), sc::Seq({sc::Lose(3)})), 2,
       "\n   Command : combat"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Outline(*ReadTree(c.script, c.depth)), c.outline);
  }
}

TEST(DumpScriptNode, BuiltTreesAndMissingChildren) {
  // A chained sequence outlines like an array one.
  ScriptNode* seq = Built("seq");
  seq->childrenInList = true;
  seq->count = 2;
  seq->chain = Built("no_op");
  seq->chain->next = Built("rem_this");
  EXPECT_EQ(Outline(*seq), "\n Command : seq\n Command : no_op\n Command : rem_this");

  // An ask without its branches shows only itself.
  EXPECT_EQ(Outline(*Built("ask")), "\n Command : ask");
  // The name goes through the literal form.
  EXPECT_EQ(Outline(*Built("a\"b")), "\n Command : a\\\"b");

  const struct {
    const char* what;
    std::function<ScriptNode*()> make;
    int status;
    std::string message;
  } kCases[] = {
      {"seq whose array is missing",
       [] {
         ScriptNode* n = Built("seq");
         n->count = 2;
         return n;
       },
       1, "\n***Error*** Null pointer."},
      {"seq whose chain ends early",
       [] {
         ScriptNode* n = Built("seq");
         n->childrenInList = true;
         n->count = 2;
         n->chain = Built("no_op");
         return n;
       },
       -1, "\n *** Error *** Null Pointer."},
      {"if without its else-branch",
       [] {
         ScriptNode* n = Built("if");
         n->children = {Built("true"), Built("no_op")};
         return n;
       },
       1, "\n***Error*** Null pointer."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptNode* node = c.make();
    const Stop s = StopOf([&] { Outline(*node); });
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.message, c.message);
  }
}

}  // namespace
}  // namespace mw
