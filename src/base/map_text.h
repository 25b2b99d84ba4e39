// A text of the map held in one pointer: event names and messages.
//
// Most events of a map carry no text at all (the standard events of every
// mine, building and army), and a std::string takes 32 bytes even when it is
// empty. A MapText is null while empty and otherwise owns one heap block
// with its length and bytes, so an event without texts pays 16 bytes for
// both instead of 64. Copies are deep, as with a string.
//
// The bytes are kept as they are: any byte value, embedded NULs included.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace mw {

class MapText {
 public:
  MapText() noexcept = default;
  explicit MapText(std::string_view s) : p_(Make(s)) {}
  MapText(const MapText& o) : p_(Make(std::string_view(o))) {}
  MapText(MapText&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~MapText() { Free(p_); }

  MapText& operator=(const MapText& o) {
    if (this != &o) *this = std::string_view(o);
    return *this;
  }
  MapText& operator=(MapText&& o) noexcept {
    if (this != &o) {
      Free(p_);
      p_ = o.p_;
      o.p_ = nullptr;
    }
    return *this;
  }
  MapText& operator=(std::string_view s) {
    char* const made = Make(s);  // before freeing: `s` may view this text
    Free(p_);
    p_ = made;
    return *this;
  }
  MapText& operator=(const std::string& s) { return *this = std::string_view(s); }
  MapText& operator=(const char* s) { return *this = std::string_view(s); }

  operator std::string_view() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(data(), size()); }

  bool empty() const noexcept { return p_ == nullptr; }
  size_t size() const noexcept {
    if (p_ == nullptr) return 0;
    uint32_t n;
    std::memcpy(&n, p_, sizeof n);
    return n;
  }
  const char* data() const noexcept { return p_ != nullptr ? p_ + sizeof(uint32_t) : ""; }
  const char* c_str() const noexcept { return data(); }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](size_t i) const noexcept { return data()[i]; }
  void clear() noexcept {
    Free(p_);
    p_ = nullptr;
  }

  friend bool operator==(const MapText& a, std::string_view b) noexcept {
    return std::string_view(a) == b;
  }
  friend std::strong_ordering operator<=>(const MapText& a, std::string_view b) noexcept {
    return std::string_view(a) <=> b;
  }

 private:
  // A block of the length and the bytes (and a NUL for c_str); null for an
  // empty text.
  static char* Make(std::string_view s);
  static void Free(char* p) noexcept;

  char* p_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const MapText& text);

}  // namespace mw
