// Operations on LStrings: strings as the map stores them, an int16 length and
// that many bytes. In memory an LString holds exactly its bytes (a map string
// has no terminator), so everything here works from the length.
//
// The two text writers serve the script source: a message becomes the inside
// of a C-like string literal that the compiler reads back to the same bytes,
// and a name becomes an identifier. Bytes 0xC0..0xFF are the letters of the
// single-byte Cyrillic code page and count as letters.
#include "script/lstring.h"

#include <new>
#include <ostream>
#include <string>

#include "base/console.h"
#include "script/diagnostics.h"

namespace mw {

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
  // Bytes other than quotes and newlines pass unchanged, in runs.
  size_t i = 0;
  while (i < s.size()) {
    const size_t special = s.find_first_of("\"\n", i);
    const size_t runEnd = special == std::string_view::npos ? s.size() : special;
    out->write(s.data() + i, static_cast<std::streamsize>(runEnd - i));
    if (special == std::string_view::npos) break;
    if (s[special] == '"') {
      *out << "\\\"";
    } else {
      // A newline inside a line of text ends the source line too (a line
      // continuation), so that long messages stay readable in the source.
      if (special > 0 && s[special - 1] != '\n') *out << "\\\n";
      *out << "\\n";
    }
    i = special + 1;
  }
}

namespace {
bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0;
}
}  // namespace

void WriteLStringIdentifier(std::string_view s, std::ostream* out) {
  std::string identifier;
  identifier.reserve(s.size() + 1);
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') identifier += '_';
  for (char c : s) identifier += IsIdentifierByte(static_cast<unsigned char>(c)) ? c : '_';
  (out ? *out : Console()) << identifier;
}

}  // namespace mw
