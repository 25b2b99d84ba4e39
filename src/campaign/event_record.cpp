// Event records.
//
// Every record starts with the 4-byte ID and the script; what follows depends
// on the kind, which the file does not store: the surrounding record knows it.
#include <array>
#include <new>

#include "base/console.h"
#include "campaign/json_io.h"
#include "campaign/records.h"
#include "script/diagnostics.h"
#include "script/script_io.h"

namespace mw {
namespace {

// clang-format off
constexpr std::array<const char*, 22> kEventKindNames = {
  "--- not defined ---",
  "MAP_TIMED", "MAP_TRIGGERED", "MAP_CONTINUOUS", "MAP_PLACED",
  "ARMY_TIMED", "ARMY_TRIGGERED", "ARMY_CONTINUOUS",
  "OBJECT_TRIGGERED_EVENT", "OBJECT_TIMED_EVENT", "OBJECT_CONTINUOUS_EVENT",
  "OBJECT_STD_ATTACKED_EVENT", "OBJECT_STD_CAPTURED_EVENT", "OBJECT_STD_VICTORIOUS_EVENT",
  "OBJECT_STD_ENTERED_EVENT", "OBJECT_STD_ENCOUNTERED_EVENT", "OBJECT_STD_DEFEATED_EVENT",
  "OBJECT_STD_TRIGGERED_SCRIPT", "OBJECT_STD_QUESTREQUEST_SCRIPT", "OBJECT_STD_COMPLETEON_SCRIPT",
  "PLACEDEVENT_ACTION", "BOMB_PLACEHOLDER",
};
// clang-format on

// The least bytes an event record takes: ID, an empty command name, an empty name.
constexpr size_t kMinEventBytes = 8;

// `noMemory` is the report for a root that cannot be allocated.
template <class IO>
void TransferScriptRoot(IO& io, ScriptNode*& root, const char* noMemory) {
  if constexpr (IO::kReading) {
    if constexpr (!IO::kJson) {
      // An event that does nothing is the pool's one node of it.
      root = TakeSharedScript(io);
      if (root != nullptr) return;
    }
    try {
      root = NewScriptNode();
    } catch (const std::bad_alloc&) {
      StopRun(-1, noMemory);
    }
    if constexpr (IO::kJson) {
      ReadScriptJson(*root, io);
    } else {
      ReadScriptNode(*root, io);
      ShareScript(*root);
    }
  } else {
    if (!root) FatalNullPointer();
    if constexpr (IO::kJson) {
      WriteScriptJson(*root, io);
    } else {
      WriteScriptNode(*root, io);
    }
  }
}

// The map's own lists name what they hold; the lists of objects report a
// failed allocation plainly.
[[noreturn]] void NoMemoryForList(int32_t kind) {
  switch (kind) {
    case MAP_TIMED:
      FatalError("Not enough memory for new Timer scripts.");
    case MAP_TRIGGERED:
      FatalError("Not enough memory for new Triggerable scripts.");
    case MAP_CONTINUOUS:
      FatalError("Not enough memory for new Continuous scripts.");
    case MAP_PLACED:
      FatalError("Not enough memory for new Placed scripts.");
    default:
      FatalNoMemory();
  }
}

// The editors save placed events of version 0 (no audience) and 1 (whom and
// human/AI stored), and every other event of version 0; the fixed layout
// keeps the ID whatever it holds and always stores the audience.
constexpr uint8_t kEveryColour = 0x3F;
constexpr uint8_t kHumansAndComputers = 3;

// Reading: whether the placed event stores its audience, after the check of
// the version the editors' layout makes (a map read from JSON is checked
// too, so that its bytes read back as they are written).
template <class IO>
bool ReadPlacedAudience(const IO& io, const EventRecord& e, size_t start) {
  if (io.layout.fixedLayout) return true;
  const uint32_t version = e.Version();
  const auto where = [&] {
    return IO::kJson ? std::string() : Format(", the record starting at offset %zu", start);
  };
  if (e.kind == MAP_PLACED) {
    if (version > 1) {
      io.Refuse(Format("placed event of version %u (versions 0 and 1 are known)%s", version,
                       where().c_str()));
    }
    return version == 1;
  }
  if (version != 0) {
    io.Refuse(Format("%s event of version %u (only version 0 is known)%s", EventKindName(e.kind),
                     version, where().c_str()));
  }
  return true;
}

// Writing: the ID to store and whether the audience is stored. A placed
// event of version 0 whose audience is no longer everyone (the compiler or
// a copy gave it another) is written as version 1, which stores it.
template <class IO>
bool WrittenPlacedAudience(const IO& io, const EventRecord& e, uint32_t& id) {
  id = e.id;
  if (io.layout.fixedLayout || e.kind != MAP_PLACED || e.Version() != 0) return true;
  if (e.whom == kEveryColour && e.humanAI == kHumansAndComputers) return false;
  id = (e.id & ~EventRecord::kVersionMask) | 1;
  return true;
}

}  // namespace

const char* EventKindName(int32_t kind) {
  if (kind < 0 || kind >= static_cast<int32_t>(kEventKindNames.size())) return kEventKindNames[0];
  return kEventKindNames[static_cast<size_t>(kind)];
}

bool IsStoredEventKind(int32_t kind) {
  return (kind >= MAP_TIMED && kind <= ARMY_CONTINUOUS) ||
         (kind >= OBJECT_STD_ATTACKED_EVENT && kind <= OBJECT_STD_DEFEATED_EVENT);
}

EventRecord InitEventRecord(int32_t kind, uint32_t id) {
  EventRecord e;
  e.kind = kind;
  e.id = id;
  return e;
}

template <class IO>
void TransferEvent(IO& io, EventRecord& e) {
  if (!IsStoredEventKind(e.kind)) StopRun(1, "\n*** Error *** Unknown Event Type");
  SectionScope<IO> scope(io, "event record");
  FieldGroup<IO> group(io);
  // Whether a placed event stores whom and human/AI (a version-0 event of the
  // editors' layout has them as everyone: all six colours, humans and
  // computers). The JSON form holds them for every placed event.
  bool audience = true;
  if constexpr (IO::kReading) {
    const size_t start = io.Offset();
    io.U32("id", e.id);
    audience = ReadPlacedAudience(io, e, start) || IO::kJson;
    if (!audience) {
      e.whom = kEveryColour;
      e.humanAI = kHumansAndComputers;
    }
    io.scriptDepth = 3;
  } else if constexpr (IO::kJson) {
    io.U32("id", e.id);
  } else {
    uint32_t id = e.id;
    audience = WrittenPlacedAudience(io, e, id);
    io.U32("id", id);
  }
  TransferScriptRoot(io.Key("script"), e.root,
                     "\n *** Error *** Not enough memory for new script (in big).");

  auto messageAndResources = [&] {
    io.Str("message", e.message);
    for (int32_t& r : Values(io, "resources", e.resources)) io.I32("resource", r);
  };
  switch (e.kind) {
    case MAP_TIMED:
    case ARMY_TIMED:
      messageAndResources();
      io.Str("name", e.name);
      io.I16("first_day", e.firstDay);
      io.I16("period", e.period);
      io.U8("whom", e.whom);
      io.U8("human_ai", e.humanAI);
      break;
    case MAP_TRIGGERED:
      messageAndResources();
      io.Str("name", e.name);
      break;
    case MAP_CONTINUOUS:
      io.Str("name", e.name);
      break;
    case MAP_PLACED:
      messageAndResources();
      if (audience) {
        io.U8("whom", e.whom);
        io.U8("human_ai", e.humanAI);
      }
      io.Str("name", e.name);
      break;
    case ARMY_TRIGGERED:
      messageAndResources();
      io.Str("name", e.name);
      io.U8("whom", e.whom);
      io.U8("human_ai", e.humanAI);
      break;
    case ARMY_CONTINUOUS:
      io.Str("name", e.name);
      io.U8("owner_turn", e.ownerTurn);
      io.U8("whom", e.whom);
      io.U8("human_ai", e.humanAI);
      break;
    default:  // the standard events of objects have no name
      messageAndResources();
      io.U8("whom", e.whom);
      io.U8("human_ai", e.humanAI);
      break;
  }
}

template <class IO>
void TransferEventList(IO& io, EventList& list, int32_t kind) {
  SectionScope<IO> scope(io, "event list");
  try {
    io.Count16("events", list, kMinEventBytes);
  } catch (const std::bad_alloc&) {
    NoMemoryForList(kind);
  }
  for (EventRecord& e : Values(io, list)) {
    if constexpr (IO::kReading) e.kind = kind;
    GiveBackRead(io);
    TransferEvent(io, e);
  }
}

template <class IO>
void TransferBareScript(IO& io, ScriptNode*& root) {
  SectionScope<IO> scope(io, "quest script");
  TransferScriptRoot(io, root, "\n *** Error *** Not enough memory for new script (in Seer).");
}

template void TransferEvent(ReadIO&, EventRecord&);
template void TransferEvent(WriteIO&, EventRecord&);
template void TransferEventList(ReadIO&, EventList&, int32_t);
template void TransferEventList(WriteIO&, EventList&, int32_t);
template void TransferBareScript(ReadIO&, ScriptNode*&);
template void TransferBareScript(WriteIO&, ScriptNode*&);
template void TransferEvent(JsonReadIO&, EventRecord&);
template void TransferEvent(JsonWriteIO&, EventRecord&);
template void TransferEventList(JsonReadIO&, EventList&, int32_t);
template void TransferEventList(JsonWriteIO&, EventList&, int32_t);
template void TransferBareScript(JsonReadIO&, ScriptNode*&);
template void TransferBareScript(JsonWriteIO&, ScriptNode*&);

}  // namespace mw
