// Staged output files: absent until committed, an earlier file untouched by a
// temporary given up, links replaced rather than written through, names of
// any legal length, failed writes and interruptions leaving nothing behind;
// sets committed all together or not at all, differing earlier files kept as
// NAME~, temporaries of dead processes removed; with unnamed temporaries and
// with named ones.
#include "base/staged_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "fixture/builder.h"
#include "fixture/child_process.h"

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

// A set whose one output name is a folder, or whose one file failed to be
// written, commits nothing: every earlier file stays, no temporary is left.
TEST_P(StagedFileTest, ASetWithOneBadMemberCommitsNothing) {
  const std::vector<std::string> names = {dir_.File("a.txt"), dir_.File("b.txt"),
                                          dir_.File("c.txt")};
  for (const std::string& name : names) fx::WriteFile(name, kOld);
  fs::create_directory(dir_.File("folder"));
  const std::vector<std::string> before = FolderContents(dir_);
  {
    std::vector<std::unique_ptr<StagedFile>> files;
    for (const std::string& name : names) files.push_back(std::make_unique<StagedFile>(name));
    files.push_back(std::make_unique<StagedFile>(dir_.File("folder")));
    std::vector<StagedFile*> set;
    for (const auto& file : files) {
      file->Write(fx::Bytes(1000, 'n'));
      set.push_back(file.get());
    }
    try {
      CommitTogether(set);
      ADD_FAILURE() << "no stop";
    } catch (const Stop& s) {
      EXPECT_EQ(s.status, -1);
      EXPECT_TRUE(s.message.ends_with("\n  Is a directory")) << s.message;
    }
    for (const auto& file : files) EXPECT_FALSE(file->Committed());
  }
  EXPECT_EQ(FolderContents(dir_), before);
  for (const std::string& name : names) EXPECT_EQ(Text(name), "old");
}

// The backup's name is checked with the rest before the first rename: an
// output whose name is as long as the folder allows has no room for the "~",
// and the earlier files it would have been committed with stay as they were.
TEST_P(StagedFileTest, ABackupNameTooLongCommitsNothing) {
  const std::string first = dir_.File("castle.txt");
  const std::string longest = dir_.File(std::string(255, 'n'));
  for (const std::string& name : {first, longest}) fx::WriteFile(name, kOld);
  const std::vector<std::string> before = FolderContents(dir_);
  {
    StagedFile a(first);
    StagedFile b(longest);
    b.KeepEarlier();
    a.Text() << "new";
    b.Text() << "new";
    StagedFile* const set[] = {&a, &b};
    try {
      CommitTogether(set);
      ADD_FAILURE() << "no stop";
    } catch (const Stop& s) {
      EXPECT_EQ(s.status, -1);
      EXPECT_NE(s.message.find(std::string(255, 'n') + "~"), std::string::npos) << s.message;
      EXPECT_TRUE(s.message.ends_with("\n  File name too long")) << s.message;
    }
    EXPECT_FALSE(a.Committed());
    EXPECT_FALSE(b.Committed());
  }
  EXPECT_EQ(FolderContents(dir_), before);
  EXPECT_EQ(Text(first), "old");
  EXPECT_EQ(Text(longest), "old");
}

// Hand work: an earlier file whose bytes differ is kept as NAME~ (replacing an
// earlier backup), one with the same bytes is not; a symbolic link there is
// kept as the link.
TEST_P(StagedFileTest, ADifferingEarlierFileIsKeptAsBackup) {
  const std::string name = dir_.File("castle.c");
  const std::string backup = name + "~";
  const auto commit = [&](const std::string& text) {
    StagedFile file(name);
    file.KeepEarlier();
    file.Text() << text;
    file.Commit();
    return file.KeptEarlier();
  };
  EXPECT_FALSE(commit("first"));  // nothing there before
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_FALSE(commit("first"));  // the same bytes
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_TRUE(commit("second"));
  EXPECT_EQ(Text(backup), "first");
  EXPECT_TRUE(commit("third"));
  EXPECT_EQ(Text(backup), "second");
  EXPECT_TRUE(commit("thirds"));  // same start, one byte longer
  EXPECT_EQ(Text(backup), "third");
  EXPECT_EQ(Text(name), "thirds");

  const std::string target = dir_.File("elsewhere.c");
  fx::WriteFile(target, kOld);
  fs::remove(name);
  fs::create_symlink(target, name);
  EXPECT_TRUE(commit("fourth"));
  EXPECT_TRUE(fs::is_symlink(backup));
  EXPECT_EQ(Text(backup), "old");
  EXPECT_EQ(Text(name), "fourth");
  EXPECT_EQ(FolderContents(dir_),
            (std::vector<std::string>{"castle.c", "castle.c~", "elsewhere.c"}));

  // Without the request no backup is made.
  StagedFile plain(name);
  plain.Text() << "fifth";
  plain.Commit();
  EXPECT_FALSE(plain.KeptEarlier());
  EXPECT_TRUE(fs::is_symlink(backup));
}

