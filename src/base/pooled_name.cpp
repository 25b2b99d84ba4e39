// The pool of PooledName: a node-based set, so that a string once inserted
// never moves, behind one mutex; in front of it, per thread, the names found
// last.
#include "base/pooled_name.h"

#include <array>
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

// A map's objects repeat a few names thousands of times (the model and type
// names of every tree and rock), so most names were interned a moment ago.
// Each thread keeps the last name it met in each of a few slots, picked by
// the length and three of the bytes: a name found there needs neither the
// pool's hash of the whole text nor its lock. Pooled strings are never moved
// or freed, so a slot's pointer stays good for the whole process.
struct RecentNames {
  static constexpr size_t kSlots = 256;
  std::array<const std::string*, kSlots> slots{};

  static size_t SlotOf(std::string_view s) {
    const size_t n = s.size();
    const auto byte = [&](size_t i) {
      return static_cast<size_t>(static_cast<unsigned char>(s[i]));
    };
    return (n * 97 + byte(0) * 31 + byte(n / 2) * 7 + byte(n - 1)) & (kSlots - 1);
  }
};

thread_local RecentNames recentNames;

}  // namespace

const std::string& PooledName::EmptyString() noexcept {
  static const std::string* const empty = new std::string;
  return *empty;
}

const std::string* PooledName::Intern(std::string_view s) {
  if (s.empty()) return &EmptyString();
  const std::string*& recent = recentNames.slots[RecentNames::SlotOf(s)];
  if (recent != nullptr && *recent == s) return recent;
  NamePool& pool = ThePool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  auto found = pool.names.find(s);
  if (found == pool.names.end()) found = pool.names.emplace(s).first;
  recent = &*found;
  return recent;
}

std::ostream& operator<<(std::ostream& out, const PooledName& name) {
  return out << std::string_view(name);
}

}  // namespace mw
