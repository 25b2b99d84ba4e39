// Events in the source file.
//
// Which lines an event's block gets depends only on its type, so the block is
// driven by a table indexed by the type: its comment line, its #define lines
// and whether other scripts may call it by name. The lines themselves are
// always written in one fixed order, which is the order the compiler expects
// when it reads a block back to find the event the function belongs to. A type
// without a row is not an event that can carry a block, and stops the run.
#include "source/event_blocks.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/console.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/names.h"
#include "source/script_source.h"

namespace mw {
namespace {

[[noreturn]] void UnknownEventType() { StopRun(1, "\n*** Error *** Unknown Event Type"); }

// ---- Source blocks ------------------------------------------------------------

// The #define lines of a block, as bits; they are written in this order.
enum BlockLine : unsigned {
  kObjectLine = 1u << 0,
  kNumberLine = 1u << 1,
  kNameLine = 1u << 2,
  kWhomLine = 1u << 3,  // with the human/AI line
  kOwnerTurnLine = 1u << 4,
  kFirstDayLine = 1u << 5,  // with the period line
  kResourcesLine = 1u << 6,
  kMessageLine = 1u << 7,
};

struct BlockForm {
  bool known;
  const char* comment;  // written before the EVENT_TYPE line, or nullptr
  unsigned lines;
  bool triggerable;  // other scripts call it by name: its prototype goes into the include file
};

constexpr char kTimedComment[] = "\n/*** Timed Object Event ***/";
constexpr char kTriggerableComment[] = "\n/*** Triggerable Object Event ***/";
constexpr char kContinuousComment[] = "\n/*** Continuous Object Event ***/";
constexpr char kStandardComment[] = "\n/*** Standard Object Event ***/";

constexpr unsigned kTimedLines = kObjectLine | kNumberLine | kNameLine | kWhomLine | kFirstDayLine |
                                 kResourcesLine | kMessageLine;
constexpr unsigned kTriggerableLines = kNameLine | kWhomLine | kResourcesLine | kMessageLine;
constexpr unsigned kContinuousLines = kNameLine | kWhomLine | kOwnerTurnLine;
constexpr unsigned kStandardLines = kWhomLine | kResourcesLine | kMessageLine;

// clang-format off
constexpr BlockForm kBlockForms[] = {
  // known  comment              lines                                                                   triggerable
  { false, nullptr,              0,                                                                      false },  //  0
  { true,  nullptr,              kNumberLine | kNameLine | kWhomLine | kFirstDayLine | kResourcesLine | kMessageLine, false },  //  1 MAP_TIMED
  { true,  nullptr,              kNumberLine | kNameLine | kResourcesLine | kMessageLine,                true  },  //  2 MAP_TRIGGERED
  { true,  nullptr,              kNumberLine | kNameLine,                                                false },  //  3 MAP_CONTINUOUS
  { true,  nullptr,              kNumberLine | kNameLine | kWhomLine | kResourcesLine | kMessageLine,    false },  //  4 MAP_PLACED
  { true,  kTimedComment,        kTimedLines,                                                            false },  //  5 ARMY_TIMED
  { true,  kTriggerableComment,  kTriggerableLines,                                                      true  },  //  6 ARMY_TRIGGERED
  { true,  kContinuousComment,   kContinuousLines,                                                       false },  //  7 ARMY_CONTINUOUS
  { true,  kTriggerableComment,  kTriggerableLines,                                                      true  },  //  8 OBJECT_TRIGGERED_EVENT
  { true,  kTimedComment,        kTimedLines,                                                            false },  //  9 OBJECT_TIMED_EVENT
  { true,  kContinuousComment,   kContinuousLines,                                                       false },  // 10 OBJECT_CONTINUOUS_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 11 OBJECT_STD_ATTACKED_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 12 OBJECT_STD_CAPTURED_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 13 OBJECT_STD_VICTORIOUS_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 14 OBJECT_STD_ENTERED_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 15 OBJECT_STD_ENCOUNTERED_EVENT
  { true,  kStandardComment,     kStandardLines,                                                         false },  // 16 OBJECT_STD_DEFEATED_EVENT
};
// clang-format on
static_assert(std::size(kBlockForms) == OBJECT_STD_DEFEATED_EVENT + 1);

// The resource lines, in the order of EventRecord::resources.
constexpr std::string_view kResourceDefines[] = {
    "\n#define EVENT_GOLD       ", "\n#define EVENT_WOOD       ", "\n#define EVENT_ORE        ",
    "\n#define EVENT_CRYSTAL    ", "\n#define EVENT_SULFUR     ", "\n#define EVENT_MERCURY    ",
    "\n#define EVENT_GEMS       ",
};
static_assert(std::size(kResourceDefines) == std::tuple_size_v<decltype(EventRecord::resources)>);

const BlockForm& BlockFormOf(int32_t kind) {
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kBlockForms)) ||
      !kBlockForms[kind].known) {
    UnknownEventType();
  }
  return kBlockForms[kind];
}

