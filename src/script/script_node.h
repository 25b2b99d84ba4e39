// One command of a game script tree.
//
// A script is stored in the map as its command's name (an LString) followed by
// the command's argument fields, children nested in place (see
// script_io.h). In memory a node keeps the name, the code the name has in
// the command table, and the argument fields of that code in file order:
//   values    - the int8/int16/int32 fields, each widened to int32;
//   text      - the command's one LString field, if it has one;
//   children  - single children in field order, and the array form of the
//               counted children of "seq" and "text";
//   chain     - the chain form of those counted children (built trees: nodes
//               linked through `next`), used when childrenInList is set;
//   artifacts - the entries of "give_artifact"/"rem_artifact": each artifact
//               number, followed by its extra value when it is 124 or 166;
//   slots     - the seven army slots of "combat".
// Which fields a code has is given by its field signature (command_table.h).
// The chain links, the artifacts and the slots are held apart, in a block of
// the node's own that only nodes having one of them get (Next(), Chain(),
// Artifacts(), Slots() to read; More() or the setters to fill): a tree read
// from a map has none in almost every node, which then takes 48 bytes
// rather than 72.
//
// Nodes are allocated from a pool and freed only with it, all at once; trees
// can therefore be shared freely between the stages that work on the pool's
// campaign. Each loaded campaign owns a pool (the loader and the run make it
// the current one), so a process that loads campaign after campaign gives
// each one's nodes back with it. A node's arrays and texts come from the
// same pool's arena (base/arena.h): they are read like vectors and strings
// and filled through the arena (Append, Assign), and nothing of a tree has a
// destructor, so a pool goes without visiting its nodes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "base/arena.h"
#include "base/byte_io.h"

namespace mw {

// A name or text of a node: bytes in the node's pool, or, for the names of
// known commands, the command table's lasting copy of them (see
// CommandNameText), which outlives every pool. Any byte values; no
// terminator. One pointer: the length stands just before the bytes.
class ScriptText {
 public:
  ScriptText() = default;
  const char* data() const { return bytes_ != nullptr ? bytes_ : ""; }
  size_t size() const {
    if (bytes_ == nullptr) return 0;
    uint32_t n;
    std::memcpy(&n, bytes_ - sizeof n, sizeof n);
    return n;
  }
  bool empty() const { return size() == 0; }
  operator std::string_view() const { return View(); }
  std::string_view View() const { return {data(), size()}; }
  // A copy of `text` in `arena`.
  void Assign(Arena& arena, std::string_view text);
  friend bool operator==(const ScriptText& a, std::string_view b) { return a.View() == b; }

 private:
  const char* bytes_ = nullptr;
};

struct CombatSlot {
  uint8_t emptyFlag = 0xFF;  // 0: filled; anything else: empty, nothing follows
  int16_t word = 0;          // 1 in built nodes
  int16_t creature = 0;
  int16_t number = 0;
  ArenaArray<int16_t> extras;  // extra-value count is extras.size()
};

using CombatSlots = std::array<CombatSlot, 7>;

struct ScriptNode;

// The parts of a node that few nodes have (see the top of this file).
struct ScriptNodeMore {
  ScriptNode* next = nullptr;   // the next node of the chain this node is in
  ScriptNode* chain = nullptr;  // the first of the chain form of the counted children
  ArenaArray<int16_t> artifacts;
  CombatSlots* slots = nullptr;
};

// Everything a node holds lives in its pool's arena: a node needs no
// destructor, and the pool frees its trees without visiting them.
struct ScriptNode {
  ScriptText name;
  ScriptText text;
  ArenaArray<int32_t> values;
  ArenaArray<ScriptNode*> children;

