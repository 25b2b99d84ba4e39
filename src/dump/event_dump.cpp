// Events in the dump file.
//
// An event is a line or two of properties, chosen by a table indexed by the
// event's type (a type without a row is not an event and stops the run), and
// an outline of its script: one line per command, indented by the depth the
// command was read at, so the tree's shape shows without brackets.
#include "dump/event_dump.h"

#include <array>
#include <cstdint>

#include "base/console.h"
#include "base/emit.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/names.h"

namespace mw {
namespace {

[[noreturn]] void UnknownEventType() { StopRun(1, "\n*** Error *** Unknown Event Type"); }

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

void DumpProperties(TextOut& dump, const EventRecord& event, unsigned fields) {
  if (!dump.On()) return;
  if (fields & kScriptName) {
    dump << "\n  Script Name : ";
    WriteLStringLiteral(event.name, dump);
  } else {
    dump << "\n  Name is not available";
  }
  Emit(dump, ", ID : ", Hex8{event.id});
  if (fields & kFirstDayPeriod) {
    Emit(dump, ", First Day : ", event.firstDay, ", Period : ", event.period);
  }
  if (fields & kWhomHAI) {
    Emit(dump, ", 2Whom : ", Hex2{event.whom}, ", 2HAI : ", Hex2{event.humanAI});
  }
  if ((fields & kOwnerTurnNote) && event.ownerTurn != 0) dump << ", Only run during owner's turn";
  if (fields & kResources) {
    const auto& r = event.resources;
    Emit(dump, "\n  Resources: ", r[0], ", ", r[1], ", ", r[2], ", ", r[3], ", ", r[4], ", ", r[5],
         ", ", r[6]);
  }
  if (fields & kMessage) {
    dump << "\n  Message: ";
    WriteLStringLiteral(event.message, dump);
  }
}

// ---- Dump outline -------------------------------------------------------------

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

// Calls `visit` with each child that the outline shows of `node`, in order,
// making the outline's checks on the way: the children it requires are there.
template <class Visit>
void ForEachOutlinedChild(const ScriptNode& node, Visit&& visit) {
  const auto& children = node.children;
  switch (OutlineChildrenOf(node.code)) {
    case OutlineChildren::kNone:
      break;
    case OutlineChildren::kCounted:
      if (node.childrenInList) {
        const ScriptNode* p = node.Chain();
        for (int i = 0; i < node.count; ++i, p = p->Next()) {
          if (p == nullptr) FatalNullPointer();
          visit(*p);
        }
      } else {
        for (int i = 0; i < node.count; ++i) {
          const auto at = static_cast<size_t>(i);
          RequireNotNull(at < children.size() ? children[at] : nullptr);
          visit(*children[at]);
        }
      }
      break;
    case OutlineChildren::kRequired:
      for (size_t i = 0; i < 3; ++i) {
        RequireNotNull(i < children.size() ? children[i] : nullptr);
        visit(*children[i]);
      }
      break;
    case OutlineChildren::kOptional:
    case OutlineChildren::kPresent:
      for (const ScriptNode* child : children) {
        if (child != nullptr) visit(*child);
      }
      break;
  }
}

// The outline's checks alone, for a dump that is off. A command without
// outlined children has nothing to check, so it is not visited at all.
void CheckOutline(const ScriptNode& node) {
  ForEachOutlinedChild(node, [](const ScriptNode& child) {
    if (OutlineChildrenOf(child.code) != OutlineChildren::kNone) CheckOutline(child);
  });
}

}  // namespace

void DumpEvent(OutputContext& context, const EventRecord& event) {
  TextOut& dump = *context.dump;
  DumpProperties(dump, event, DumpFormOf(event.kind));
  if (event.root == nullptr) StopRun(1, "\n*** Error *** Empty Script Body");
  DumpScriptNode(dump, *event.root);
}

void DumpScriptNode(TextOut& dump, const ScriptNode& node) {
  if (!dump.On()) {
    CheckOutline(node);
    return;
  }
  dump << '\n';
  EmitBlanks(dump, node.depth);
  dump << " Command : ";
  AppendLStringLiteral(node.name, dump);
  ForEachOutlinedChild(node, [&dump](const ScriptNode& child) { DumpScriptNode(dump, child); });
}

}  // namespace mw
