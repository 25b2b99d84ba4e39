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
//
// Nodes are allocated from a pool and freed only with it, all at once; trees
// can therefore be shared freely between the stages that work on the pool's
// campaign. Each loaded campaign owns a pool (the loader and the run make it
// the current one), so a process that loads campaign after campaign gives
// each one's nodes back with it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/byte_io.h"

namespace mw {

struct CombatSlot {
  uint8_t emptyFlag = 0xFF;  // 0: filled; anything else: empty, nothing follows
  int16_t word = 0;          // 1 in built nodes
  int16_t creature = 0;
  int16_t number = 0;
  std::vector<int16_t> extras;  // extra-value count is extras.size()
};

struct ScriptNode {
  LString name;
  ScriptNode* next = nullptr;
  bool childrenInList = false;
  int32_t code = -1;
  int32_t depth = 0;

  std::vector<int32_t> values;
  LString text;
  std::vector<ScriptNode*> children;
  ScriptNode* chain = nullptr;
  int16_t count = 0;  // child count of "seq"/"text", entry count of the artifact commands
  std::vector<int16_t> artifacts;
  std::unique_ptr<std::array<CombatSlot, 7>> slots;

  // The counted children of "seq"/"text" in order, from whichever form holds them.
  std::vector<const ScriptNode*> CountedChildren() const;
};

// Nodes kept at their addresses until the pool goes.
class ScriptNodePool {
 public:
  ScriptNode* New() { return &nodes_.emplace_back(); }
  size_t Size() const { return nodes_.size(); }

 private:
  std::deque<ScriptNode> nodes_;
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

// A new empty node from the current pool: the innermost scope's, or, outside
// every scope, a process-wide pool that lasts until the process ends.
ScriptNode* NewScriptNode();

}  // namespace mw
