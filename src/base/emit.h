// Text output of the dump writers.
//
// Emit() writes its arguments one after the other: texts as they are and
// integers in decimal, formatted with std::to_chars so that no stream flag
// left by another writer can change them. Map texts (LStrings) are not
// accepted here on purpose: they must go through WriteLStringLiteral, which
// escapes quotes and line breaks. Into an output that is off, Emit formats
// nothing.
#pragma once

#include <concepts>
#include <cstdint>

#include "base/text_out.h"

namespace mw {

// A byte as two lowercase hexadecimal digits ("%02x").
struct Hex2 {
  unsigned value;
};

// A 32-bit value as eight lowercase hexadecimal digits ("%08x").
struct Hex8 {
  uint32_t value;
};

inline void EmitOne(TextOut& out, const char* text) { out.Append(text); }

template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void EmitOne(TextOut& out, T value) {
  out.Decimal(value);
}

inline constexpr char kHexDigits[] = "0123456789abcdef";

inline void EmitOne(TextOut& out, Hex2 h) {
  const char two[2] = {kHexDigits[(h.value >> 4) & 0xF], kHexDigits[h.value & 0xF]};
  out.Append(two, 2);
}

inline void EmitOne(TextOut& out, Hex8 h) {
  char eight[8];
  for (int i = 0; i < 8; ++i) eight[i] = kHexDigits[(h.value >> (28 - 4 * i)) & 0xF];
  out.Append(eight, 8);
}

template <class... Parts>
void Emit(TextOut& out, const Parts&... parts) {
  if (!out.On()) return;
  (EmitOne(out, parts), ...);
}

// `n` blanks (indentation), written in blocks rather than one by one.
inline void EmitBlanks(TextOut& out, int n) { out.Blanks(n); }

// The line between the sections of a map and of a hero: a newline and 59 '-'.
inline constexpr char kSeparatorLine[] =
    "\n-----------------------------------------------------------";
static_assert(sizeof kSeparatorLine == 1 + 59 + 1);

}  // namespace mw
