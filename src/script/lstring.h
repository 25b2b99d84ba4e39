// Operations on LStrings (see campaign/byte_io.h): making them, comparing
// them and writing them as C-like literal text or identifiers.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "base/byte_io.h"
#include "base/text_out.h"

namespace mw {

// An LString holding `text`; a missing text stops the run (RequireNotNull).
LString MakeLString(const char* text);
// Bytes the string takes in a file: length + 2.
size_t LStringFileSize(std::string_view s);
// Writes the int16 length and the bytes (no terminator); returns length + 2.
size_t WriteLStringTo(std::string_view s, WriteIO& io);
// True when both have the same length and bytes; a missing `b` stops the run.
bool LStringEquals(const LString& a, const LString* b);

// The text for use inside a C-like string literal (the caller writes the
// quotes): a double quote gets a backslash before it; a newline is written as
// backslash-n, preceded by a backslash and a real newline when it is not the
// first byte and the byte before it is not a newline. Without a file
// (`out` == nullptr) the bytes go to the console unchanged.
void WriteLStringLiteral(std::string_view s, std::ostream* out);
// The text as a C-like identifier: an underscore first when it starts with a
// digit; ASCII letters, digits and bytes 0xC0..0xFF unchanged, every other byte
// an underscore. Without a file it goes to the console.
void WriteLStringIdentifier(std::string_view s, std::ostream* out);
// The identifier form as a string.
std::string LStringIdentifierText(std::string_view s);

// The same two forms into a text output; nothing at all when it is off.
void AppendLStringLiteral(std::string_view s, TextOut& out);
void AppendLStringIdentifier(std::string_view s, TextOut& out);
inline void WriteLStringLiteral(std::string_view s, TextOut& out) {
  if (out.On()) AppendLStringLiteral(s, out);
}
inline void WriteLStringIdentifier(std::string_view s, TextOut& out) {
  if (out.On()) AppendLStringIdentifier(s, out);
}

}  // namespace mw
