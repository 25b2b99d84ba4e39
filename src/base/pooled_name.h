// Names that many map objects share (model, type, subtype and variant names).
//
// A large map holds tens of thousands of objects but only some hundred
// different names, and long ones ("Editor.Event Trigger") would each need a
// heap block of their own as a std::string. A PooledName is one pointer to
// an immutable copy of its bytes kept in a process-wide pool: equal names
// share one copy, copying a name copies the pointer, and two names are equal
// exactly when their pointers are. The pool is never emptied, so a pointer
// stays valid for the whole run, whichever campaign the name came from (a
// piece copy moves objects between campaigns). Interning takes a lock, so
// maps may be loaded by several threads at once.
//
// The bytes are kept as they are: any byte value, embedded NULs included.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace mw {

class PooledName {
 public:
  using const_iterator = std::string::const_iterator;

  PooledName() noexcept : s_(&EmptyString()) {}
  explicit PooledName(std::string_view s) : s_(Intern(s)) {}
  explicit PooledName(const std::string& s) : s_(Intern(s)) {}
  explicit PooledName(const char* s) : s_(Intern(s)) {}

  PooledName& operator=(std::string_view s) {
    s_ = Intern(s);
    return *this;
  }
  PooledName& operator=(const std::string& s) {
    s_ = Intern(s);
    return *this;
  }
  PooledName& operator=(const char* s) {
    s_ = Intern(s);
    return *this;
  }

  const std::string& str() const noexcept { return *s_; }
  operator const std::string&() const noexcept { return *s_; }
  operator std::string_view() const noexcept { return *s_; }

  bool empty() const noexcept { return s_->empty(); }
  size_t size() const noexcept { return s_->size(); }
  const char* data() const noexcept { return s_->data(); }
  const char* c_str() const noexcept { return s_->c_str(); }
  const_iterator begin() const noexcept { return s_->begin(); }
  const_iterator end() const noexcept { return s_->end(); }
  char operator[](size_t i) const noexcept { return (*s_)[i]; }
  size_t rfind(std::string_view s, size_t pos = std::string::npos) const noexcept {
    return s_->rfind(s, pos);
  }

  // Equal names are one pooled string, so comparing pointers is enough.
  friend bool operator==(const PooledName& a, const PooledName& b) noexcept { return a.s_ == b.s_; }
  friend bool operator==(const PooledName& a, std::string_view b) noexcept { return *a.s_ == b; }
  friend std::strong_ordering operator<=>(const PooledName& a, const PooledName& b) noexcept {
    return std::string_view(*a.s_) <=> std::string_view(*b.s_);
  }
  friend std::strong_ordering operator<=>(const PooledName& a, std::string_view b) noexcept {
    return std::string_view(*a.s_) <=> b;
  }

 private:
  // The pooled copy of `s`; the one empty string for an empty `s`.
  static const std::string* Intern(std::string_view s);
  static const std::string& EmptyString() noexcept;

  const std::string* s_;
};

std::ostream& operator<<(std::ostream& out, const PooledName& name);

}  // namespace mw
