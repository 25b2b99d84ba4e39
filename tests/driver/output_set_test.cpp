// The outputs of a whole run as one set: a full disk at any output, an output
// name that cannot be replaced, a signal during the commit, each leaves the
// earlier set as it was or puts the whole new one in place, with no
// temporary left; differing earlier source, include and result files are
// kept as NAME~. Inputs that are not regular files are refused, never waited
// on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "fixture/builder.h"
#include "fixture/child_process.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw::fx {
namespace {

namespace fs = std::filesystem;

// -d -p -w -a on the example: five outputs. The script's comment lines make
// the compiler's log larger than the staged file's buffer, so that the log
// is written while the compile runs.
const std::vector<std::string> kArgs = {"-d", "-p", "-w", "-a", "--seed=7", "demo.h4c", "s.c"};
const std::vector<std::string> kOutputs = {kCompilerDumpFileName, "demo.txt", "demo.c", "demo.h",
                                           "demo1.h4c"};
// The outputs a map maker edits by hand.
const std::vector<std::string> kHandWork = {"demo.c", "demo.h", "demo1.h4c"};

std::string Script() {
  std::string text = "#define MAP_NUMBER 0\nint gold;\nF(){gold = 2;}\n";
  for (int i = 0; i < 3000; ++i)
    text += "// a comment line that the log echoes, " + std::to_string(i) + "\n";
  return text;
}

std::string Text(const std::string& path) {
  const Bytes b = ReadFile(path);
  return std::string(b.begin(), b.end());
}

Bytes Earlier(const std::string& name) {
  const std::string text = "earlier " + name + "\n";
  return Bytes(text.begin(), text.end());
}

// A folder with the run's inputs and, under each output's name, a file of an
// earlier run.
void PutInputsAndEarlierSet(const TempDir& dir) {
  WriteFile(dir.File("demo.h4c"), ExampleCampaign());
  const std::string script = Script();
  WriteFile(dir.File("s.c"), Bytes(script.begin(), script.end()));
  for (const std::string& name : kOutputs) WriteFile(dir.File(name), Earlier(name));
}

void ExpectEarlierSet(const TempDir& dir, const std::vector<std::string>& listing) {
  EXPECT_EQ(dir.Listing(), listing);
  for (const std::string& name : kOutputs)
    EXPECT_EQ(ReadFile(dir.File(name)), Earlier(name)) << name;
}

// The new set in place, the hand work of the earlier one beside it.
void ExpectNewSet(const TempDir& dir, const std::vector<std::string>& listing) {
  std::vector<std::string> expected = listing;
  for (const std::string& name : kHandWork) expected.push_back(name + "~");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Listing(), expected);
  for (const std::string& name : kOutputs)
    EXPECT_NE(ReadFile(dir.File(name)), Earlier(name)) << name;
  for (const std::string& name : kHandWork) {
    EXPECT_EQ(ReadFile(dir.File(name + "~")), Earlier(name)) << name;
  }
}

// With a file-size limit just below each output's size in turn, the run
// ends with the write message and status 255 (never killed by SIGXFSZ), and
// no earlier file is touched: not the log either, whose failed write once
// committed it cut short.
TEST(OutputSetTest, AFullDiskAtAnyOutputLeavesTheEarlierSet) {
  std::map<std::string, uintmax_t> sizes;
  {
    TempDir dir;
    PutInputsAndEarlierSet(dir);
    const ToolResult r = RunTool(MAPWRIGHT_BINARY, dir.Path(), kArgs);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& name : kOutputs) sizes[name] = fs::file_size(dir.File(name));
  }
  // Each output the first to meet the limit when the set is flushed, and the
  // log while the compile still writes it (past its first 64 KB).
  ASSERT_GT(sizes[kCompilerDumpFileName], 2u << 16);
  std::vector<std::pair<std::string, rlim_t>> limits;
  for (const auto& [name, size] : sizes) limits.emplace_back(name, size - 1);
  limits.emplace_back("log while compiling", (3u << 16) / 2);
  for (const auto& [name, limit] : limits) {
    SCOPED_TRACE(name);
    TempDir dir;
    PutInputsAndEarlierSet(dir);
    const std::vector<std::string> before = dir.Listing();
    const ToolResult r = RunTool(MAPWRIGHT_BINARY, dir.Path(), kArgs, limit);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find("\nError: _write failed."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  File too large"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nWritten: none\n"), std::string::npos) << r.out;
    if (name == "log while compiling") {
      EXPECT_EQ(r.out.find("Processing Script ... done"), std::string::npos) << r.out;
    }
    ExpectEarlierSet(dir, before);
  }
}

