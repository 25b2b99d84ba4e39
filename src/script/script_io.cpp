// Reading and writing the byte encoding of scripts.
//
// A command is its name followed by the argument fields of its code, in the
// order its field signature gives (command_table.h). Both directions walk the
// same signature in one template, TransferFields, and differ only in the
// primitive for each kind of field, which sit side by side below: the reader
// and the writer cannot disagree about a command's layout.
//
// Reading: the format carries no sizes, so every byte is taken through ReadIO,
// whose bounds check refuses a script that runs past the end of the map. Names
// are looked up in the command table; an unknown name is reported and takes
// only its own bytes, and reading goes on after it. The reader recurses once
// per nesting level, so a script nested deeper than kMaxScriptNesting is
// refused rather than allowed to exhaust the stack.
//
// Writing: a tree read unchanged comes out byte for byte. Built trees can be
// incomplete; a missing child, array entry or value is an internal fault
// (FatalNullPointer). A command without a code cannot be encoded: the writer
// prints the report and the byte dump itself, then stops the run with status
// 1 and an empty stop message, so that the report comes before the dump, as
// the reader prints it.
#include "script/script_io.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "base/console.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/lstring.h"

namespace mw {

namespace {

// One level of reading: raises the reader's script depth and nesting count,
// and puts both back however the level is left (a refused map throws through
// it).
class ReadLevel {
 public:
  explicit ReadLevel(ReadIO& io) : io_(io), savedDepth_(io.scriptDepth) {
    ++io_.scriptDepth;
    ++io_.scriptNesting;
  }
  ~ReadLevel() {
    io_.scriptDepth = savedDepth_;
    --io_.scriptNesting;
  }
  ReadLevel(const ReadLevel&) = delete;
  ReadLevel& operator=(const ReadLevel&) = delete;

