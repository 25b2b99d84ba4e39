// Operations on LStrings: strings as the map stores them, an int16 length and
// that many bytes. In memory an LString holds exactly its bytes (a map string
// has no terminator), so everything here works from the length.
//
// The two text writers serve the script source: a message becomes the inside
// of a C-like string literal that the compiler reads back to the same bytes,
// and a name becomes an identifier. Bytes 0xC0..0xFF are the letters of the
// single-byte Cyrillic code page and count as letters.
#include "script/lstring.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "base/console.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// The buffer of a TextOut over a caller's stream: one string's text.
constexpr size_t kStreamTextCapacity = 256;

constexpr bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0;
}

// Each byte as an identifier has it: itself, or an underscore.
constexpr auto kIdentifierBytes = [] {
  std::array<char, 256> bytes{};
  for (int c = 0; c < 256; ++c) {
    bytes[static_cast<size_t>(c)] =
        IsIdentifierByte(static_cast<unsigned char>(c)) ? static_cast<char>(c) : '_';
  }
  return bytes;
}();

// Texts up to this size are written in place when the buffer has room for
// them (a map text is at most 32767 bytes; longer views go by runs).
constexpr size_t kInPlaceLimit = size_t{1} << 12;

}  // namespace

LString MakeLString(const char* text) {
  RequireNotNull(text);
  try {
    return LString(text);
  } catch (const std::bad_alloc&) {
    RequireNotNull(nullptr);  // a failed allocation is reported as a missing pointer
    return {};
  }
}

size_t LStringFileSize(std::string_view s) { return s.size() + 2; }

size_t WriteLStringTo(std::string_view s, WriteIO& io) {
  io.Str(s);
  return LStringFileSize(s);
}

bool LStringEquals(const LString& a, const LString* b) {
  RequireNotNull(b);
  return a == *b;  // same length and same bytes
}

void WriteLStringLiteral(std::string_view s, std::ostream* out) {
  if (out == nullptr) {
    Console() << s;
    return;
  }
  TextOut text(*out, kStreamTextCapacity);
  AppendLStringLiteral(s, text);
  text.Flush();
}

void WriteLStringIdentifier(std::string_view s, std::ostream* out) {
  if (out == nullptr) {
    Console() << LStringIdentifierText(s);
    return;
  }
  TextOut text(*out, kStreamTextCapacity);
  AppendLStringIdentifier(s, text);
  text.Flush();
}

namespace {

// A byte of `word` equal to `c` sets the high bit of its place, and no place
// below the first such byte is set (higher places may be, spuriously).
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
inline uint64_t BytesEqual(uint64_t word, unsigned char c) {
  const uint64_t x = word ^ (kLowBits * c);
  return (x - kLowBits) & ~x & kHighBits;
}

// The literal written straight into `to`, which has room for four bytes per
// byte of `s` (the most a newline takes); returns the end of what was written.
char* LiteralInPlace(std::string_view s, char* to) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* p = begin;
  for (;;) {
    // Eight bytes at a time up to the next quote or newline: the first
    // marked place is the first such byte. A word is stored whole; what lies
    // past that byte is written over after it.
    if constexpr (std::endian::native == std::endian::little) {
      while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        std::memcpy(to, &word, 8);
        const uint64_t marks = BytesEqual(word, '"') | BytesEqual(word, '\n');
        if (marks == 0) {
          p += 8;
          to += 8;
          continue;
        }
        const int k = std::countr_zero(marks) / 8;
        p += k;
        to += k;
        break;
      }
    }
    while (p != end && *p != '"' && *p != '\n') *to++ = *p++;
    if (p == end) return to;
    if (*p == '"') {
      *to++ = '\\';
      *to++ = '"';
    } else {
      // As below: a line continuation, then the escape.
      if (p != begin && p[-1] != '\n') {
        *to++ = '\\';
        *to++ = '\n';
      }
      *to++ = '\\';
      *to++ = 'n';
    }
    ++p;
  }
}

}  // namespace

void AppendLStringLiteral(std::string_view s, TextOut& out) {
  if (s.size() <= kInPlaceLimit) {
    if (char* to = out.Room(4 * s.size())) {
      out.Advance(LiteralInPlace(s, to));
      return;
    }
  }
  // Bytes other than quotes and newlines pass unchanged, in runs.
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* run = begin;
  for (const char* p = begin; p != end; ++p) {
    if (*p != '"' && *p != '\n') continue;
    out.Append(run, static_cast<size_t>(p - run));
    if (*p == '"') {
      out.Append("\\\"", 2);
    } else {
      // A newline inside a line of text ends the source line too (a line
      // continuation), so that long messages stay readable in the source.
      if (p != begin && p[-1] != '\n') out.Append("\\\n", 2);
      out.Append("\\n", 2);
    }
    run = p + 1;
  }
  out.Append(run, static_cast<size_t>(end - run));
}

void AppendLStringIdentifier(std::string_view s, TextOut& out) {
  if (s.size() <= kInPlaceLimit) {
    if (char* to = out.Room(s.size() + 1)) {
      if (!s.empty() && s[0] >= '0' && s[0] <= '9') *to++ = '_';
      for (const char c : s) *to++ = kIdentifierBytes[static_cast<unsigned char>(c)];
      out.Advance(to);
      return;
    }
  }
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') out.Put('_');
  // Runs of identifier bytes pass unchanged; every other byte is an underscore.
  const char* const end = s.data() + s.size();
  const char* run = s.data();
  for (const char* p = run; p != end; ++p) {
    if (IsIdentifierByte(static_cast<unsigned char>(*p))) continue;
    out.Append(run, static_cast<size_t>(p - run));
    out.Put('_');
    run = p + 1;
  }
  out.Append(run, static_cast<size_t>(end - run));
}

std::string LStringIdentifierText(std::string_view s) {
  std::string identifier;
  TextOut out([&](std::string_view block) { identifier.append(block); }, s.size() + 1);
  AppendLStringIdentifier(s, out);
  out.Flush();
  return identifier;
}

}  // namespace mw
