// The heap blocks of MapText: a uint32 length, the bytes, a NUL.
#include "base/map_text.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace mw {

char* MapText::Make(std::string_view s) {
  // Null stands for the empty text, and empty() tests just that, so no block may hold length 0.
  if (s.empty()) return nullptr;
  // A longer text would lose its upper length bits in the cast to uint32_t below.
  if (s.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("MapText");
  // For "abc" this is 4 + 3 + 1 = 8 bytes.
  char* const p = static_cast<char*>(std::malloc(sizeof(uint32_t) + s.size() + 1));
  if (p == nullptr) throw std::bad_alloc();
  const uint32_t n = static_cast<uint32_t>(s.size());
  std::memcpy(p, &n, sizeof n);
  std::memcpy(p + sizeof n, s.data(), s.size());
  p[sizeof n + s.size()] = '\0';
  return p;
}

void MapText::Free(char* p) noexcept { std::free(p); }

std::ostream& operator<<(std::ostream& out, const MapText& text) {
  return out << std::string_view(text);
}

}  // namespace mw