void WriteBlockLines(TextOut& out, const EventRecord& event, unsigned lines, int eventNumber,
                     const char* objectName) {
  if (lines & kObjectLine) {
    out << "\n#define EVENT_OBJECT     ";
    if (objectName != nullptr) out << objectName;
  }
  if (lines & kNumberLine) {
    out << "\n#define EVENT_NUMBER     ";
    out.Decimal(eventNumber);
  }
  if (lines & kNameLine) {
    out << "\n#define EVENT_NAME       \"";
    WriteLStringIdentifier(event.name, out);
    out << '"';
  }
  if (lines & kWhomLine) {
    out << "\n#define EVENT_WHOM       ";
    WriteColorName(out, event.whom, kColorBits, kUnnamedNumber);
    out << "\n#define EVENT_HUMANAI    ";
    WriteHumanAIName(out, event.humanAI, kUnnamedNumber);
  }
  if (lines & kOwnerTurnLine) {
    out << (event.ownerTurn != 0 ? "\n#define EVENT_OWNER_TURN YES"
                                 : "\n#define EVENT_OWNER_TURN NO");
  }
  if (lines & kFirstDayLine) {
    out << "\n#define EVENT_FIRST_DAY  ";
    out.Decimal(event.firstDay);
    out << "\n#define EVENT_PERIOD     ";
    out.Decimal(event.period);
  }
  if (lines & kResourcesLine) {
    for (size_t r = 0; r < event.resources.size(); ++r) {
      out << kResourceDefines[r];
      out.Decimal(event.resources[r]);
    }
  }
  if (lines & kMessageLine) {
    out << "\n#define EVENT_MESSAGE    \"";
    WriteLStringLiteral(event.message, out);
    out << '"';
  }
}

}  // namespace

void WriteEventSource(OutputContext& context, const EventRecord& event, int eventNumber,
                      const char* objectName) {
  if (IsSkippedEmptyScript(context, event.root)) return;
  TextOut& out = *context.source;

  const BlockForm& form = BlockFormOf(event.kind);
  if (form.comment != nullptr) out << form.comment;
  if (form.triggerable) context.triggerables.AddTriggerable(event.name.str(), context.currentMap);

  out << "\n#define EVENT_TYPE       " << EventKindName(event.kind);
  WriteBlockLines(out, event, form.lines, eventNumber, objectName);
  out << "\n/*********************************/";

  // Events with a name are called by it; the others are found through their
  // object and type alone.
  if (form.lines & kNameLine) {
    out << '\n';
    WriteLStringIdentifier(event.name, out);
    out << "(){";
  } else {
    out << "\nScriptBody(){";
  }
  WriteScriptSource(context, event.root);
  out << "\n}";
}

bool IsSkippedEmptyEvent(const OutputContext& context, const EventRecord& event) {
  return context.skipEmptyEvents && event.root != nullptr && event.root->code == kCodeSeq &&
         event.root->count == 0;
}

}  // namespace mw
