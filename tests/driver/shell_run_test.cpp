// Whole runs as a shell or a script starts them: the name template with its
// quotes taken by the shell, map numbers the campaign lacks, what placement
// and the copy report, --quiet and --no-prompt, --verify with two campaigns,
// and pictures of many maps under a small limit of open files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "driver/exit_prompt.h"
#include "driver/run.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw::fx {
namespace {

// An army at row 10, column 20 whose triggerable event is named "Guard_gate".
Bytes GuardedMap() {
  ArmyRec army;
  army.events.triggerable = {Event().Name("Guard_gate")};
  return MapBuilder(28).Size(36).Add(ArmyObject({10, 20, 0}, army)).Build();
}

class ShellRunTest : public testing::Test {
 protected:
  std::string File(const std::string& name) const { return dir_.File(name); }
  TempDir dir_;
};

// The shell takes the quotes of -en'Guard': the tool gets -enGuard and must
// place the same triggers as with the quotes.
TEST_F(ShellRunTest, TemplateWithoutQuotesPlacesTheSameTriggers) {
  WriteFile(File("g.h4c"), SingleMapFile(GuardedMap()));
  const RunResult bare = RunInProcess({"-enGuard", "-w", "--seed=7", File("g.h4c")});
  ASSERT_EQ(bare.status, 0) << bare.out;
  EXPECT_NE(bare.out.find("\nEvents: map 0: 20 triggers placed around 1 object"), std::string::npos)
      << bare.out;
  EXPECT_EQ(bare.out.find("Unknown option letter"), std::string::npos) << bare.out;
  const Bytes withoutQuotes = ReadFile(File("g1.h4c"));
  const RunResult quoted = RunInProcess({"-en'Guard'", "-w", "--seed=7", File("g.h4c")});
  ASSERT_EQ(quoted.status, 0);
  EXPECT_EQ(ReadFile(File("g1.h4c")), withoutQuotes);
  const CampaignFile back = LoadQuietly(File("g1.h4c"));
  // 20 triggers, the marker and the army.
  EXPECT_EQ(back.maps[0].objects.size(), 22u);

  // Asked for and nothing found: the run says so.
  const RunResult none = RunInProcess({"-enPatrol", File("g.h4c")});
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("\nEvents: no object was given triggers"), std::string::npos) << none.out;
  EXPECT_EQ(none.out.find("\nEvents: map"), std::string::npos);
}

// A map number the campaign lacks would make its stage do nothing: it is
// refused before anything is written, as the copy's are.
TEST_F(ShellRunTest, MapNumbersTheCampaignLacksAreRefused) {
  WriteFile(File("demo.h4c"), ExampleCampaign());  // two maps
  WriteFile(File("one.h4c"), SingleMapFile(GuardedMap()));
  const struct {
    Args args;
    const char* message;
    const char* place;
  } cases[] = {
      {{"-em7", "-w"},
       "\nEvent map number is incorrect",
       "Map numbers of the campaign are 0 to 1; 7 was given"},
      {{"-em-3", "-w"},
       "\nEvent map number is incorrect",
       "Map numbers of the campaign are 0 to 1; -3 was given"},
      {{"-pm2", "-d"},
       "\nScript source map number is incorrect",
       "Map numbers of the campaign are 0 to 1; 2 was given"},
      {{"-tm2", "-w"},
       "\nTarget map number is incorrect",
       "Map numbers of the campaign are 0 to 1; 2 was given"},
      {{"-sm1", "-w", "one.h4c"},
       "\nSource map number is incorrect",
       "The campaign has map 0 only; 1 was given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Args args = {File("demo.h4c")};
    for (const std::string& a : c.args) args.push_back(a == "one.h4c" ? File(a) : a);
    const RunResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(std::string(c.message) + "\n  " + c.place + kNoneWritten + kPrompt),
              std::string::npos)
        << r.out;
    EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"demo.h4c", "one.h4c"}));
  }
  // -pa and -em-1 name all maps.
  EXPECT_EQ(RunInProcess({"-pa", "-em-1", File("demo.h4c")}).status, 0);
  // A piece given without -c: the run goes on and says that nothing is copied.
  const RunResult piece = RunInProcess({"-sX5Y5x15y15", File("demo.h4c")});
  EXPECT_EQ(piece.status, 0);
  EXPECT_NE(piece.out.find("\n*** Warning *** Options -s and -t set the piece to copy; without -c "
                           "nothing is copied"),
            std::string::npos)
      << piece.out;
}

