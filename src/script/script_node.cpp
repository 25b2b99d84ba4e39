// Script nodes and their pools.
//
// Trees are shared between stages without owners, so nodes come from a pool
// that gives them back only as a whole: its arena, which holds the nodes and
// their arrays and texts alike.
#include "script/script_node.h"

#include <cstring>

namespace mw {

namespace {

ScriptNodePool* g_current = nullptr;

ScriptNodePool& ProcessPool() {
  static ScriptNodePool pool;
  return pool;
}

}  // namespace

ScriptNodePoolScope::ScriptNodePoolScope(ScriptNodePool& pool) : previous_(g_current) {
  g_current = &pool;
}

ScriptNodePoolScope::~ScriptNodePoolScope() { g_current = previous_; }

ScriptNodePool& CurrentScriptNodePool() {
  return g_current != nullptr ? *g_current : ProcessPool();
}

void ScriptText::Assign(Arena& arena, std::string_view text) {
  if (text.empty()) {
    *this = ScriptText{};
    return;
  }
  const uint32_t n = static_cast<uint32_t>(text.size());
  char* at = static_cast<char*>(arena.Allocate(sizeof n + text.size(), 1));
  std::memcpy(at, &n, sizeof n);
  std::memcpy(at + sizeof n, text.data(), text.size());
  bytes_ = at + sizeof n;
}

CombatSlots* ScriptNodePool::CopySlots(const CombatSlots& from) {
  CombatSlots* to = NewSlots();
  for (size_t i = 0; i < from.size(); ++i) {
    CombatSlot& slot = (*to)[i];
    slot.emptyFlag = from[i].emptyFlag;
    slot.word = from[i].word;
    slot.creature = from[i].creature;
    slot.number = from[i].number;
    slot.extras.Assign(arena_,
                       std::span<const int16_t>(from[i].extras.data(), from[i].extras.size()));
  }
  return to;
}

std::vector<const ScriptNode*> ScriptNode::CountedChildren() const {
  // At most `count` children; a chain or array that holds fewer gives fewer
  // (the writer, which must produce `count`, treats that as a fault).
  std::vector<const ScriptNode*> out;
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (childrenInList) {
    for (const ScriptNode* p = Chain(); p != nullptr && out.size() < n; p = p->Next()) {
      out.push_back(p);
    }
  } else {
    for (size_t i = 0; i < children.size() && i < n && children[i] != nullptr; ++i) {
      out.push_back(children[i]);
    }
  }
  return out;
}

}  // namespace mw
