// The pool of PooledName: a node-based set, so that a string once inserted
// never moves, behind one mutex.
#include "base/pooled_name.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace mw {
namespace {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct NamePool {
  std::mutex mutex;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

// Built on first use and never destroyed: names held by static objects stay
// valid until the process ends.
NamePool& ThePool() {
  static NamePool* const pool = new NamePool;
  return *pool;
}

}  // namespace

const std::string& PooledName::EmptyString() noexcept {
  static const std::string* const empty = new std::string;
  return *empty;
}

const std::string* PooledName::Intern(std::string_view s) {
  if (s.empty()) return &EmptyString();
  NamePool& pool = ThePool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  auto found = pool.names.find(s);
  if (found == pool.names.end()) found = pool.names.emplace(s).first;
  return &*found;
}

std::ostream& operator<<(std::ostream& out, const PooledName& name) {
  return out << std::string_view(name);
}

}  // namespace mw
