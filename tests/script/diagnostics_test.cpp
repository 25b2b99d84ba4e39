// The fatal reports (their exact texts and statuses, carried by the Stop) and
// the byte dump printed on the console.
#include "script/diagnostics.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/stops.h"

namespace mw {
namespace {

using fx::StopOf;

using namespace std::string_literals;

// Each test gets a fresh string stream as the console. TearDown takes the pointer back before
// console_ is destroyed, so later output cannot go to a dead stream.
class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }

  std::ostringstream console_;
};

TEST_F(DiagnosticsTest, FatalRoutinesStopWithTheirTexts) {
  const LString name = "seq";
  // The calls are held as std::function because some of the lambdas capture name and so cannot
  // become plain function pointers.
  const struct {
    const char* label;
    std::function<void()> call;
    int status;
    std::string message;
  } kCases[] = {
      {"memory", [] { FatalNoMemory(); }, -1, "\n *** Error *** Not enough memory."},
      {"memory, name, position 0", [&] { FatalNoMemory(&name, 0); }, -1,
       "\n *** Error *** Not enough memory for new script. Command : seq"},
      {"memory, name, position", [&] { FatalNoMemory(&name, 0x1f); }, -1,
       "\n *** Error *** Not enough memory for new script. Command : seq, at position 1fh"},
      {"null pointer", [] { FatalNullPointer(); }, -1, "\n *** Error *** Null Pointer."},
      {"error", [] { FatalError("Wrong objects number"); }, -1,
       "\n *** Error *** Wrong objects number"},
      {"require", [] { RequireNotNull(nullptr); }, 1, "\n***Error*** Null pointer."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Stop s = StopOf(c.call);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.message, c.message);
    EXPECT_FALSE(s.toErrorStream);
  }
  EXPECT_EQ(console_.str(), "") << "the stop carries the text; main prints it";
}

TEST_F(DiagnosticsTest, RequireNotNullWithAPointerReturnsQuietly) {
  int x = 0;
  EXPECT_NO_THROW(RequireNotNull(&x));
  EXPECT_EQ(console_.str(), "");
}

TEST_F(DiagnosticsTest, DumpBytesShowsHexAndRawBytes) {
  // The second byte is a newline and comes out raw in the second part. The expected text needs the
  // s suffix, or it would end at the embedded NUL.
  const std::vector<uint8_t> bytes = {0x00, 0x0a};
  DumpBytes(bytes, 0);
  EXPECT_EQ(console_.str(), "\n Dump:\n00 0a \n \0 \n "s);
}

TEST_F(DiagnosticsTest, DumpBytesShowsAtMostThirtyBytesAndStopsAtTheEnd) {
  std::vector<uint8_t> bytes;
  // The values run from 0x41 to 0x68 without a repeat, so a dump starting at the wrong place shows
  // up.
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<uint8_t>('A' + i));
  auto expected = [&](size_t from, size_t to) {
    std::string hex, raw;
    for (size_t i = from; i < to; ++i) {
      hex += Format("%02x ", bytes[i]);
      raw += std::string(1, static_cast<char>(bytes[i])) + " ";
    }
    return "\n Dump:\n" + hex + "\n " + raw;
  };
  // From 0 and 5 the limit of 30 bytes applies. From 35 only five bytes are left, and from 40 or
  // 50 only the heading and separators remain.
  const struct { size_t at, to; } kCases[] = {{0, 30}, {5, 35}, {35, 40}, {40, 40}, {50, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.at);
    console_.str("");
    DumpBytes(bytes, c.at);
    EXPECT_EQ(console_.str(), expected(std::min(c.at, c.to), c.to));
  }
  // This literal check does not depend on the expected lambda: offset 12 holds 'A' + 12, which is
  // 0x4d.
  console_.str("");
  DumpBytes(bytes, 12);
  EXPECT_EQ(console_.str().rfind("\n Dump:\n4d 4e 4f 50 ", 0), 0u) << console_.str();
}

}  // namespace
}  // namespace mw
