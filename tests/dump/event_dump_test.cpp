// Events in the dump: the property lines per type and the script outline
// with its child rules and faults.
#include "dump/event_dump.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/builder.h"
#include "fixture/event_samples.h"
#include "fixture/small_stack.h"
#include "fixture/stops.h"
#include "fixture/text_capture.h"

namespace mw {
namespace {

using fx::Built;
using fx::ReadTree;
using fx::SampleEvent;
using fx::Script;
using fx::StopOf;
namespace sc = fx::sc;
using EventBlocksTest = fx::EventBlocksTest;

// These constants are the pieces of one sample event's dump, cut where the event types differ. A
// piece carries its own leading newline or comma, so an expected text is formed by joining the
// pieces a type writes, in the order it writes them, and leaving out the rest.
const std::string kDumpName = "\n  Script Name : Gate Open";
const std::string kDumpId = ", ID : 00012345";
const std::string kDumpFirstDay = ", First Day : 2, Period : 7";
const std::string kDumpWhom = ", 2Whom : 3f, 2HAI : 03";
const std::string kDumpOwnerTurn = ", Only run during owner's turn";
const std::string kDumpResources = "\n  Resources: 1, 2, 3, 4, 5, 6, -7";
// As C++ source this reads `Say \\\"hi\\\"`; the text itself is `Say \"hi\"`, so the dump must put
// a backslash before a quote inside a message.
const std::string kDumpMessage = "\n  Message: Say \\\"hi\\\"";
// Four spaces before "seq" and five before "no_op": an event's root has depth 3, and a line is
// indented by its depth plus one.
const std::string kDumpOutline = "\n    Command : seq\n     Command : no_op";

TEST_F(EventBlocksTest, DumpWritesThePropertiesOfEachType) {
  // The standard object events share one text: a fixed sentence stands in place of the name line,
  // and the ID follows it directly.
  const std::string standard =
      "\n  Name is not available" + kDumpId + kDumpWhom + kDumpResources + kDumpMessage;
  // Nearly all rows set ownerTurn to 1, so the table also proves that the flag stays out of the
  // dump for the types that do not show it. ARMY_CONTINUOUS comes twice, with 1 and with 0,
  // because there the flag decides whether the owner's-turn text appears.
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
    // The capture is shared by all rows and would otherwise still hold the previous row's dump.
    dump_.str("");
    EventRecord e = SampleEvent(c.kind);
    e.ownerTurn = c.ownerTurn;
    DumpEvent(context_, e);
    EXPECT_EQ(dump_.str(), c.dump + kDumpOutline);
  }
}

// The values show the padding and the sign: 0x05 must come out as "05" with its leading zero,
// while 0xFEDCBA98 and 0xA0 have their top bit set and must still print as plain lower-case
// digits, without a minus or extra f's.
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
         // The lambda is called on the spot, so the row stores a finished event. Its type does
         // have a dump form, which leaves the missing root as the reason for the stop.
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

// DumpScriptNode gets no depth from its caller; the indentation comes from the node itself, as
// ReadTree or Built set it.
std::string Outline(const ScriptNode& node) {
  fx::TextCapture dump;
  DumpScriptNode(dump, node);
  return dump.str();
}

// The scripts go through the reader, which gives the root the depth of the case and children one
// more. With depth 0 the root has one leading space and its children two; with depth 2 the root
// has three.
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

// These trees are put together by hand, which allows shapes the cases above do not have. The built
// nodes all sit at the same depth, so the chained children below line up with their parent instead
// of being indented under it.
TEST(DumpScriptNode, BuiltTreesAndMissingChildren) {
  // A chained sequence outlines like an array one.
  ScriptNode* seq = Built("seq");
  // This flag makes the outline follow the chain; with a count of 2 and no flag it would look for
  // the child array and stop, as the first case of the table below does.
  seq->childrenInList = true;
  seq->count = 2;
  seq->SetChain(mw::ScriptArena(), Built("no_op"));
  seq->Chain()->SetNext(mw::ScriptArena(), Built("rem_this"));
  EXPECT_EQ(Outline(*seq), "\n Command : seq\n Command : no_op\n Command : rem_this");

  // An ask without its branches shows only itself.
  EXPECT_EQ(Outline(*Built("ask")), "\n Command : ask");
  // The name goes through the literal form.
  EXPECT_EQ(Outline(*Built("a\"b")), "\n Command : a\\\"b");

  // The two ways of storing children fail differently: a missing array entry stops with status 1,
  // a chain that runs out with status -1 and a message of other spacing and capitals. The texts
  // must stay distinct.
  const struct {
    const char* what;
    std::function<ScriptNode*()> make;
    int status;
    std::string message;
  } kCases[] = {
      {"seq whose array is missing",
       [] {
         ScriptNode* n = Built("seq");
         // The count promises two children, but no array has been assigned.
         n->count = 2;
         return n;
       },
       1, "\n***Error*** Null pointer."},
      {"seq whose chain ends early",
       [] {
         ScriptNode* n = Built("seq");
         n->childrenInList = true;
         n->count = 2;
         // One link for a count of 2: the first child is found, and the step to the second meets
         // the end of the chain.
         n->SetChain(mw::ScriptArena(), Built("no_op"));
         return n;
       },
       -1, "\n *** Error *** Null Pointer."},
      {"if without its else-branch",
       [] {
         ScriptNode* n = Built("if");
         // The array holds the condition and the then-branch; the else-branch would be the third
         // entry.
         n->children.Assign(mw::ScriptArena(), {Built("true"), Built("no_op")});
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
    // A dump that is off stops the same, also where the node lies deeper
    // (under an operator, whose children are outlined).
    ScriptNode* wrapped = Built("not");
    // The faulty node is the second child, so the walk has to get past "true" before it meets the
    // fault.
    wrapped->children.Assign(mw::ScriptArena(), {Built("true"), node});
    for (const ScriptNode* root : {node, wrapped}) {
      // A default TextOut has no target. The checks must therefore not depend on whether there is
      // anything to write.
      TextOut off;
      const Stop quiet = StopOf([&] { DumpScriptNode(off, *root); });
      EXPECT_EQ(quiet.status, c.status);
      EXPECT_EQ(quiet.message, c.message);
    }
  }
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// The outline of the deepest script the reader accepts fits a 1 MB stack.
TEST(DumpScriptNode, TheDeepestScriptFitsASmallStack) {
  // "true" is the first level and the loop adds one "not" for each further level, so the nesting
  // equals the limit exactly: a limit of 5 would give four "not" around one "true".
  fx::Script script = fx::sc::True();
  for (int i = 1; i < kMaxScriptNesting; ++i) script = fx::sc::Not(script);
  // Reading happens on the normal stack, so that the small one has to hold the outline's recursion
  // alone.
  const ScriptNode* root = fx::ReadTree(script, 0);
  fx::TextCapture dump;
  fx::RunOnStack(fx::kOneMegabyte, [&] { DumpScriptNode(dump, *root); });
  const std::string text = dump.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kMaxScriptNesting);
  // The innermost command has depth kMaxScriptNesting - 1 and so as many leading spaces as the
  // limit: all but one come from the string built here, the last from the literal.
  EXPECT_TRUE(text.ends_with(std::string(kMaxScriptNesting - 1, ' ') + " Command : true"));
}

}  // namespace
}  // namespace mw
