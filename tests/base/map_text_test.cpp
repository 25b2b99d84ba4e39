// Map texts own their bytes: every byte value is kept, copies are deep, and
// assigning a text a view of itself keeps it.
#include "base/map_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace mw {
namespace {

TEST(MapTextTest, KeepsEveryByteAndCopiesDeeply) {
  using namespace std::string_literals;
  const std::string cases[] = {"",    "Event 1",       "a\0b"s,
                               "\0"s, "\x80\xFF\xC3"s, std::string(0x7FFF, 'm')};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    MapText text(bytes);
    EXPECT_EQ(std::string_view(text), bytes);
    EXPECT_EQ(text.empty(), bytes.empty());
    EXPECT_EQ(text.c_str()[text.size()], '\0');
    MapText copy = text;
    text = "changed";
    EXPECT_EQ(copy, bytes) << "a copy keeps its text when the original changes";
    copy = std::string_view(copy).substr(bytes.size() / 2);  // a view of itself
    EXPECT_EQ(copy, std::string_view(bytes).substr(bytes.size() / 2));
    MapText moved = std::move(text);
    EXPECT_EQ(moved, "changed");
    text = moved;
    EXPECT_EQ(text, "changed");
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(moved, "changed");
  }
}

}  // namespace
}  // namespace mw
