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
namespace {

// The buffer of a TextOut over a caller's stream: one string's text.
constexpr size_t kStreamTextCapacity = 256;

bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0;
}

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

void AppendLStringLiteral(std::string_view s, TextOut& out) {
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
