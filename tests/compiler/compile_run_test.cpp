// The -a step of a run: the script file is compiled after the load, its
// reports are printed, the dump file is written in the working directory, and
// a run whose source had errors goes on to its end but ends with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/console.h"
#include "campaign/loader.h"
#include "compiler/compiler.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw::fx {
namespace {

namespace fs = std::filesystem;

class CompileRun : public ::testing::Test {
 protected:
  CompileRun() : previous_(fs::current_path()) {
    fs::current_path(dir_.Path());
    WriteFile(dir_.File("demo.h4c"), ExampleCampaign());
  }
  ~CompileRun() override { fs::current_path(previous_); }

  void Script(const std::string& text) {
    std::ofstream(dir_.File("s.c"), std::ios::binary) << text;
  }
  std::string DumpText() const {
    std::ifstream in(dir_.File(kCompilerDumpFileName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir dir_;
  fs::path previous_;
};

TEST_F(CompileRun, CleanSourceEndsNormally) {
  Script("#define MAP_NUMBER 1\nint gold;\nF(){gold = 2;}\n");
  const RunResult r = RunInProcess({"-a", "-w", "demo.h4c", "s.c"});
  EXPECT_EQ(r.status, 0) << r.out;
  // The example's army and dwelling of each map carry events named with the
  // default template: placement rings them and says so before the dump.
  EXPECT_NE(r.out.find("\nProcessing Script ... done"
                       "\nEvents: map 0: 29 triggers placed around 2 objects"
                       "\nEvents: map 1: 29 triggers placed around 2 objects\nDumping ... done"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(std::string("\nWritten: ") + kCompilerDumpFileName + " demo1.h4c"),
            std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(DumpText(), ";;\n;#define MAP_NUMBER 1\n;int gold;\n;F(){gold = 2;}\n");
  EXPECT_TRUE(fs::exists(dir_.File("demo1.h4c")));
}

TEST_F(CompileRun, ErrorsEndTheRunWithStatusOne) {
  Script("#define MAP_NUMBER 0\nint x;F(){f_Win(x);\n}\nG(){ 5 = 1; }\n");
  const RunResult r = RunInProcess({"-a", "-w", "demo.h4c", "s.c"});
  EXPECT_EQ(r.status, 1);
  // Every stage still ran but the result: a map with a refused script is
  // not written. The last lines say why the status is 1 and why there is
  // no result.
  EXPECT_TRUE(r.out.ends_with(std::string("\n*** Error *** 2 errors in script file \"s.c\"") +
                              "\nWritten: " + kCompilerDumpFileName +
                              " (no demo1.h4c: errors in the script)" + kPrompt))
      << r.out;
  EXPECT_NE(r.out.find("\nDumping ... done"), std::string::npos);
  // The reports end with their total, on a line of its own.
  EXPECT_NE(r.out.find("\nnot a variable\n2 errors\ndone\nEvents: "), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_.File("demo1.h4c")));
  // One report for each mistake.
  EXPECT_EQ(r.err,
            "s.c:2:18: error: cannot be a variable parameter in standard function call\n"
            "s.c:4:9: error: not a variable\n");
  EXPECT_NE(
      DumpText().find(";int x;F(){f_Win(x);\n;                 ^- cannot be a variable parameter"),
      std::string::npos)
      << DumpText();
}

// Everything of a campaign's trees (nodes, arrays, texts), read or
// compiled, comes from the campaign's own pool and goes with it: loads and
// compiling runs repeated in one process take nothing from the process-wide
// pool, and each load of the same file takes as much as the one before.
TEST_F(CompileRun, RepeatedRunsKeepEveryTreeInItsCampaign) {
  Script("#define MAP_NUMBER 1\nint gold;\nF(){gold = 2; if (gold > 1) f_Win(1);}\n");
  const size_t processBytes = CurrentScriptNodePool().Memory().BytesHeld();
  const size_t processNodes = CurrentScriptNodePool().Size();
  size_t firstLoad = 0;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    {
      CampaignFile campaign;
      std::ostringstream console;
      SetConsole(&console, &console);
      LoadCampaign(campaign, dir_.File("demo.h4c"));
      SetConsole(nullptr);
      ASSERT_GT(campaign.nodes->Size(), 0u);
      if (run == 0) firstLoad = campaign.nodes->Memory().BytesHeld();
      EXPECT_EQ(campaign.nodes->Memory().BytesHeld(), firstLoad);
    }
    const RunResult r = RunInProcess({"-a", "-w", "demo.h4c", "s.c"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(CurrentScriptNodePool().Size(), processNodes);
    EXPECT_EQ(CurrentScriptNodePool().Memory().BytesHeld(), processBytes);
  }
}

TEST_F(CompileRun, DumpFileIsNeverAnInput) {
  // The campaign itself under the dump file's name: refused before anything
  // is read or written.
  fs::copy_file(dir_.File("demo.h4c"), dir_.File(kCompilerDumpFileName));
  Script("int x;\n");
  const std::vector<std::string> before = dir_.Listing();
  const RunResult r = RunInProcess({"-a", kCompilerDumpFileName, "s.c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(std::string("\n*** Error *** Output file \"") + kCompilerDumpFileName +
                       "\" would overwrite input file \"" + kCompilerDumpFileName + "\""),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir_.Listing(), before);
  EXPECT_EQ(ReadFile(dir_.File(kCompilerDumpFileName)), ExampleCampaign());
}

TEST_F(CompileRun, MissingScriptFileIsFatal) {
  const RunResult r = RunInProcess({"-a", "demo.h4c", "none.c"});
  EXPECT_EQ(r.status, -1);
  // The dump file was opened first.
  EXPECT_TRUE(r.out.ends_with(std::string("\n *** Error *** Script source file open failure") +
                              "\nWritten: " + kCompilerDumpFileName + kPrompt))
      << r.out;
}

}  // namespace
}  // namespace mw::fx