  // The rarer parts, read: none (null, empty) when the node has no block.
  ScriptNode* Next() const { return more_ != nullptr ? more_->next : nullptr; }
  ScriptNode* Chain() const { return more_ != nullptr ? more_->chain : nullptr; }
  const ArenaArray<int16_t>& Artifacts() const;
  CombatSlots* Slots() const { return more_ != nullptr ? more_->slots : nullptr; }
  // The node's block of them, made in `arena` (the node's pool's) the first
  // time it is asked for.
  ScriptNodeMore& More(Arena& arena) {
    if (more_ == nullptr) {
      more_ = new (arena.Allocate(sizeof(ScriptNodeMore), alignof(ScriptNodeMore))) ScriptNodeMore;
    }
    return *more_;
  }
  // Links set through the arena; a null link takes no block.
  void SetNext(Arena& arena, ScriptNode* node) {
    if (node != nullptr || more_ != nullptr) More(arena).next = node;
  }
  void SetChain(Arena& arena, ScriptNode* node) {
    if (node != nullptr || more_ != nullptr) More(arena).chain = node;
  }

  int16_t code = -1;  // codes run from 0 to kCodeKrtString (500); -1: not in the table
  int16_t depth = 0;  // at most a few levels more than kMaxScriptNesting
  int16_t count = 0;  // child count of "seq"/"text", entry count of the artifact commands
  bool childrenInList = false;
  // One node standing for the scripts of many events: the reader gives every
  // event whose whole script does nothing (an empty "seq", or "no_op") the
  // pool's one node of that script (see TakeSharedScript). Such a node is
  // never changed in place; an event that needs another script gets a node
  // of its own.
  bool shared = false;

  // The counted children of "seq"/"text" in order, from whichever form holds them.
  std::vector<const ScriptNode*> CountedChildren() const;

 private:
  ScriptNodeMore* more_ = nullptr;
};

inline const ArenaArray<int16_t>& ScriptNode::Artifacts() const {
  static const ArenaArray<int16_t> none;
  return more_ != nullptr ? more_->artifacts : none;
}

static_assert(std::is_trivially_destructible_v<ScriptNode>);
static_assert(std::is_trivially_destructible_v<ScriptNodeMore>);
static_assert(sizeof(void*) != 8 || sizeof(ScriptNode) <= 48, "a read node takes 48 bytes");

// Nodes, and all their arrays and texts, kept at their addresses until the
// pool goes.
class ScriptNodePool {
 public:
  ScriptNode* New() {
    ++size_;
    return new (arena_.Allocate(sizeof(ScriptNode), alignof(ScriptNode))) ScriptNode;
  }
  // Seven empty army slots.
  CombatSlots* NewSlots() {
    return new (arena_.Allocate(sizeof(CombatSlots), alignof(CombatSlots))) CombatSlots;
  }
  // A copy of `from` (seven slots and their extras) in this pool.
  CombatSlots* CopySlots(const CombatSlots& from);
  size_t Size() const { return size_; }
  Arena& Memory() { return arena_; }
  const Arena& Memory() const { return arena_; }
  // The pool's shared nodes of the scripts that do nothing (null until the
  // reader makes them; see ScriptNode::shared): 0 an empty "seq", 1 "no_op".
  static constexpr size_t kSharedSlots = 2;
  ScriptNode*& SharedScript(size_t i) { return shared_[i]; }

 private:
  Arena arena_;
  size_t size_ = 0;
  std::array<ScriptNode*, kSharedSlots> shared_{};
};

// Makes `pool` the one NewScriptNode() takes nodes from while the scope
// lasts; scopes nest, the innermost wins.
class ScriptNodePoolScope {
 public:
  explicit ScriptNodePoolScope(ScriptNodePool& pool);
  ~ScriptNodePoolScope();
  ScriptNodePoolScope(const ScriptNodePoolScope&) = delete;
  ScriptNodePoolScope& operator=(const ScriptNodePoolScope&) = delete;

 private:
  ScriptNodePool* previous_;
};

// The current pool: the innermost scope's, or, outside every scope, a
// process-wide pool that lasts until the process ends. Nodes and what they
// hold come from it; a node's arrays and texts are filled from the pool that
// holds the node (fill a node while its pool is current).
ScriptNodePool& CurrentScriptNodePool();
inline Arena& ScriptArena() { return CurrentScriptNodePool().Memory(); }

// A new empty node from the current pool.
inline ScriptNode* NewScriptNode() { return CurrentScriptNodePool().New(); }

}  // namespace mw