 private:
  ReadIO& io_;
  int savedDepth_;
};

// "Command is unknown" with the offset, from the command's start, at which
// its arguments begin (or would begin).
void PrintUnknownCommand(std::string_view name, size_t position) {
  Console() << "\n *** Error *** Command is unknown : ";
  WriteLStringLiteral(name, nullptr);
  Console() << Format(", at position %zxh", position);
}

ScriptNode* NewChild(ScriptNodePool& pool, const ScriptNode& parent) {
  try {
    return pool.New();
  } catch (const std::bad_alloc&) {
    const LString name(parent.name);
    FatalNoMemory(&name, 0);
  }
}

// Counts of child lists, artifact entries and extra values are int16; a
// negative one cannot be meant and is refused.
int16_t ReadCount(ReadIO& io) {
  int16_t n;
  io.I16(n);
  if (n < 0) io.Refuse(Format("negative count %d", n));
  return n;
}

// Room made for `count` items of at least 2 bytes each before they are read:
// no more than the bytes left can hold, so that a count the map does not
// hold takes no room (reading refuses the map where its bytes end).
size_t ReservableItems(const ReadIO& io, size_t count) { return std::min(count, io.Left() / 2); }

void CheckCount(WriteIO& io, int16_t n) {
  if (n < 0) io.Refuse(Format("negative count %d", n));
}

// Where the writer stands in a node's values and single children; for the
// reader, the pool that the node and its arrays come from (looked up once per
// node rather than once per field).
struct FieldCursor {
  size_t value = 0;
  size_t child = 0;
  ScriptNodePool* pool = nullptr;
};

// ---- int8 / int16 / int32 values ('b', 'w', 'd'), kept widened in `values`.

int32_t ReadValue(ReadIO& io, char width) {
  switch (width) {
    case 'b': {
      int8_t v;
      io.I8(v);
      return v;
    }
    case 'w': {
      int16_t v;
      io.I16(v);
      return v;
    }
    default: {
      int32_t v;
      io.I32(v);
      return v;
    }
  }
}

void WriteValue(WriteIO& io, char width, int32_t v) {
  switch (width) {
    case 'b':
      io.I8(static_cast<int8_t>(v));
      break;
    case 'w':
      io.I16(static_cast<int16_t>(v));
      break;
    default:
      io.I32(v);
      break;
  }
}

int32_t NextValue(const ScriptNode& n, FieldCursor& c) {
  if (c.value >= n.values.size()) FatalNullPointer();
  return n.values[c.value++];
}

[[gnu::noinline]] void Value(ReadIO& io, ScriptNode& n, FieldCursor& c, char width) {
  n.values.Append(c.pool->Memory(), ReadValue(io, width));
}

[[gnu::noinline]] void Value(WriteIO& io, const ScriptNode& n, FieldCursor& c, char width) {
  WriteValue(io, width, NextValue(n, c));
}

// ---- single child command ('c').

size_t ReadFreshNode(ScriptNode& node, ReadIO& io, ScriptNodePool& pool);

void Child(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  ScriptNode* child = NewChild(*c.pool, n);
  n.children.Append(c.pool->Memory(), child);
  ReadFreshNode(*child, io, *c.pool);
}

void Child(WriteIO& io, const ScriptNode& n, FieldCursor& c) {
  if (c.child >= n.children.size() || n.children[c.child] == nullptr) FatalNullPointer();
  WriteScriptNode(*n.children[c.child++], io);
}

// ---- counted children of "seq" and "text" ('L'). Read trees hold them in
// the array; built trees may hold them as a chain through `next`.

void CountedList(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  n.count = ReadCount(io);
  ScriptNodePool& pool = *c.pool;
  n.children.Reserve(pool.Memory(),
                     n.children.size() + ReservableItems(io, static_cast<size_t>(n.count)));
  for (int i = 0; i < n.count; ++i) {
    ScriptNode* child = NewChild(pool, n);
    n.children.Append(pool.Memory(), child);
    ReadFreshNode(*child, io, pool);
  }
}

void CountedList(WriteIO& io, const ScriptNode& n, FieldCursor&) {
  CheckCount(io, n.count);
  io.I16(n.count);
  const size_t count = static_cast<size_t>(n.count);
  if (n.childrenInList) {
    const ScriptNode* p = n.Chain();
    for (size_t i = 0; i < count; ++i, p = p->Next()) {
      if (p == nullptr) FatalNullPointer();
      WriteScriptNode(*p, io);
    }
  } else {
    for (size_t i = 0; i < count; ++i) {
      if (i >= n.children.size() || n.children[i] == nullptr) FatalNullPointer();
      WriteScriptNode(*n.children[i], io);
    }
  }
}

// ---- artifact entries of "give_artifact" / "rem_artifact" ('A'): the count
// counts entries; artifacts 124 and 166 carry one more int16.

[[gnu::noinline]] void ArtifactEntries(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  n.count = ReadCount(io);
  Arena& arena = c.pool->Memory();
  ArenaArray<int16_t>& artifacts = n.More(arena).artifacts;
  artifacts.Reserve(arena, ReservableItems(io, static_cast<size_t>(n.count)));
  for (int i = 0; i < n.count; ++i) {
    int16_t artifact;
    io.I16(artifact);
    artifacts.Append(arena, artifact);
    if (IsArtifactWithExtra(artifact)) {
      int16_t extra;
      io.I16(extra);
      artifacts.Append(arena, extra);
    }
  }
}

[[gnu::noinline]] void ArtifactEntries(WriteIO& io, const ScriptNode& n, FieldCursor&) {
  CheckCount(io, n.count);
  io.I16(n.count);
  size_t k = 0;
  auto next = [&]() -> int16_t {
    if (k >= n.Artifacts().size()) FatalNullPointer();
    return n.Artifacts()[k++];
  };
  for (int i = 0; i < n.count; ++i) {
    const int16_t artifact = next();
    io.I16(artifact);
    if (IsArtifactWithExtra(artifact)) io.I16(next());
  }
}

// ---- the artifact of "has_artifact" ('H'), with its extra value for 124 and
// 166; both go to `values` after the two int8 fields.

[[gnu::noinline]] void HasArtifact(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  const int32_t artifact = ReadValue(io, 'w');
  n.values.Append(c.pool->Memory(), artifact);
  if (IsArtifactWithExtra(artifact)) n.values.Append(c.pool->Memory(), ReadValue(io, 'w'));
}

[[gnu::noinline]] void HasArtifact(WriteIO& io, const ScriptNode& n, FieldCursor& c) {
  const int16_t artifact = static_cast<int16_t>(NextValue(n, c));
  io.I16(artifact);
  if (IsArtifactWithExtra(artifact)) WriteValue(io, 'w', NextValue(n, c));
}

// ---- the seven army slots of "combat" ('K'). A slot is its empty flag and,
// when the flag is 0, slot word, creature, number and the counted extras.

void ReadSlot(ReadIO& io, CombatSlot& s, Arena& arena) {
  io.U8(s.emptyFlag);
  if (s.emptyFlag != 0) return;
  io.I16(s.word);
  io.I16(s.creature);
  io.I16(s.number);
  int16_t n;
  io.I16(n);
  if (n < 0) io.Refuse("negative count " + std::to_string(n));
  io.Need(static_cast<size_t>(n));
  s.extras.AssignZeros(arena, static_cast<size_t>(n));
  for (int16_t& e : s.extras) io.I16(e);
}

void WriteSlot(WriteIO& io, const CombatSlot& s) {
  io.U8(s.emptyFlag);
  if (s.emptyFlag != 0) return;
  io.I16(s.word);
  io.I16(s.creature);
  io.I16(s.number);
  io.CountI16(s.extras);
  for (int16_t e : s.extras) io.I16(e);
}

[[gnu::noinline]] void ArmySlots(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  ScriptNodePool& pool = *c.pool;
  CombatSlots* slots = pool.NewSlots();
  n.More(pool.Memory()).slots = slots;
  for (CombatSlot& s : *slots) ReadSlot(io, s, pool.Memory());
}

[[gnu::noinline]] void ArmySlots(WriteIO& io, const ScriptNode& n, FieldCursor&) {
  if (!n.Slots()) FatalNullPointer();
  for (const CombatSlot& s : *n.Slots()) WriteSlot(io, s);
}

void Text(ReadIO& io, ScriptNode& n, FieldCursor& c) {
  n.text.Assign(c.pool->Memory(), io.StrView());
}
void Text(WriteIO& io, const ScriptNode& n, FieldCursor&) { io.Str(n.text); }

// The argument fields of a command, in signature order, in either direction.
//
// Reading and writing recurse once per nesting level through ReadScriptNode
// or WriteScriptNode, Child or CountedList and this function. The field
// transfers that need locals of their own are kept out of line, and so are
// the rare paths of ReadScriptNode, so that a level takes little stack: the
// deepest script the reader accepts fits a 1 MB stack in every build.
template <class IO, class Node>
void TransferFields(IO& io, Node& node, std::string_view fields, FieldCursor cursor = {}) {
  for (char field : fields) {
    switch (field) {
      case 'b':
      case 'w':
      case 'd':
        Value(io, node, cursor, field);
        break;
      case 's':
        Text(io, node, cursor);
        break;
      case 'c':
        Child(io, node, cursor);
        break;
      case 'L':
        CountedList(io, node, cursor);
        break;
      case 'A':
        ArtifactEntries(io, node, cursor);
        break;
      case 'H':
        HasArtifact(io, node, cursor);
        break;
      case 'K':
        ArmySlots(io, node, cursor);
        break;
      default:
        break;
    }
  }
}

}  // namespace

namespace {

// A node read over again keeps nothing of what it held (its old arrays stay
// in the pool until the pool goes).
[[gnu::noinline]] void ResetNode(ScriptNode& node) { node = ScriptNode{}; }

// How many values ('H' may take two) and single children a command's field
// signature holds.
struct FieldCounts {
  uint8_t values = 0;
  uint8_t children = 0;
};

FieldCounts CountFields(std::string_view fields) {
  FieldCounts n;
  for (char field : fields) {
    if (field == 'b' || field == 'w' || field == 'd') ++n.values;
    if (field == 'H') n.values += 2;
    if (field == 'c') ++n.children;
  }
  return n;
}

// What the reader needs of a known command, found with its name in one
// lookup: the table's text of the name, the field signature, and how many
// values and single children the signature holds, so that the node's arrays
// get their room at once.
struct ReadPlan {
  ScriptText name;
  std::string_view fields;
  int16_t code = -1;
  FieldCounts counts;
};

const ReadPlan& PlanOf(const CommandInfo& entry) {
  static const auto plans = [] {
    std::array<ReadPlan, kCommandCount> p{};
    for (size_t i = 0; i < p.size(); ++i) {
      const CommandInfo& e = ScriptCommandTable[i];
      p[i] = {CommandNameText(e), e.fields, e.code, CountFields(e.fields)};
    }
    return p;
  }();
  return plans[static_cast<size_t>(&entry - ScriptCommandTable)];
}

// The name of a known command is the table's own text; an unknown one is
// copied into the pool, and has no plan.
[[gnu::noinline]] const ReadPlan* ReadName(ScriptNode& node, ReadIO& io, Arena& arena) {
  const std::string_view name = io.StrView();
  const CommandInfo* entry = FindCommandByName(name);
  if (entry != nullptr) {
    const ReadPlan& plan = PlanOf(*entry);
    node.name = plan.name;
    node.code = plan.code;
    return &plan;
  }
  node.name.Assign(arena, name);
  node.code = -1;
  return nullptr;
}

[[gnu::noinline, noreturn]] void WriteTooDeep() {
  StopRun(1, Format("\n*** Error *** Script nested deeper than %d levels cannot be written",
                    kMaxScriptNesting));
}

[[gnu::noinline, noreturn]] void RefuseTooDeep(ReadIO& io) {
  io.Refuse(Format("script nested deeper than %d levels", kMaxScriptNesting));
}

// Report, show the bytes, report again; the name alone is taken.
[[gnu::noinline]] size_t SkipUnknown(const ScriptNode& node, ReadIO& io, size_t start) {
  const size_t position = io.Offset() - start;
  PrintUnknownCommand(node.name, position);
  DumpBytes(io.Bytes(), start);
  PrintUnknownCommand(node.name, position);
  return position;
}

}  // namespace

namespace {

// Reads into a node as the pool made it (nothing to forget); children are
// read this way.
size_t ReadFreshNode(ScriptNode& node, ReadIO& io, ScriptNodePool& pool) {
  const size_t start = io.Offset();
  node.depth = static_cast<int16_t>(io.scriptDepth);
  ReadLevel level(io);
  if (io.scriptNesting > kMaxScriptNesting) RefuseTooDeep(io);

  Arena& arena = pool.Memory();
  const ReadPlan* plan = ReadName(node, io, arena);
  if (plan == nullptr) return SkipUnknown(node, io, start);
  if (plan->code == kCodeKrtString) {
    // A compiler-only command that a map should not hold; it has no encoding
    // beyond its name.
    PrintUnknownCommand(node.name, io.Offset() - start);
    return io.Offset() - start;
  }
  if (plan->counts.values > 0) node.values.Reserve(arena, plan->counts.values);
  if (plan->counts.children > 0) node.children.Reserve(arena, plan->counts.children);
  FieldCursor cursor;
  cursor.pool = &pool;
  TransferFields(io, node, plan->fields, cursor);
  return io.Offset() - start;
}

}  // namespace

size_t ReadScriptNode(ScriptNode& node, ReadIO& io) {
  ResetNode(node);
  return ReadFreshNode(node, io, CurrentScriptNodePool());
}

namespace {

constexpr int kSharedDepth = 3;  // an event body's root

// The slot of each script that does nothing, by its bytes: the name, and for
// "seq" a count of 0.
constexpr size_t kEmptySeqSlot = 0;
constexpr size_t kNoOpSlot = 1;
constexpr std::string_view kEmptySeqBytes{"\x03\x00seq\x00\x00", 7};
constexpr std::string_view kNoOpBytes{"\x05\x00no_op", 7};

}  // namespace

ScriptNode* TakeSharedScript(ReadIO& io) {
  if (io.scriptDepth != kSharedDepth || io.scriptNesting != 0) return nullptr;
  const std::span<const uint8_t> bytes = io.Bytes();
  const size_t at = io.Offset();
  const auto holds = [&](std::string_view script) {
    return bytes.size() - at >= script.size() &&
           std::memcmp(bytes.data() + at, script.data(), script.size()) == 0;
  };
  ScriptNodePool& pool = CurrentScriptNodePool();
  for (const auto& [slot, script] :
       {std::pair{kEmptySeqSlot, kEmptySeqBytes}, std::pair{kNoOpSlot, kNoOpBytes}}) {
    ScriptNode* node = pool.SharedScript(slot);
    if (node != nullptr && holds(script)) {
      io.View(script.size());
      return node;
    }
  }
  return nullptr;
}

void ShareScript(ScriptNode& root) {
  if (root.depth != kSharedDepth) return;
  size_t slot;
  if (root.code == kCodeSeq && root.count == 0 && root.children.empty()) {
    slot = kEmptySeqSlot;
  } else if (root.name == "no_op" && root.code >= 0) {
    slot = kNoOpSlot;
  } else {
    return;
  }
  ScriptNode*& shared = CurrentScriptNodePool().SharedScript(slot);
  if (shared != nullptr) return;
  root.shared = true;
  shared = &root;
}

size_t WriteScriptNode(const ScriptNode& node, WriteIO& io) {
  struct Level {
    WriteIO& io;
    ~Level() { --io.scriptNesting; }
  } level{io};
  if (++io.scriptNesting > kMaxScriptNesting) WriteTooDeep();
  const size_t start = io.Offset();
  WriteLStringTo(node.name, io);
  const CommandInfo* info = FindCommand(node.code);
  if (info == nullptr) {
    // The map cannot be written without this command; the run ends as a
    // failure (status 1), so that nothing takes the unwritten map for done.
    PrintUnknownCommand(node.name, io.Offset() - start);
    DumpBytes(io.Out(), start);
    StopRun(1, "");
  }
  if (node.code == kCodeKrtString) {
    PrintUnknownCommand(node.name, io.Offset() - start);
    return io.Offset() - start;
  }
  TransferFields(io, node, info->fields);
  return io.Offset() - start;
}

}  // namespace mw