// A run that ends well replaces the whole set: the hand work that differs is
// kept as NAME~ and said so; a run that writes the same bytes again keeps no
// backup; the next differing file replaces the backup.
TEST(OutputSetTest, HandWorkIsKeptOnceAndOnlyWhenItDiffers) {
  TempDir dir;
  PutInputsAndEarlierSet(dir);
  const std::vector<std::string> before = dir.Listing();
  const ToolResult first = RunTool(MAPWRIGHT_BINARY, dir.Path(), kArgs);
  ASSERT_EQ(first.status, 0) << first.out;
  ExpectNewSet(dir, before);
  EXPECT_NE(first.out.find("\nKept the earlier demo.c as demo.c~\nKept the earlier demo.h as "
                           "demo.h~\nKept the earlier demo1.h4c as demo1.h4c~\n"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find(std::string("\nWritten: ") + kCompilerDumpFileName +
                           " demo.txt demo.c demo.h demo1.h4c\n"),
            std::string::npos)
      << first.out;

  const ToolResult same = RunTool(MAPWRIGHT_BINARY, dir.Path(), kArgs);
  ASSERT_EQ(same.status, 0) << same.out;
  EXPECT_EQ(same.out.find("Kept the earlier"), std::string::npos) << same.out;
  ExpectNewSet(dir, before);

  const Bytes generated = ReadFile(dir.File("demo.c"));
  std::string edited = Text(dir.File("demo.c")) + "// by hand\n";
  WriteFile(dir.File("demo.c"), Bytes(edited.begin(), edited.end()));
  const ToolResult again = RunTool(MAPWRIGHT_BINARY, dir.Path(), kArgs);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("\nKept the earlier demo.c as demo.c~\n"), std::string::npos);
  EXPECT_EQ(again.out.find("Kept the earlier demo.h"), std::string::npos);
  EXPECT_EQ(Text(dir.File("demo.c~")), edited);
  EXPECT_EQ(ReadFile(dir.File("demo.c")), generated);
  EXPECT_EQ(ReadFile(dir.File("demo.h~")), Earlier("demo.h"));
}

// An output name, or the backup name of one, that is a folder stops the run
// before any file is replaced; so does a picture's, although the pictures
// take their names after the set.
TEST(OutputSetTest, AnOutputNameThatIsAFolderStopsTheRunBeforeAnyReplacement) {
  const struct {
    const char* folder;
    bool preview;
  } kCases[] = {
      {"demo1.h4c", false}, {"demo.c~", false}, {"demo.txt", false}, {"demo.m1.l0.png", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder);
    TempDir dir;
    PutInputsAndEarlierSet(dir);
    fs::remove(dir.File(c.folder));
    fs::create_directory(dir.File(c.folder));
    const std::vector<std::string> before = dir.Listing();
    std::vector<std::string> args = kArgs;
    if (c.preview) args.insert(args.begin(), "--preview");
    const ToolResult r = RunTool(MAPWRIGHT_BINARY, dir.Path(), args);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find(std::string("\n  Filename:\"") + c.folder + "\"\n  Mode="),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n  Is a directory\nWritten: none\n"), std::string::npos) << r.out;
    EXPECT_EQ(dir.Listing(), before);
    for (const std::string& name : kOutputs) {
      if (name != c.folder) {
        EXPECT_EQ(ReadFile(dir.File(name)), Earlier(name)) << name;
      }
    }
  }
}

