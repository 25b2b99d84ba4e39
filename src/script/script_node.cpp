// Script nodes and their pool.
//
// Trees live until the end of the run, like the map buffers they come from,
// and are shared between stages without owners; so nodes come from one
// process-wide pool that never gives them back. A deque keeps every node at
// its address while the pool grows.
#include "script/script_node.h"

#include <deque>

namespace mw {

namespace {
std::deque<ScriptNode>& Pool() {
  static std::deque<ScriptNode> pool;
  return pool;
}
}  // namespace

ScriptNode* NewScriptNode() { return &Pool().emplace_back(); }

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
