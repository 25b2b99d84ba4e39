// Script nodes and their pools.
//
// Trees are shared between stages without owners, so nodes come from a pool
// that gives them back only as a whole. A deque keeps every node at its
// address while the pool grows.
#include "script/script_node.h"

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

ScriptNode* NewScriptNode() { return (g_current != nullptr ? *g_current : ProcessPool()).New(); }

std::vector<const ScriptNode*> ScriptNode::CountedChildren() const {
  // At most `count` children; a chain or array that holds fewer gives fewer
  // (the writer, which must produce `count`, treats that as a fault).
  std::vector<const ScriptNode*> out;
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (childrenInList) {
    for (const ScriptNode* p = chain; p != nullptr && out.size() < n; p = p->next) out.push_back(p);
  } else {
    for (size_t i = 0; i < children.size() && i < n && children[i] != nullptr; ++i) {
      out.push_back(children[i]);
    }
  }
  return out;
}

}  // namespace mw
