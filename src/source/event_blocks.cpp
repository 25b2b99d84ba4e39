// Events in the source file and in the dump file.
//
// Which lines an event gets depends only on its type, so both outputs are
// driven by a table indexed by the type: the source block's comment line, its
// #define lines and whether other scripts may call it by name; the dump's
// property fields. The lines themselves are always written in one fixed order,
// which is the order the compiler expects when it reads a block back to find
// the event the function belongs to. A type without a row is not an event that
// can carry a block, and stops the run.
//
// The dump outline is one line per command, indented by the depth the
// command was read at, so the tree's shape shows without brackets.
#include "source/event_blocks.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <ostream>

#include "driver/console.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/names.h"
#include "source/script_source.h"

namespace mw {
namespace {

void WriteDecimal(std::ostream& out, int32_t value) {
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.write(buf, end - buf);
}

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
constexpr const char* kResourceDefines[] = {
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

void WriteBlockLines(std::ostream& out, const EventRecord& event, unsigned lines, int eventNumber,
                     const char* objectName) {
  if (lines & kObjectLine) {
    out << "\n#define EVENT_OBJECT     ";
    if (objectName != nullptr) out << objectName;
  }
  if (lines & kNumberLine) {
    out << "\n#define EVENT_NUMBER     ";
    WriteDecimal(out, eventNumber);
  }
  if (lines & kNameLine) {
    out << "\n#define EVENT_NAME       \"";
    WriteLStringIdentifier(event.name, &out);
    out << '"';
  }
  if (lines & kWhomLine) {
    out << "\n#define EVENT_WHOM       ";
    WriteColorName(out, event.whom, kColorBits);
    out << "\n#define EVENT_HUMANAI    ";
    WriteHumanAIName(out, event.humanAI);
  }
  if (lines & kOwnerTurnLine) {
    out << (event.ownerTurn != 0 ? "\n#define EVENT_OWNER_TURN YES"
                                 : "\n#define EVENT_OWNER_TURN NO");
  }
  if (lines & kFirstDayLine) {
    out << "\n#define EVENT_FIRST_DAY  ";
    WriteDecimal(out, event.firstDay);
    out << "\n#define EVENT_PERIOD     ";
    WriteDecimal(out, event.period);
  }
  if (lines & kResourcesLine) {
    for (size_t r = 0; r < event.resources.size(); ++r) {
      out << kResourceDefines[r];
      WriteDecimal(out, event.resources[r]);
    }
  }
  if (lines & kMessageLine) {
    out << "\n#define EVENT_MESSAGE    \"";
    WriteLStringLiteral(event.message, &out);
    out << '"';
  }
}

// ---- Dump properties ------------------------------------------------------------

enum DumpField : unsigned {
  kScriptName = 1u << 0,  // the name; without it "Name is not available"
  kFirstDayPeriod = 1u << 1,
  kWhomHAI = 1u << 2,
  kOwnerTurnNote = 1u << 3,
  kResources = 1u << 4,
  kMessage = 1u << 5,
};

constexpr unsigned kNoDumpForm = ~0u;
constexpr unsigned kStandardDump = kWhomHAI | kResources | kMessage;

// clang-format off
constexpr unsigned kDumpForms[] = {
  kNoDumpForm,                                                          //  0
  kScriptName | kFirstDayPeriod | kWhomHAI | kResources | kMessage,     //  1 MAP_TIMED
  kScriptName | kResources | kMessage,                                  //  2 MAP_TRIGGERED
  kScriptName,                                                          //  3 MAP_CONTINUOUS
  kScriptName | kWhomHAI | kResources | kMessage,                       //  4 MAP_PLACED
  kScriptName | kFirstDayPeriod | kWhomHAI | kResources | kMessage,     //  5 ARMY_TIMED
  kScriptName | kWhomHAI | kResources | kMessage,                       //  6 ARMY_TRIGGERED
  kScriptName | kWhomHAI | kOwnerTurnNote,                              //  7 ARMY_CONTINUOUS
  kNoDumpForm,                                                          //  8
  kNoDumpForm,                                                          //  9
  kNoDumpForm,                                                          // 10
  kStandardDump, kStandardDump, kStandardDump,                          // 11..13
  kStandardDump, kStandardDump, kStandardDump,                          // 14..16
};
// clang-format on
static_assert(std::size(kDumpForms) == OBJECT_STD_DEFEATED_EVENT + 1);

unsigned DumpFormOf(int32_t kind) {
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kDumpForms)) ||
      kDumpForms[kind] == kNoDumpForm) {
    UnknownEventType();
  }
  return kDumpForms[kind];
}

void DumpProperties(std::ostream& dump, const EventRecord& event, unsigned fields) {
  if (fields & kScriptName) {
    dump << "\n  Script Name : ";
    WriteLStringLiteral(event.name, &dump);
  } else {
    dump << "\n  Name is not available";
  }
  dump << Format(", ID : %08x", event.id);
  if (fields & kFirstDayPeriod) {
    dump << Format(", First Day : %i, Period : %i", event.firstDay, event.period);
  }
  if (fields & kWhomHAI) {
    dump << Format(", 2Whom : %02x, 2HAI : %02x", event.whom, event.humanAI);
  }
  if ((fields & kOwnerTurnNote) && event.ownerTurn != 0) dump << ", Only run during owner's turn";
  if (fields & kResources) {
    const auto& r = event.resources;
    dump << Format("\n  Resources: %i, %i, %i, %i, %i, %i, %i", r[0], r[1], r[2], r[3], r[4], r[5],
                   r[6]);
  }
  if (fields & kMessage) {
    dump << "\n  Message: ";
    WriteLStringLiteral(event.message, &dump);
  }
}

