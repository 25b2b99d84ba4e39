// Events in the source: the block of every event type line by line,
// triggerable registration, the function header, the name writers' gaps and
// the skipping of empty scripts and events.
#include "source/event_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/builder.h"
#include "fixture/event_samples.h"
#include "fixture/stops.h"

namespace mw {
namespace {

using fx::Built;
using fx::ReadTree;
using fx::SampleEvent;
using fx::Script;
using fx::StopOf;
namespace sc = fx::sc;
using EventBlocksTest = fx::EventBlocksTest;

// The lines of SampleEvent's block.
const std::string kObject = "\n#define EVENT_OBJECT     TOWN";
// The 4 is the event number the test passes to WriteEventSource, not a field of the sample event.
const std::string kNumber = "\n#define EVENT_NUMBER     4";
// The event is called "Gate Open". The gap becomes an underscore because the same text also serves
// as the function name in the body.
const std::string kName = "\n#define EVENT_NAME       \"Gate_Open\"";
// Six colours without B_NO_ONE, which is what a whom of 0x3F gives: bits 0 to 5 set, bit 6 clear.
const std::string kWhom =
    "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
    "\n#define EVENT_HUMANAI    HUMAN + AI";
const std::string kOwnerTurn = "\n#define EVENT_OWNER_TURN YES";
const std::string kFirstDay = "\n#define EVENT_FIRST_DAY  2\n#define EVENT_PERIOD     7";
// The negative gems value shows that amounts are written signed.
const std::string kResources =
    "\n#define EVENT_GOLD       1\n#define EVENT_WOOD       2\n#define EVENT_ORE        3"
    "\n#define EVENT_CRYSTAL    4\n#define EVENT_SULFUR     5\n#define EVENT_MERCURY    6"
    "\n#define EVENT_GEMS       -7";
// In the written file this reads "Say \"hi\"": quotes inside a message are escaped, so that the
// define stays one string literal.
const std::string kMessage = "\n#define EVENT_MESSAGE    \"Say \\\"hi\\\"\"";
const std::string kNamedBody =
    "\n/*********************************/\nGate_Open(){\n    f_NoOperation();\n}";
// Standard object events have no EVENT_NAME line, and their function gets this fixed name instead
// of one made from the event.
const std::string kUnnamedBody =
    "\n/*********************************/\nScriptBody(){\n    f_NoOperation();\n}";

// Like the constants above, the line starts with its newline and ends without one, so pieces can
// be joined in any order without blank lines between them.
std::string Type(const char* name) { return std::string("\n#define EVENT_TYPE       ") + name; }

// Each expected block is joined from the pieces above, which pins both the choice of lines and
// their order. EVENT_OBJECT appears just for the two timed object types, and EVENT_NUMBER for
// those two and the map events. The other army and object types drop both, although every row
// passes the same number 4 and the same object name "TOWN".
TEST_F(EventBlocksTest, EveryTypeHasItsLinesInTheFixedOrder) {
  const std::string timed = "\n/*** Timed Object Event ***/";
  const std::string triggerable = "\n/*** Triggerable Object Event ***/";
  const std::string continuous = "\n/*** Continuous Object Event ***/";
  const std::string standard = "\n/*** Standard Object Event ***/";
  const struct {
    int32_t kind;
    std::string block;
    // Whether writing the block must also add one entry to the list of triggerables.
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
    // The stream and the triggerable list live in the fixture and grow with each write, so both
    // are reset for every row. Otherwise the second row would be compared with two blocks, and the
    // entry count would include earlier rows.
    source_.str("");
    context_.triggerables = TriggerableList();
    WriteEventSource(context_, SampleEvent(c.kind), 4, "TOWN");
    EXPECT_EQ(source_.str(), c.block);
    // A valid event must leave the console silent, because the name writers report out-of-range
    // values there.
    EXPECT_EQ(console_.str(), "");
    const auto& entries = context_.triggerables.Entries();
    if (c.triggerable) {
      ASSERT_EQ(entries.size(), 1u);
      // The map number comes from the fixture's context. It differs from the event number 4 passed
      // above, so mixing up the two would show.
      EXPECT_EQ(entries[0].mapNumber, 2);
      // The list keeps the name with its space, while the source block has Gate_Open.
      EXPECT_EQ(entries[0].name, "Gate Open");
    } else {
      EXPECT_TRUE(entries.empty());
    }
  }
}

// Spells out one whole block as literal text, without the shared pieces, so a mistake in those
// cannot hide. The object name is null, which a map event allows since it has no EVENT_OBJECT
// line. The argument 3 of the win command comes out as P_RED, because the player names begin with
// three relative ones (0 to 2).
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
    // Unsigned bytes, so 0x80 is written as 128 and not as -128. For ownerTurn both 1 and 0xFF
    // give YES, so any nonzero value in these rows counts as set.
    uint8_t whom, humanAI, ownerTurn;
    std::string lines;
    // The message shows the colour bits as two hex digits while the source line has them in
    // decimal: 0x80 is "80" here and 128 there. A humanAI of 0 is also written as a number, but
    // without a message.
    std::string console;
  } kCases[] = {
      {"the default whom of created events", 0x3F, 3, 1,
       "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
       "\n#define EVENT_HUMANAI    HUMAN + AI\n#define EVENT_OWNER_TURN YES",
       ""},
      // values without a name are written as numbers, so that they compile back
      {"whom 0 and human/AI 0 as numbers", 0, 0, 0,
       "\n#define EVENT_WHOM       0\n#define EVENT_HUMANAI    0\n#define EVENT_OWNER_TURN NO",
       "\n *** Error *** Color bits is out of range (1...0x7F) : 00"},
      {"whom taken unsigned: 0x80 is out of range", 0x80, 2, 0xFF,
       "\n#define EVENT_WHOM       128\n#define EVENT_HUMANAI    AI\n#define EVENT_OWNER_TURN YES",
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
    // This type is used because its block holds the whom, human/AI and owner-turn lines next to
    // each other, with no resources or message between them and the body.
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

// The two options work independently. skipEmptyScripts alone decides whether WriteEventSource
// writes the block, and skipEmptyEvents alone decides what IsSkippedEmptyEvent answers. In the
// second row the answer is "skipped" and yet the block is written, so code that wants to drop the
// event must ask IsSkippedEmptyEvent itself.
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
    // A triggerable type is chosen so that the rows also show whether the event was registered.
    EventRecord e = SampleEvent(MAP_TRIGGERED);
    e.root = ReadTree(sc::Seq());
    EXPECT_EQ(IsSkippedEmptyEvent(context_, e), c.eventSkipped);
    WriteEventSource(context_, e, 1, nullptr);
    if (c.blockWritten) {
      EXPECT_EQ(source_.str(), Type("MAP_TRIGGERED") + "\n#define EVENT_NUMBER     1" + kName +
                                   kResources + kMessage +
                                   "\n/*********************************/\nGate_Open(){\n}");
      // Registration goes with the block: an event whose block is written is listed, and one left
      // out must not be, or the list would name a function that the source does not contain.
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
  // Types 1 to 16 have a block in the table of the first test. The values here are the neighbours
  // on both sides of that range, including 17 to 21, which do have names in the include file but
  // no block as an event.
  for (int32_t kind : {0, 17, 18, 19, 20, 21, 22, -1}) {
    SCOPED_TRACE(kind);
    source_.str("");
    // The stop is caught and returned as a value, so the loop can go on to the next type and look
    // at the status and message.
    const Stop s = StopOf([&] { WriteEventSource(context_, SampleEvent(kind), 0, "X"); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, "\n*** Error *** Unknown Event Type");
    // The type is checked before the first character goes out, so a stop leaves no half-written
    // block behind.
    EXPECT_EQ(source_.str(), "");
  }
  // A skipped empty script is left out before its type is looked at.
  EventRecord empty = SampleEvent(PLACEDEVENT_ACTION);
  empty.root = ReadTree(sc::Seq());
  // The same type with a body would stop the program. This relies on skipEmptyScripts being on, as
  // it is by default in the fixture.
  WriteEventSource(context_, empty, 0, "X");
  EXPECT_EQ(source_.str(), "");
}

}  // namespace
}  // namespace mw
