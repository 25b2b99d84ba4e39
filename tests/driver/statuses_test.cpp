// Statuses and messages of whole runs: files that are not campaigns end with
// status 1, a stop that names no place is followed by the place, and the exit
// prompt does not wait while nobody sees it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fixture/builder.h"
#include "fixture/run_in_process.h"

namespace mw {
namespace {

using fx::kNoneWritten;
using fx::kPrompt;
using fx::RunInProcess;
using fx::RunResult;

TEST(StatusesTest, FileThatIsNoCampaignEndsWithStatusOne) {
  fx::TempDir dir;
  const struct {
    const char* label;
    fx::Bytes file;
    const char* message;
  } kCases[] = {
      {"other bytes", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "\nNot H4 map"},
      {"container version 21", fx::CampaignBuilder().ContainerVersion(21).Build(),
       "\nUnsupported version of H4 map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string castle = dir.File("castle.h4c");
    fx::WriteFile(castle, c.file);
    for (const fx::Args& args : {fx::Args{castle}, fx::Args{"-w", castle}}) {
      const RunResult r = RunInProcess(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.out.ends_with(std::string(c.message) + kNoneWritten + kPrompt)) << r.out;
    }
    // As the second campaign too: the run ends before the main one is read.
    fx::WriteFile(dir.File("main.h4c"), fx::SingleMapFile(fx::MapBuilder(28).Build()));
    const RunResult second = RunInProcess({"-c", dir.File("main.h4c"), castle});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.out.ends_with(std::string(c.message) + kNoneWritten + kPrompt))
        << second.out;
    EXPECT_EQ(second.out.find("File Name"), second.out.rfind("Second File Name") + 7);
  }
}

// The place of a stop is printed on a line of its own after the message.
TEST(StatusesTest, StopThatNamesNoPlaceIsFollowedByIt) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("main.h4c"), fx::SingleMapFile(fx::MapBuilder(28).Build()));
  fx::WriteFile(dir.File("piece.h4c"), fx::SingleMapFile(fx::MapBuilder(28).Build()));
  const RunResult copy = RunInProcess({"-c", "-sm1", dir.File("main.h4c"), dir.File("piece.h4c")});
  EXPECT_EQ(copy.status, 1);
  EXPECT_TRUE(
      copy.out.ends_with("\nCopying ... \nSource map number is incorrect"
                         "\n  The second campaign has map 0 only; 1 was given" +
                         std::string(kNoneWritten) + kPrompt))
      << copy.out;

  fx::WriteFile(dir.File("new.h4c"),
                fx::SingleMapFile(fx::MapBuilder(29)
                                      .Add(fx::SignObject({2, 3, 0}, "a sign"))
                                      .Add(fx::PlainObject({9, 11, 0}, 0).RawType(17))
                                      .Build()));
  const RunResult write = RunInProcess({"-wv1", dir.File("new.h4c")});
  EXPECT_EQ(write.status, 1);
  EXPECT_TRUE(write.out.ends_with(
      "\nSaving ... \n*** Error *** New Type of Object found. Map cannot be written in Old map "
      "format\n  Map 0, object 1 (type 17) at X 10, Y 12, level 0" +
      std::string(kNoneWritten) + kPrompt))
      << write.out;
}

// A message of the copy that the run follows with its "done" ends with a line
// break, so that "done" stands on a line of its own.
TEST(StatusesTest, CopyMessagesEndBeforeTheRunsDone) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("main.h4c"), fx::SingleMapFile(fx::MapBuilder(28).Size(20).Build()));
  fx::WriteFile(dir.File("piece.h4c"),
                fx::SingleMapFile(
                    fx::MapBuilder(28).Size(36).Add(fx::SignObject({17, 17, 0}, "far")).Build()));
  // The piece goes 12 columns further right than it came from: the sign would
  // stand beyond the target's edge.
  const RunResult r = RunInProcess({"-c", "-tX30Y0", dir.File("main.h4c"), dir.File("piece.h4c")});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\nCopying ... \n*** Warning *** 1 copied objects fell outside the target "
                       "map and were left out\ndone\n Copied "),
            std::string::npos)
      << r.out;
}

// With standard input a terminal but the output going to a file, nobody sees
// the prompt: the tool must end without waiting for a key.
TEST(StatusesTest, PromptDoesNotWaitWhenTheOutputIsNoTerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    GTEST_SKIP() << "no pseudo-terminal on this machine";
  }
  const char* terminal = ptsname(master);
  ASSERT_NE(terminal, nullptr);
  fx::TempDir dir;
  const std::string out = dir.File("out.log");
  // timeout ends a run that waits, with status 124.
  const std::string command =
      "timeout 10 '" MAPWRIGHT_BINARY "' <'" + std::string(terminal) + "' >'" + out + "' 2>&1";
  const int raw = std::system(command.c_str());
  close(master);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const fx::Bytes written = fx::ReadFile(out);
  EXPECT_TRUE(std::string(written.begin(), written.end()).ends_with(kPrompt));
}

}  // namespace
}  // namespace mw
