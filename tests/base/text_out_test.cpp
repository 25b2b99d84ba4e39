// The text output: what goes in comes out in order, in blocks of the full
// buffer however the pieces fall across them; a staged file takes the blocks
// as they are; a target that fails stops the run from the append that needed
// the room; an output that is off, or was moved from, hands nothing over.
#include "base/text_out.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/staged_file.h"
#include "fixture/builder.h"

namespace mw {
namespace {

// Every block a target was handed, in order.
struct Blocks {
  std::vector<std::string> list;
  TextOut::Target Target() {
    return [this](std::string_view block) { list.emplace_back(block); };
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& b : list) all += b;
    return all;
  }
};

// A sequence of appends of every kind, larger than the small buffers below;
// returns the text it must give.
std::string WriteSample(TextOut& out) {
  const std::string longRun(100, 'r');
  out.Append("abc");
  out.Append(longRun);
  out.Put('x');
  out.Decimal(std::numeric_limits<int32_t>::min());
  out.Decimal(std::numeric_limits<uint64_t>::max());
  out.Decimal(int16_t{-5});
  out.Blanks(70);
  out.Append("");
  out.Blanks(0);
  out.Blanks(-3);
  // Short indentations, which a roomy buffer takes in one fixed-size copy.
  out.Blanks(5);
  out.Put('|');
  out.Blanks(32);
  out.Put('|');
  out.Blanks(33);
  out << " end " << 42 << '!';
  return "abc" + longRun + "x" + std::to_string(std::numeric_limits<int32_t>::min()) +
         std::to_string(std::numeric_limits<uint64_t>::max()) + "-5" + std::string(70, ' ') +
         std::string(5, ' ') + "|" + std::string(32, ' ') + "|" + std::string(33, ' ') + " end 42!";
}

TEST(TextOut, BlocksAreWholeBuffersWhereverThePiecesFall) {
  for (size_t capacity : {size_t{1}, size_t{7}, size_t{24}, size_t{25}, size_t{64}}) {
    SCOPED_TRACE(capacity);
    Blocks blocks;
    TextOut out(blocks.Target(), capacity);
    const std::string expected = WriteSample(out);
    // Before the flush only full buffers went out, and what is left fits one.
    const size_t handed = blocks.list.size();
    EXPECT_EQ(handed, (expected.size() - 1) / capacity);
    out.Flush();
    EXPECT_EQ(blocks.Joined(), expected);
    ASSERT_EQ(blocks.list.size(), (expected.size() + capacity - 1) / capacity);
    for (size_t i = 0; i + 1 < blocks.list.size(); ++i) EXPECT_EQ(blocks.list[i].size(), capacity);
    out.Flush();  // nothing left: no empty block
    EXPECT_EQ(blocks.list.size(), (expected.size() + capacity - 1) / capacity);
  }
}

TEST(TextOut, AStreamGetsTheTextOnlyWhenTheBufferIsHandedOver) {
  std::ostringstream stream;
  TextOut out(stream);
  const std::string expected = WriteSample(out);
  EXPECT_EQ(stream.str(), "");
  out.Flush();
  EXPECT_EQ(stream.str(), expected);
}

TEST(TextOut, AStagedFileTakesTheBlocksInOrder) {
  fx::TempDir dir;
  const std::string name = dir.File("out.txt");
  std::string expected;
  {
    StagedFile file(name);
    TextOut out(file);
    // Several times the default buffer, so that blocks go out along the way.
    while (expected.size() < 3 * TextOut::kDefaultCapacity) expected += WriteSample(out);
    out.Flush();
    file.Commit();
  }
  const fx::Bytes written = fx::ReadFile(name);
  EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

TEST(TextOut, OffOrMovedFromItHandsNothingOver) {
  TextOut off;
  EXPECT_FALSE(off.On());
  WriteSample(off);
  off.Flush();

  Blocks blocks;
  TextOut first(blocks.Target(), 16);
  first.Append("kept");
  TextOut second = std::move(first);
  EXPECT_FALSE(first.On());
  WriteSample(first);
  first.Flush();
  ASSERT_TRUE(second.On());
  second.Append(" and more");
  second.Flush();
  EXPECT_EQ(blocks.Joined(), "kept and more");
  // Dropped without a flush, an output writes nothing more.
  {
    TextOut dropped(blocks.Target(), 1024);
    dropped << "never";
  }
  EXPECT_EQ(blocks.Joined(), "kept and more");
}

// A staged file that the system refuses to grow (the file size limit of a
// child process) stops the run with the write message from the append whose
// block did not fit, long before the commit; the earlier file stays.
TEST(TextOut, AFailedBlockStopsTheAppendThatNeededTheRoom) {
  fx::TempDir dir;
  const std::string name = dir.File("out.txt");
  fx::WriteFile(name, fx::Bytes{'o', 'l', 'd'});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    constexpr rlim_t kLimit = 4096;
    constexpr size_t kCapacity = 1024;
    const rlimit limit{kLimit, kLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 1;
    size_t appended = 0;
    try {
      StagedFile file(name);
      TextOut out(file, kCapacity);
      const std::string piece(100, 'x');
      for (; appended < 100000; appended += piece.size()) out.Append(piece);
      out.Flush();
      file.Commit();
    } catch (const Stop& s) {
      // Four blocks fit under the limit; the fifth is refused whole.
      const bool midway = appended >= kLimit && appended <= kLimit + kCapacity;
      const bool message = s.status == -1 && s.message.rfind("\nError: _write failed.", 0) == 0 &&
                           s.message.find("\n  Length=1024\n") != std::string::npos &&
                           s.message.ends_with("\n  File too large");
      code = midway && message ? 42 : 2;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  const fx::Bytes kept = fx::ReadFile(name);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace mw