// The copy names what it did; a copy that would copy nothing is refused with
// no output; objects of colours without a player in the target are named.
TEST_F(ShellRunTest, CopyReportsWhatItDidAndRefusesAnEmptyPiece) {
  MineRec orange;
  orange.owner = 3;
  MineRec red;
  red.owner = 0;
  WriteFile(File("piece.h4c"), SingleMapFile(MapBuilder(28)
                                                 .Size(20)
                                                 .Players(4)
                                                 .Add(MineObject({9, 9, 0}, orange))
                                                 .Add(MineObject({10, 10, 0}, red))
                                                 .Add(MineObject({10, 9, 0}, orange))
                                                 .Build()));
  WriteFile(
      File("main.h4c"),
      SingleMapFile(MapBuilder(28).Size(20).Players(2).Add(SignObject({8, 8, 0}, "x")).Build()));
  // The whole map (220 cells: rows of 2, 4, ... 20, 20, ... 2 cells) replaces
  // the target's, its sign removed; red has a player there, orange none.
  const RunResult r = RunInProcess({"-c", "-w", File("main.h4c"), File("piece.h4c")});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\nCopying ... \n*** Warning *** 2 copied objects are owned by colours the "
                       "target map has no player for (ORANGE 2)\ndone"
                       "\n Copied 220 cells and 3 objects, removed 1 objects of the target map"),
            std::string::npos)
      << r.out;

  const RunResult empty =
      RunInProcess({"-c", "-sX10Y10x2y2", "-w", File("main.h4c"), File("piece.h4c")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.out.find("\nCopying ... \n*** Error *** The corners of the piece enclose no "
                           "cell\n  top corner X10 Y10, bottom corner x2 y2"),
            std::string::npos)
      << empty.out;
  EXPECT_TRUE(empty.out.ends_with(std::string(kNoneWritten) + kPrompt));
}

