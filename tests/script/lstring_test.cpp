// LString operations, and the literal and identifier forms used in the
// generated script source.
#include "script/lstring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/stops.h"

namespace mw {
namespace {

using fx::StopOf;

using namespace std::string_literals;

TEST(LStringTest, MakeSizeCompare) {
  const LString s = MakeLString("abc");
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(LStringFileSize(s), 5u);
  EXPECT_EQ(LStringFileSize(MakeLString("")), 2u);
  EXPECT_EQ(s.c_str()[3], '\0');

  const LString same = "abc", longer = "abcd", other = "abd", withNul = "abc\0"s;
  EXPECT_TRUE(LStringEquals(s, &same));
  EXPECT_FALSE(LStringEquals(s, &longer));
  EXPECT_FALSE(LStringEquals(longer, &s));
  EXPECT_FALSE(LStringEquals(s, &other));
  EXPECT_FALSE(LStringEquals(s, &withNul));
}

TEST(LStringTest, MissingArgumentsStop) {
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

TEST(LStringTest, WithoutAFileTheConsoleGetsThem) {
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