// SIGINT or SIGTERM before the first rename leaves the earlier set; after it,
// the new set is completed before the signal ends the run.
TEST(OutputSetTest, ASignalAtTheCommitLeavesOneWholeSet) {
  const struct {
    StagingMoment moment;
    bool newSet;
  } kCases[] = {{StagingMoment::kPrepared, false}, {StagingMoment::kRenaming, true}};
  const fs::path previous = fs::current_path();
  for (const auto& c : kCases) {
    for (int signal : {SIGINT, SIGTERM}) {
      for (bool named : {false, true}) {
        SCOPED_TRACE(testing::Message() << "moment " << static_cast<int>(c.moment) << ", signal "
                                        << signal << (named ? ", named" : ", unnamed"));
        TempDir dir;
        PutInputsAndEarlierSet(dir);
        const std::vector<std::string> before = dir.Listing();
        const int status = SignalAtMoment(c.moment, signal, [&] {
          fs::current_path(dir.Path());
          UseNamedTemporaries(named);
          RunInProcess(kArgs);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        if (c.newSet) {
          ExpectNewSet(dir, before);
        } else {
          ExpectEarlierSet(dir, before);
        }
      }
    }
  }
  EXPECT_EQ(fs::current_path(), previous);
}

// A run killed outright (no handler sees SIGKILL) once its files were given
// names leaves temporaries, the earlier set intact; the next run that writes
// into the folder removes them.
TEST(OutputSetTest, TemporariesOfAKilledRunGoWithTheNextRun) {
  TempDir dir;
  PutInputsAndEarlierSet(dir);
  const std::vector<std::string> before = dir.Listing();
  const int status = SignalAtMoment(StagingMoment::kPrepared, SIGKILL, [&] {
    fs::current_path(dir.Path());
    RunInProcess(kArgs);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  const auto temporaries = [&] {
    size_t n = 0;
    for (const std::string& name : dir.Listing()) n += name.starts_with(".mw-") ? 1 : 0;
    return n;
  };
  EXPECT_EQ(temporaries(), kOutputs.size() + kHandWork.size());  // the files and the backups
  for (const std::string& name : kOutputs) EXPECT_EQ(ReadFile(dir.File(name)), Earlier(name));

  const ToolResult next = RunTool(MAPWRIGHT_BINARY, dir.Path(), {"-d", "demo.h4c"});
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(dir.Listing(), before);
}

// Inputs that are not regular files, too large or unreadable: refused with
// the reason, as the campaign, the script or an include, and the run goes
// on to its end (a FIFO is never waited on, /dev/zero never read).
TEST(OutputSetTest, InputsThatAreNotRegularFilesAreRefused) {
  TempDir dir;
  WriteFile(dir.File("demo.h4c"), ExampleCampaign());
  ASSERT_EQ(mkfifo(dir.File("fifo.h4c").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo.c").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo.h").c_str(), 0600), 0);
  fs::create_directory(dir.File("folder.h"));
  // Sparse: refused by its size before a byte is read.
  for (const char* big : {"big.c", "big.h"}) {
    WriteFile(dir.File(big), {});
    fs::resize_file(dir.File(big), (size_t{64} << 20) + 1);
  }
  const std::string includes =
      "#include \"fifo.h\"\n#include \"/dev/zero\"\n#include \"big.h\"\n#include "
      "\"folder.h\"\n#include \"/proc/self/mem\"\nint x;\n";
  WriteFile(dir.File("i.c"), Bytes(includes.begin(), includes.end()));
  const std::string scriptFailure = "\n *** Error *** Script source file open failure\n  ";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> messages;
  } kCases[] = {
      {{"fifo.h4c"}, 255, {"\n  Filename:\"fifo.h4c\"\n  Mode=0\n  Not a regular file (a FIFO)"}},
      {{"-c", "demo.h4c", "fifo.h4c"}, 255, {"\n  Not a regular file (a FIFO)"}},
      {{"-a", "demo.h4c", "fifo.c"},
       255,
       {scriptFailure + "\"fifo.c\": Not a regular file (a FIFO)"}},
      {{"-a", "demo.h4c", "big.c"}, 255, {scriptFailure + "\"big.c\": Larger than 64 MB"}},
      {{"-a", "demo.h4c", "i.c"},
       1,
       {"i.c:1:10: error: open failure on include file \"fifo.h\": Not a regular file (a FIFO)\n",
        "i.c:2:10: error: open failure on include file \"/dev/zero\": Not a regular file (a "
        "character device)\n",
        "i.c:3:10: error: open failure on include file \"big.h\": Larger than 64 MB\n",
        "i.c:4:10: error: open failure on include file \"folder.h\": Is a directory\n",
        "i.c:5:10: error: open failure on include file \"/proc/self/mem\": Input/output error\n",
        "\n*** Error *** 5 errors in script file \"i.c\""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments.back());
    const ToolResult r = RunTool(MAPWRIGHT_BINARY, dir.Path(), c.arguments);
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const std::string& message : c.messages) {
      EXPECT_NE(r.out.find(message), std::string::npos) << message << "\n---\n" << r.out;
    }
    EXPECT_TRUE(r.out.ends_with("\n *** Press any key ***")) << r.out;
  }
}

// A write version the writer does not know is said, and the maps are
// written in their own formats, as with 0.
TEST(OutputSetTest, AnUnknownWriteVersionIsSaid) {
  TempDir dir;
  WriteFile(dir.File("demo.h4c"), ExampleCampaign());
  const std::string warning = "\n*** Warning *** Write version 3 unknown";
  const ToolResult own = RunTool(MAPWRIGHT_BINARY, dir.Path(), {"-wv0", "--seed=1", "demo.h4c"});
  ASSERT_EQ(own.status, 0) << own.out;
  EXPECT_EQ(own.out.find("*** Warning ***"), std::string::npos) << own.out;
  const Bytes written = ReadFile(dir.File("demo1.h4c"));
  const ToolResult unknown =
      RunTool(MAPWRIGHT_BINARY, dir.Path(), {"-wv3", "--seed=1", "demo.h4c"});
  ASSERT_EQ(unknown.status, 0) << unknown.out;
  EXPECT_NE(unknown.out.find(warning + " (1 = 1.x, 2 = 2.x, 0 = each map's own): each map is "
                                       "written in its own format"),
            std::string::npos)
      << unknown.out;
  EXPECT_EQ(ReadFile(dir.File("demo1.h4c")), written);
}

}  // namespace
}  // namespace mw::fx
