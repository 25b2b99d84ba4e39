// The pool of PooledName: a node-based map from the bytes to their number,
// so that a string once inserted never moves, and the table of copies by
// number, both behind one mutex for interning; in front of them, per thread,
// the names found last.
#include "base/pooled_name.h"

#include <array>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <ostream>
#include <unordered_map>

namespace mw {
namespace {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct NamePool {
  std::mutex mutex;
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> numbers;
  uint32_t next = 1;  // 0 is the empty name, which the pool does not hold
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
  struct Slot {
    const std::string* copy = nullptr;
    uint32_t id = 0;
  };
  std::array<Slot, kSlots> slots{};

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

const std::string* const* PooledName::parts_[PooledName::kParts] = {};

const std::string& PooledName::EmptyString() noexcept {
  static const std::string* const empty = new std::string;
  return *empty;
}

uint32_t PooledName::Intern(std::string_view s) {
  if (s.empty()) return 0;
  RecentNames::Slot& recent = recentNames.slots[RecentNames::SlotOf(s)];
  if (recent.copy != nullptr && *recent.copy == s) return recent.id;
  NamePool& pool = ThePool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  auto found = pool.numbers.find(s);
  if (found == pool.numbers.end()) {
    if (pool.next == std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    const uint32_t id = pool.next;
    const int part = std::bit_width(id) - 1;
    if (parts_[part] == nullptr) {
      // The part's first number: room for all of its numbers at once.
      parts_[part] = new const std::string*[size_t{1} << part]();
    }
    found = pool.numbers.emplace(s, id).first;
    const_cast<const std::string**>(parts_[part])[id - (uint32_t{1} << part)] = &found->first;
    ++pool.next;
  }
  recent = {&found->first, found->second};
  return recent.id;
}

std::ostream& operator<<(std::ostream& out, const PooledName& name) {
  return out << std::string_view(name);
}

}  // namespace mw