// ---- Dump outline -------------------------------------------------------------

inline constexpr int32_t kCodeSeq = 5;
inline constexpr int32_t kHighestOutlinedCode = 243;

// Which children of a command the outline shows.
enum class OutlineChildren : uint8_t {
  kNone,      // leaves, and "combat", whose branches are not outlined
  kOptional,  // "ask": each branch when present
  kCounted,   // "seq", "text": the counted children
  kRequired,  // "if": condition and both branches, all required
  kPresent,   // values and operands, in field order
};

struct OutlineRule {
  int16_t code;
  OutlineChildren children;
};

// Commands with outlined children; every other command is a single line.
// clang-format off
constexpr OutlineRule kOutlineRules[] = {
  {   0, OutlineChildren::kOptional },  // ask
  {   1, OutlineChildren::kCounted  },  // text
  {   5, OutlineChildren::kCounted  },  // seq
  {  13, OutlineChildren::kRequired },  // if
  {  23, OutlineChildren::kPresent  },  // set_bool
  {  24, OutlineChildren::kPresent  },  // set_num
  { 100, OutlineChildren::kPresent  },  // and
  { 101, OutlineChildren::kPresent  },  // ==
  { 102, OutlineChildren::kPresent  },  // >
  { 103, OutlineChildren::kPresent  },  // /
  { 104, OutlineChildren::kPresent  },  // *
  { 115, OutlineChildren::kPresent  },  // not
  { 116, OutlineChildren::kPresent  },  // +
  { 117, OutlineChildren::kPresent  },  // -
  { 118, OutlineChildren::kPresent  },  // >=
  { 119, OutlineChildren::kPresent  },  // <=
  { 120, OutlineChildren::kPresent  },  // <
  { 121, OutlineChildren::kPresent  },  // or
  { 243, OutlineChildren::kPresent  },  // %
};
// clang-format on

constexpr auto kOutlineByCode = [] {
  std::array<OutlineChildren, kHighestOutlinedCode + 1> index{};
  for (const OutlineRule& rule : kOutlineRules)
    index[static_cast<size_t>(rule.code)] = rule.children;
  return index;
}();

OutlineChildren OutlineChildrenOf(int32_t code) {
  if (code < 0 || code > kHighestOutlinedCode) return OutlineChildren::kNone;
  return kOutlineByCode[static_cast<size_t>(code)];
}

void DumpCountedChildren(std::ostream& dump, const ScriptNode& node) {
  const int count = node.count;
  if (node.childrenInList) {
    const ScriptNode* p = node.chain;
    for (int i = 0; i < count; ++i, p = p->next) {
      if (p == nullptr) FatalNullPointer();
      DumpScriptNode(dump, *p);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<size_t>(i);
    RequireNotNull(at < node.children.size() ? node.children[at] : nullptr);
    DumpScriptNode(dump, *node.children[at]);
  }
}

}  // namespace

void WriteEventSource(OutputContext& context, const EventRecord& event, int eventNumber,
                      const char* objectName) {
  if (IsSkippedEmptyScript(context, event.root)) return;
  std::ostream& out = *context.source;

  const BlockForm& form = BlockFormOf(event.kind);
  if (form.comment != nullptr) out << form.comment;
  if (form.triggerable) context.triggerables.AddTriggerable(event.name, context.currentMap);

  out << "\n#define EVENT_TYPE       " << EventKindName(event.kind);
  WriteBlockLines(out, event, form.lines, eventNumber, objectName);
  out << "\n/*********************************/";

  // Events with a name are called by it; the others are found through their
  // object and type alone.
  if (form.lines & kNameLine) {
    out << '\n';
    WriteLStringIdentifier(event.name, &out);
    out << "(){";
  } else {
    out << "\nScriptBody(){";
  }
  WriteScriptSource(context, event.root);
  out << "\n}";
}

void DumpEvent(OutputContext& context, const EventRecord& event) {
  std::ostream& dump = *context.dump;
  DumpProperties(dump, event, DumpFormOf(event.kind));
  if (event.root == nullptr) StopRun(1, "\n*** Error *** Empty Script Body");
  DumpScriptNode(dump, *event.root);
}

void DumpScriptNode(std::ostream& dump, const ScriptNode& node) {
  dump << '\n';
  for (int32_t i = 0; i < node.depth; ++i) dump << ' ';
  dump << " Command : ";
  WriteLStringLiteral(node.name, &dump);

  const auto& children = node.children;
  switch (OutlineChildrenOf(node.code)) {
    case OutlineChildren::kNone:
      break;
    case OutlineChildren::kCounted:
      DumpCountedChildren(dump, node);
      break;
    case OutlineChildren::kRequired:
      for (size_t i = 0; i < 3; ++i) {
        RequireNotNull(i < children.size() ? children[i] : nullptr);
        DumpScriptNode(dump, *children[i]);
      }
      break;
    case OutlineChildren::kOptional:
    case OutlineChildren::kPresent:
      for (const ScriptNode* child : children) {
        if (child != nullptr) DumpScriptNode(dump, *child);
      }
      break;
  }
}

bool IsSkippedEmptyEvent(const OutputContext& context, const EventRecord& event) {
  return context.skipEmptyEvents && event.root != nullptr && event.root->code == kCodeSeq &&
         event.root->count == 0;
}

}  // namespace mw
