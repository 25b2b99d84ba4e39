// LString operations, and the literal and identifier forms used in the
// generated script source.
#include "script/lstring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/text_out.h"
#include "fixture/stops.h"

namespace mw {
namespace {

using fx::StopOf;

using namespace std::string_literals;

TEST(LStringTest, MakeSizeCompare) {
  const LString s = MakeLString("abc");
  EXPECT_EQ(s.size(), 3u);
  // The size in a file counts a two-byte length before the characters and no terminator: 2 + 3
  // gives 5, and an empty string still takes 2.
  EXPECT_EQ(LStringFileSize(s), 5u);
  EXPECT_EQ(LStringFileSize(MakeLString("")), 2u);
  EXPECT_EQ(s.c_str()[3], '\0');

  // withNul holds four characters thanks to the s suffix. A comparison that stopped at the first
  // NUL would wrongly call it equal to "abc".
  const LString same = "abc", longer = "abcd", other = "abd", withNul = "abc\0"s;
  EXPECT_TRUE(LStringEquals(s, &same));
  EXPECT_FALSE(LStringEquals(s, &longer));
  EXPECT_FALSE(LStringEquals(longer, &s));
  EXPECT_FALSE(LStringEquals(s, &other));
  EXPECT_FALSE(LStringEquals(s, &withNul));
}

TEST(LStringTest, MissingArgumentsStop) {
  // The unary plus turns each lambda into a plain function pointer. Without it the two closure
  // types differ and the list has no common element type.
  for (auto f : {+[] { MakeLString(nullptr); }, +[] { LStringEquals("a", nullptr); }}) {
    const Stop s = StopOf(f);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, "\n***Error*** Null pointer.");
  }
}

TEST(LStringTest, MapStringEndsAtItsLength) {
  // "abc" followed directly by other bytes: the string must not run into them.
  const std::vector<uint8_t> bytes = {0x03, 0x00, 'a', 'b', 'c', 'd', 'e'};
  ReadIO io(bytes);
  LString s;
  io.Str(s);
  const LString abc = MakeLString("abc");
  EXPECT_TRUE(LStringEquals(s, &abc));
  std::vector<uint8_t> out;
  WriteIO w(out);
  EXPECT_EQ(WriteLStringTo(s, w), 5u);
  EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5));
}

TEST(LStringTest, LiteralForm) {
  // A newline inside a text becomes a backslash, a real line break and then the two characters \n,
  // so the source line is continued. A leading newline, or one after another newline, gets just
  // the \n. Quotes are escaped but backslashes pass through unchanged.
  const struct {
    LString text;
    std::string source;
  } kCases[] = {
      {"plain", "plain"},
      {"\nGo", "\\nGo"},
      {"Go\nnow", "Go\\\n\\nnow"},
      {"a\n\nb", "a\\\n\\n\\nb"},
      {"end\n", "end\\\n\\n"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a\\b", "a\\b"},
      {"", ""},
      {"x\0y"s, "x\0y"s},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out;
    WriteLStringLiteral(c.text, &out);
    EXPECT_EQ(out.str(), c.source);
  }
}

TEST(LStringTest, IdentifierForm) {
  // Bytes from 0xC0 upwards are kept like letters, while 0x7F to 0xBF become underscores. A
  // leading digit is kept behind an added underscore, so "9" gives "_9".
  const struct {
    LString text;
    std::string identifier;
  } kCases[] = {
      {"1 Word", "_1_Word"},
      {"a-b", "a_b"},
      {"Az09", "Az09"},
      {"9", "_9"},
      {"x9", "x9"},
      {"\xC0\xE9\xFF", "\xC0\xE9\xFF"},
      {"\x80\xBF\x7F", "___"},
      {"a\0b\n"s, "a_b_"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out;
    WriteLStringIdentifier(c.text, &out);
    EXPECT_EQ(out.str(), c.identifier);
  }
}

// The literal and identifier forms byte by byte, as a reference.
std::string ReferenceLiteral(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') {
      r += "\\\"";
    } else if (s[i] == '\n') {
      // The line is broken once per run of newlines: in "a\n\nb" the first newline follows 'a' and
      // breaks the line, the second follows a newline and does not.
      if (i > 0 && s[i - 1] != '\n') r += "\\\n";
      r += "\\n";
    } else {
      r += s[i];
    }
  }
  return r;
}

std::string ReferenceIdentifier(std::string_view s) {
  std::string r = !s.empty() && s[0] >= '0' && s[0] <= '9' ? "_" : "";
  for (const char ch : s) {
    // Where char is signed, 0xC0 would be negative and fail the comparison with 0xC0 below.
    const auto c = static_cast<unsigned char>(ch);
    const bool keep =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0;
    r += keep ? ch : '_';
  }
  return r;
}

// Texts are written in place when the buffer has room and by runs when it
// has not; both give the same bytes, wherever in a text the quotes and
// newlines stand, and for texts of any length.
TEST(LStringTest, BothWaysOfWritingGiveTheSameText) {
  std::vector<std::string> texts;
  // Each special sequence is placed at offsets 0 to 19 of a longer text, and also put in front of
  // 0 to 19 plain letters, which gives short texts of many lengths.
  for (size_t at = 0; at < 20; ++at) {
    for (const char* special : {"\"", "\n", "\n\n", "\"\n", "\n\""}) {
      std::string t = "abcdefghijklmnopqrstuvwxyz0123456789";
      t.insert(at, special);
      texts.push_back(t);
      texts.push_back(std::string(special) + t.substr(0, at));
    }
  }
  std::string big;
  for (int i = 0; big.size() < 9000; ++i) big += i % 7 == 0 ? "say \"hi\"\n" : "\xE9 word-";
  texts.push_back(big);
  texts.push_back("\x80\x22\x0A\xFF\x00 9"s);
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    // A capacity of 1 leaves no room for the texts, while 64 KB has room for even the 9000-byte
    // one, so both ways of writing are taken.
    for (const size_t capacity : {size_t{1}, size_t{64} << 10}) {
      std::string literal, identifier;
      TextOut a([&](std::string_view b) { literal.append(b); }, capacity);
      AppendLStringLiteral(t, a);
      // Bytes may still be in the buffer until the flush, so the comparison has to come after it.
      a.Flush();
      TextOut b([&](std::string_view x) { identifier.append(x); }, capacity);
      AppendLStringIdentifier(t, b);
      b.Flush();
      EXPECT_EQ(literal, ReferenceLiteral(t));
      EXPECT_EQ(identifier, ReferenceIdentifier(t));
    }
  }
}

TEST(LStringTest, WithoutAFileTheConsoleGetsThem) {
  // With a null stream the literal goes out without escapes, but the identifier is still
  // converted.
  std::ostringstream console;
  SetConsole(&console);
  WriteLStringLiteral("a\"\nb", nullptr);  // unchanged on the console
  console << '|';
  WriteLStringIdentifier("2 x", nullptr);
  SetConsole(nullptr);
  EXPECT_EQ(console.str(), "a\"\nb|_2_x");
}

}  // namespace
}  // namespace mw
