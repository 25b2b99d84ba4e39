// Names that many map objects share (model, type, subtype and variant names).
//
// A large map holds tens of thousands of objects but only some hundred
// different names, and long ones ("Editor.Event Trigger") would each need a
// heap block of their own as a std::string. A PooledName is the 32-bit
// number of an immutable copy of its bytes kept in a process-wide pool:
// equal names share one copy and one number, copying a name copies the
// number, and two names are equal exactly when their numbers are. An object
// holds four names, so four bytes each rather than a pointer's eight keep
// the objects of a large map smaller. The pool is never emptied, so a number
// stays good for the whole run, whichever campaign the name came from (a
// piece copy moves objects between campaigns). Interning takes a lock, so
// maps may be loaded by several threads at once; finding a number's copy
// takes none (the pool's table of copies only grows, and never moves what it
// holds).
//
// The bytes are kept as they are: any byte value, embedded NULs included.
#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace mw {

class PooledName {
 public:
  using const_iterator = std::string::const_iterator;

  PooledName() noexcept = default;
  explicit PooledName(std::string_view s) : id_(Intern(s)) {}
  explicit PooledName(const std::string& s) : id_(Intern(s)) {}
  explicit PooledName(const char* s) : id_(Intern(s)) {}

  PooledName& operator=(std::string_view s) {
    id_ = Intern(s);
    return *this;
  }
  PooledName& operator=(const std::string& s) {
    id_ = Intern(s);
    return *this;
  }
  PooledName& operator=(const char* s) {
    id_ = Intern(s);
    return *this;
  }

  const std::string& str() const noexcept { return Copy(id_); }
  operator const std::string&() const noexcept { return str(); }
  operator std::string_view() const noexcept { return str(); }

  bool empty() const noexcept { return id_ == 0; }
  // The name's number in the pool: equal names have equal numbers, and a
  // number stays the name's for the whole process (0 is the empty name).
  uint32_t Number() const noexcept { return id_; }
  size_t size() const noexcept { return str().size(); }
  const char* data() const noexcept { return str().data(); }
  const char* c_str() const noexcept { return str().c_str(); }
  const_iterator begin() const noexcept { return str().begin(); }
  const_iterator end() const noexcept { return str().end(); }
  char operator[](size_t i) const noexcept { return str()[i]; }
  size_t rfind(std::string_view s, size_t pos = std::string::npos) const noexcept {
    return str().rfind(s, pos);
  }

  // Equal names are one pooled string with one number, so comparing the
  // numbers is enough.
  friend bool operator==(const PooledName& a, const PooledName& b) noexcept {
    return a.id_ == b.id_;
  }
  friend bool operator==(const PooledName& a, std::string_view b) noexcept { return a.str() == b; }
  friend std::strong_ordering operator<=>(const PooledName& a, const PooledName& b) noexcept {
    return std::string_view(a.str()) <=> std::string_view(b.str());
  }
  friend std::strong_ordering operator<=>(const PooledName& a, std::string_view b) noexcept {
    return std::string_view(a.str()) <=> b;
  }

 private:
  // The number of the pooled copy of `s`; 0, the empty name, for an empty `s`.
  static uint32_t Intern(std::string_view s);
  static const std::string& EmptyString() noexcept;
  // The copies by number: part k of the table holds the numbers 2^k to
  // 2^(k+1) - 1, so that the parts made so far never move.
  static constexpr int kParts = 32;
  static const std::string* const* parts_[kParts];
  static const std::string& Copy(uint32_t id) noexcept {
    if (id == 0) return EmptyString();
    const int part = std::bit_width(id) - 1;
    return *parts_[part][id - (uint32_t{1} << part)];
  }

  uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const PooledName& name);

}  // namespace mw