// The earlier file is compared with the new bytes as they are written, block
// by block; the answer stands only while the name holds that same file,
// unchanged, and the commit compares afresh when it does not.
TEST_P(StagedFileTest, TheEarlierFileIsComparedOverEveryBlock) {
  const std::string name = dir_.File("castle.c");
  const std::string backup = name + "~";
  // Blocks larger than the comparison's pieces, the last one short.
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string late = text;
  late[late.size() - 7] ^= 1;
  std::string early = text;
  early[3] ^= 1;
  const std::vector<std::string_view> blocks = {std::string_view(text).substr(0, 70000),
                                                std::string_view(text).substr(70000, 140000),
                                                std::string_view(text).substr(210000)};
  const struct {
    const char* what;
    std::string before;  // the earlier file when the writing starts
    const char* during;  // what replaces it after the first block, if anything
    bool kept;
  } kCases[] = {
      {"the same bytes", text, nullptr, false},
      {"one byte differs in the last block", late, nullptr, true},
      {"one byte differs in the first block", early, nullptr, true},
      {"the earlier file is one byte shorter", text.substr(0, text.size() - 1), nullptr, true},
      {"the earlier file is one byte longer", text + "x", nullptr, true},
      {"replaced by the new bytes while writing", late, "same", false},
      {"replaced by other bytes while writing", text, "other", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(backup);
    fx::WriteFile(name, fx::Bytes(c.before.begin(), c.before.end()));
    StagedFile file(name);
    file.KeepEarlier();
    for (size_t b = 0; b < blocks.size(); ++b) {
      file.Write(blocks[b]);
      if (b != 0 || c.during == nullptr) continue;
      const std::string now = std::string(c.during) == "same" ? text : "other";
      const std::string swap = dir_.File("swap");
      fx::WriteFile(swap, fx::Bytes(now.begin(), now.end()));
      fs::rename(swap, name);
    }
    file.Commit();
    EXPECT_EQ(file.KeptEarlier(), c.kept);
    EXPECT_EQ(fs::exists(backup), c.kept);
    EXPECT_EQ(Text(name), text);
  }
}

// A file whose write failed is never committed, even when asked to.
TEST_P(StagedFileTest, AFailedFileIsNeverCommitted) {
  const std::string name = dir_.File("out.txt");
  fx::WriteFile(name, kOld);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 2;
    {
      StagedFile file(name);
      try {
        file.Write(fx::Bytes(100000, 'x'));
      } catch (const Stop&) {
        code = file.Failed() ? 3 : 4;
      }
      try {
        if (code == 3) file.Commit();
      } catch (const Stop& s) {
        code = s.message.find("was not written in full") != std::string::npos ? 42 : 5;
      }
    }  // given up here
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(Text(name), "old");
  EXPECT_EQ(FolderContents(dir_), std::vector<std::string>{"out.txt"});
}

// ---- Signals at the moments of a commit --------------------------------------
//
// A child process stages a set and stops at a moment of the commit (a hook
// that tells the parent and waits for a byte); the parent signals it there.
// Before the first rename the earlier set stays; once a rename was made, the
// signal waits until the whole set is in place. Either way no temporary is
// left, also for more files than a fixed table would hold.

TEST_P(StagedFileTest, ASignalDuringTheCommitLeavesOneWholeSet) {
  constexpr int kFiles = 100;
  const struct {
    StagingMoment moment;
    bool newSet;
  } kCases[] = {{StagingMoment::kPrepared, false}, {StagingMoment::kRenaming, true}};
  for (const auto& c : kCases) {
    for (int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(testing::Message()
                   << "moment " << static_cast<int>(c.moment) << ", signal " << signal);
      fx::TempDir dir;
      std::vector<std::string> names;
      for (int i = 0; i < kFiles; ++i) {
        names.push_back(dir.File("out" + std::to_string(i)));
        fx::WriteFile(names.back(), kOld);
      }
      const std::vector<std::string> before = FolderContents(dir);
      const int status = fx::SignalAtMoment(c.moment, signal, [&] {
        std::vector<std::unique_ptr<StagedFile>> files;
        std::vector<StagedFile*> set;
        for (const std::string& name : names) {
          files.push_back(std::make_unique<StagedFile>(name));
          files.back()->Text() << "new";
          set.push_back(files.back().get());
        }
        CommitTogether(set);
      });
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(FolderContents(dir), before);
      for (const std::string& name : names) EXPECT_EQ(Text(name), c.newSet ? "new" : "old");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, StagedFileTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Named" : "Unnamed";
                         });

// A named temporary is known to the cleanup before it exists: a signal right
// after its creation removes it.
TEST(NamedTemporaryTest, ASignalRightAfterCreationLeavesNothing) {
  fx::TempDir dir;
  const std::string name = dir.File("out.txt");
  fx::WriteFile(name, kOld);
  UseNamedTemporaries(true);
  const int status = fx::SignalAtMoment(StagingMoment::kTemporaryCreated, SIGINT, [&] {
    StagedFile file(name);
    for (;;) pause();
  });
  UseNamedTemporaries(false);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(FolderContents(dir), std::vector<std::string>{"out.txt"});
}

// What a killed process left behind is removed by the next one that stages a
// file in the folder, and only that: temporaries of a live process (this
// one), of another machine and names that merely look alike stay.
TEST(NamedTemporaryTest, TemporariesOfDeadProcessesAreRemoved) {
  fx::TempDir dir;
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = TemporaryNamePrefix(dead) + "Ab12Cd";
  const std::vector<std::string> kept = {
      TemporaryNamePrefix(getpid()) + "Ab12Cd",            // a live process
      ".mw-00000000-" + std::to_string(dead) + "-Ab12Cd",  // another machine
      TemporaryNamePrefix(dead) + "Ab12Cde",               // not the pattern
      ".mw-Ab12Cd",                                        // an older kind of name
      "castle.c",
  };
  fx::WriteFile(dir.File(stale), kOld);
  for (const std::string& name : kept) fx::WriteFile(dir.File(name), kOld);
  StagedFile file(dir.File("out.txt"));
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderContents(dir), expected);
}

}  // namespace
}  // namespace mw