TEST_F(ShellRunTest, QuietRunsPrintTheWrittenLineAndProblemsOnStandardError) {
  WriteFile(File("demo.h4c"), ExampleCampaign());
  const RunResult r = RunInProcess({"--quiet", "-d", "-q", File("demo.h4c")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Written: " + File("demo.txt") + "\n");
  EXPECT_EQ(r.err, "*** Warning *** Unknown option letter 'q' in argument \"-q\" ignored\n");

  const RunResult refused = RunInProcess({"--quiet", "-em9", "-d", File("demo.h4c")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "Written: none\n");
  EXPECT_EQ(
      refused.err,
      "Event map number is incorrect\n  Map numbers of the campaign are 0 to 1; 9 was given\n");

  // A file that is not there: the reader's error, then the place it names.
  const RunResult missing = RunInProcess({"--quiet", File("absent.h4c")});
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.out, "Written: none\n");
  EXPECT_NE(missing.err.find("absent.h4c"), std::string::npos) << missing.err;

  // The same run without --quiet prints its stages and keeps the texts.
  const RunResult loud = RunInProcess({"-d", File("demo.h4c")});
  EXPECT_NE(loud.out.find("\nDumping ... done"), std::string::npos);
  EXPECT_EQ(loud.err, "");
}

TEST_F(ShellRunTest, NoPromptNeverWaitsAndTheEnvironmentAsksTheSame) {
  WriteFile(File("demo.h4c"), ExampleCampaign());
  // RunInProcess counts the waits: none with --no-prompt, the prompt printed.
  const RunResult r = RunInProcess({"--no-prompt", File("demo.h4c")});
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(setenv("MAPWRIGHT_NO_PROMPT", "1", 1), 0);
  EXPECT_TRUE(NoPromptAsked());
  const RunResult env = RunInProcess({File("demo.h4c")});
  EXPECT_EQ(env.status, 0);
  ASSERT_EQ(setenv("MAPWRIGHT_NO_PROMPT", "0", 1), 0);
  EXPECT_FALSE(NoPromptAsked());
  ASSERT_EQ(unsetenv("MAPWRIGHT_NO_PROMPT"), 0);
  EXPECT_FALSE(NoPromptAsked());
}

TEST_F(ShellRunTest, VerifyComparesTwoCampaignsMapByMap) {
  WriteFile(File("demo.h4c"), ExampleCampaign());
  WriteFile(File("copy.h4c"), ExampleCampaign());
  const RunResult same = RunInProcess({"--verify", File("demo.h4c"), File("copy.h4c")});
  EXPECT_EQ(same.status, 0) << same.out;
  EXPECT_NE(same.out.find("\nComparing\nMap 0: identical ("), std::string::npos) << same.out;
  EXPECT_NE(same.out.find("\nMap 1: identical ("), std::string::npos);

  // The written result holds the triggers placement added to map 0 and 1:
  // the maps differ, first in their events.
  ASSERT_EQ(RunInProcess({"-w", File("demo.h4c")}).status, 0);
  const RunResult differ = RunInProcess({"--verify", File("demo.h4c"), File("demo1.h4c")});
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("\nMap 0: differs at offset "), std::string::npos) << differ.out;
  EXPECT_NE(differ.out.find(", in the events (first campaign "), std::string::npos) << differ.out;
  EXPECT_NE(differ.out.find("\n  first  : "), std::string::npos);
  EXPECT_NE(differ.out.find("\n  second : "), std::string::npos);
  EXPECT_TRUE(differ.out.ends_with(std::string(kNoneWritten) + kPrompt));
  // A quiet run gives the differences on standard error, with the bytes of
  // both sides, and nothing for identical maps.
  const RunResult quiet =
      RunInProcess({"--quiet", "--verify", File("demo.h4c"), File("demo1.h4c")});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.out, "Written: none\n");
  EXPECT_TRUE(quiet.err.starts_with("Map 0: differs at offset ")) << quiet.err;
  EXPECT_NE(quiet.err.find("\n  first  : "), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("\nMap 1: differs at offset "), std::string::npos) << quiet.err;
  EXPECT_EQ(RunInProcess({"--quiet", "--verify", File("demo.h4c"), File("copy.h4c")}).err, "");

  // A campaign of another map count differs as a whole.
  WriteFile(File("one.h4c"), SingleMapFile(GuardedMap()));
  const RunResult count = RunInProcess({"--verify", File("demo.h4c"), File("one.h4c")});
  EXPECT_EQ(count.status, 1);
  EXPECT_NE(count.out.find("\nThe first campaign has 2 maps, the second 1"), std::string::npos)
      << count.out;
  EXPECT_TRUE(RunInProcess({"--quiet", "--verify", File("demo.h4c"), File("one.h4c")})
                  .err.starts_with("The first campaign has 2 maps, the second 1\n"));
  // With one campaign, verify checks it against its own layout as before.
  const RunResult one = RunInProcess({"--verify", File("demo.h4c")});
  EXPECT_EQ(one.status, 0);
  EXPECT_NE(one.out.find("\nVerifying\nMap 0: identical ("), std::string::npos);
}

// Pictures are written one at a time: a campaign of more two-level maps than
// the process may hold files open still gets every picture.
TEST_F(ShellRunTest, PicturesOfManyMapsNeedNoFileOpenPerPicture) {
  constexpr int kMaps = 100;
  CampaignBuilder campaign;
  const Bytes map = MapBuilder(28).Size(12).Levels(2).Build();
  for (int i = 0; i < kMaps; ++i) campaign.Map(map);
  WriteFile(File("many.h4c"), campaign.Build());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(101);
    std::ostringstream out, err;
    SetConsole(&out, &err);
    const int status =
        RunMapwright(Args{"--quiet", "--preview", "--preview-scale=1", File("many.h4c")});
    _exit(status == 0 ? 0 : 100);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir_.Listing().size(), 1u + 2 * kMaps);
}

}  // namespace
}  // namespace mw::fx
