// Staged output files: absent until committed, an earlier file untouched by a
// temporary given up, links replaced rather than written through, names of
// any legal length, failed writes and interruptions leaving nothing behind;
// with unnamed temporaries and with named ones.
#include "base/staged_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "fixture/builder.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderContents(const fx::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Text(const std::string& path) {
  const fx::Bytes b = fx::ReadFile(path);
  return std::string(b.begin(), b.end());
}

const fx::Bytes kOld = {'o', 'l', 'd'};

class StagedFileTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseNamedTemporaries(GetParam()); }
  void TearDown() override { UseNamedTemporaries(false); }
  fx::TempDir dir_;
};

TEST_P(StagedFileTest, TakesItsNameOnlyWhenCommitted) {
  const std::string name = dir_.File("out.txt");
  fx::WriteFile(name, kOld);
  {
    StagedFile file(name);
    file.Text() << "new " << 42;
    file.Write(fx::Bytes{'!'});
    EXPECT_EQ(Text(name), "old");
    file.Commit();
    EXPECT_TRUE(file.Committed());
  }
  EXPECT_EQ(Text(name), "new 42!");
  EXPECT_EQ(FolderContents(dir_), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST_P(StagedFileTest, GivenUpItLeavesNothing) {
  const std::string name = dir_.File("out.txt");
  fx::WriteFile(name, kOld);
  {
    StagedFile file(name);
    file.Text() << std::string(200000, 'x');  // beyond the buffer: on the disk already
    StagedFile other(dir_.File("new.txt"));
    other.Write(kOld);
  }
  EXPECT_EQ(Text(name), "old");
  EXPECT_EQ(FolderContents(dir_), std::vector<std::string>{"out.txt"});
}

TEST_P(StagedFileTest, ALinkAtTheNameIsReplacedNotWrittenThrough) {
  const std::string target = dir_.File("other.txt");
  const std::string name = dir_.File("out.txt");
  fx::WriteFile(target, kOld);
  fs::create_symlink(target, name);
  StagedFile file(name);
  file.Text() << "new";
  file.Commit();
  EXPECT_FALSE(fs::is_symlink(name));
  EXPECT_EQ(Text(name), "new");
  EXPECT_EQ(Text(target), "old");
}

TEST_P(StagedFileTest, TheLongestLegalNameWorks) {
  const std::string name = dir_.File(std::string(255, 'n'));
  StagedFile file(name);
  file.Text() << "new";
  file.Commit();
  EXPECT_EQ(Text(name), "new");
  EXPECT_EQ(FolderContents(dir_).size(), 1u);
}

TEST_P(StagedFileTest, AMissingFolderGivesTheCreateMessage) {
  const std::string name = dir_.File("absent/out.txt");
  try {
    StagedFile file(name);
    ADD_FAILURE() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.message.rfind("\nError:_open failed.\n  Filename:\"" + name + "\"", 0), 0u)
        << s.message;
  }
}

// A write that the system refuses (here: beyond the file size limit of a
// child process) stops with the write message and the system's reason, and
// the earlier file stays as it was.
TEST_P(StagedFileTest, AFailedWriteStopsAndLeavesTheEarlierFile) {
  const std::string name = dir_.File("out.txt");
  fx::WriteFile(name, kOld);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 1;
    try {
      StagedFile file(name);
      file.Text() << std::string(100000, 'x');
      file.Commit();
    } catch (const Stop& s) {
      const bool expected = s.status == -1 && s.message.rfind("\nError: _write failed.", 0) == 0 &&
                            s.message.ends_with("\n  File too large");
      code = expected ? 42 : 2;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(Text(name), "old");
  EXPECT_EQ(FolderContents(dir_), std::vector<std::string>{"out.txt"});
}

// Interrupted in the middle of writing, the process leaves the earlier file
// and nothing else, for each signal the cleanup handles.
TEST_P(StagedFileTest, AnInterruptedWriteLeavesNothing) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const std::string name = dir_.File("out.txt");
    fx::WriteFile(name, kOld);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StagedFile file(name);
      file.Write(fx::Bytes(100000, 'x'));
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Text(name), "old");
    EXPECT_EQ(FolderContents(dir_), std::vector<std::string>{"out.txt"});
  }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, StagedFileTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Named" : "Unnamed";
                         });

}  // namespace
}  // namespace mw
