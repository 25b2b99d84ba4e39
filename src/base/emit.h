// Text output of the dump writers.
//
// Emit() writes its arguments one after the other: texts as they are and
// integers in decimal, formatted with std::to_chars so that no stream flag
// left by another writer can change them. Map texts (LStrings) are not
// accepted here on purpose: they must go through WriteLStringLiteral, which
// escapes quotes and line breaks.
#pragma once

#include <charconv>
#include <concepts>
#include <ostream>

namespace mw {

// A byte as two lowercase hexadecimal digits ("%02x").
struct Hex2 {
  unsigned value;
};

inline void EmitOne(std::ostream& out, const char* text) { out << text; }

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void EmitOne(std::ostream& out,
                                                                        T value) {
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  out.write(buf, end - buf);
}

inline void EmitOne(std::ostream& out, Hex2 h) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const char two[2] = {kDigits[(h.value >> 4) & 0xF], kDigits[h.value & 0xF]};
  out.write(two, 2);
}

template <class... Parts>
void Emit(std::ostream& out, const Parts&... parts) {
  (EmitOne(out, parts), ...);
}

// `n` blanks (indentation), written in blocks rather than one by one.
inline void EmitBlanks(std::ostream& out, int n) {
  static constexpr char kBlanks[] =
      "                                                                ";
  constexpr int kBlock = static_cast<int>(sizeof kBlanks - 1);
  for (; n > 0; n -= kBlock) out.write(kBlanks, n < kBlock ? n : kBlock);
}

// The line between the sections of a map and of a hero: a newline and 59 '-'.
inline constexpr char kSeparatorLine[] =
    "\n-----------------------------------------------------------";
static_assert(sizeof kSeparatorLine == 1 + 59 + 1);

}  // namespace mw
