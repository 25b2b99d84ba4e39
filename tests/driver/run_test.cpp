// The run sequence in process: usage, the stops before loading, the refusals
// that protect the input files, the load stages and their outputs, derived
// names, banner lines and the exit prompt.
#include "driver/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/files.h"
#include "driver/exit_prompt.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"
#include "fixture/text_capture.h"
#include "source/banner.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
using fx::Args;
using fx::kNoneWritten;
using fx::kPrompt;
using fx::RunInProcess;
using fx::RunResult;

// Compared byte for byte with what a run without arguments prints. It starts with a newline and
// ends without one, because each piece of console output here brings its own newline in front.
const char kUsageText[] =
    "\n"
    "  MAPWRIGHT  [options] h4campaign.h4c [h4campaign2.h4c] [scriptfile.c]\n"
    "  -c                Copy part of source (h4campaign2) map to Target\n"
    "                    (h4campaign) map\n"
    "  -s[m#,l#]         Source map options [Map number|map Level|\n"
    "    [X#,Y#,x#,y#]   TOP|bottom coordinates of piece to copy]\n"
    "  -t[m#,l#,X#,Y#]   Target map options [Map number|map Level|\n"
    "                    coordinates of Top corner to copy to\n"
    "  -p[a,m#]          produce scriPt source code to h4campaign.c and\n"
    "                    h4campaign.h file [for All maps (default)|Map number|\n"
    "    [u,e]           pUt empty script body|put empty Event body|\n"
    "    [o#]            put only Object #s' scripts (absent-put all)]\n"
    "  -d                produce Dump file\n"
    "  -a[a,m#,c]        Add script from C-like file (scriptfile) [to Map number|\n"
    "                    to All maps (default)|Clear all scripts before addition]\n"
    "  -e[t#,s#,n'$']    Put Events to object [Type # (-1=search for $ script)|\n"
    "                    Subtype # (-2=any,-1=if script with template name found)|\n"
    "                    with script Name template $|\n"
    "    [m#]            for all maps (default)or for map number #]\n"
    "  -w                Write result file with new name\n"
    "    [v#]            write in version # (1=1.X,2=2.X,0=default)]\n"
    "    [d]             Activate Decorator]";

// The console form of the advertisement line.
std::string AdLine() {
  // The newline comes first, so the line can follow text that was left open, such as the banner or
  // the last line of the usage.
  std::string line = "\n";
  line += AdText();
  return line;
}

// The start of the output that the tests below expect from a run. The banner has no newline of its
// own; the one in front of the advertisement line parts the two.
std::string Head() { return std::string(BannerText()) + AdLine(); }

// A valid one-map campaign for the tests in which the map's contents don't matter.
fx::Bytes DemoCampaign() {
  return fx::SingleMapFile(fx::MapBuilder(28).Size(36).Levels(1).Build());
}

// A call without arguments counts as a request for help, so its status is 0. The advertisement
// line is expected twice, once in the head and once after the usage.
TEST(RunTest, NoArgumentPrintsUsageAndAdLine) {
  const RunResult r = RunInProcess({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Head() + kUsageText + AdLine() + kNoneWritten + kPrompt);
  EXPECT_EQ(r.err, "");
}

TEST(RunTest, OptionsWithoutCampaignFileStop) {
  // The last case is a single empty argument, which does not count as a campaign file name.
  for (const Args& args : {Args{"-d"}, Args{"-d", "-p", "-wv2", "-c"}, Args{""}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 1);
    // A stopped run goes from its message straight to the list of written files. The second
    // advertisement line, which closes a normal run, is absent.
    EXPECT_EQ(r.out, Head() + "\nYou must define at least one H4 campaign file like xxxx.h4c" +
                         kNoneWritten + kPrompt);
  }
}

TEST(RunTest, ReaderRefusalEndsTheRunWithStatusOne) {
  // The quote after "n" opens the script name template and nothing closes it. The message quotes
  // the argument as it was typed.
  const RunResult r = RunInProcess({"map.h4c", "-en'Open"});
  EXPECT_EQ(r.status, 1);
  // No "File Name" line stands before the message, so the arguments are refused before the
  // campaign is loaded.
  EXPECT_EQ(r.out, Head() + "\n*** Error *** Closing quote missing in argument \"-en'Open\"" +
                       kNoneWritten + kPrompt);
}

TEST(RunTest, DerivedNamesReplaceTheEndOfTheName) {
  // The dump, source and include names drop the last three bytes, the result name the last four:
  // "castle.h4c" gives "castle." + "txt" and "castle" + "1.h4c". A cut that falls inside a UTF-8
  // character moves back to its start. In "a€bc", six bytes long, three bytes off would end inside
  // the three-byte "€", so "a" is left. The literals with \x80 are split because a hex escape
  // would take in a following "c" as another digit.
  const struct {
    std::string campaign, dump, source, include, result;
  } kCases[] = {
      {"castle.h4c", "castle.txt", "castle.c", "castle.h", "castle1.h4c"},
      {"castle1.h4c", "castle1.txt", "castle1.c", "castle1.h", "castle11.h4c"},
      {"maps/castle.cam", "maps/castle.txt", "maps/castle.c", "maps/castle.h", "maps/castle1.h4c"},
      {"CASTLE", "CAStxt", "CASc", "CASh", "CA1.h4c"},
      {"a.h4", "atxt", "ac", "ah", "1.h4c"},
      // A name in UTF-8 is cut at a character's start, never inside one.
      {"замок", "замtxt", "замc", "замh", "зам1.h4c"},
      {"замок.h4c", "замок.txt", "замок.c", "замок.h", "замок1.h4c"},
      {"ab€", "abtxt", "abc", "abh", "a1.h4c"},
      {"a€bc", "atxt", "ac", "ah", "a1.h4c"},
      // Bytes that are not UTF-8 are cut as they are.
      {"ab\x80\x80\x80\x80",
       "ab\x80"
       "txt",
       "ab\x80"
       "c",
       "ab\x80"
       "h",
       "ab1.h4c"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.campaign);
    const DerivedNames names = DeriveFileNames(c.campaign);
    EXPECT_EQ(names.outputs.dump, c.dump);
    EXPECT_EQ(names.outputs.source, c.source);
    EXPECT_EQ(names.outputs.include, c.include);
    // The result is cut one byte earlier than the other three, so it can lose one more character:
    // "CASTLE" gives "CAS" for the dump but "CA" here.
    EXPECT_EQ(names.result, c.result);
  }
}

TEST(RunTest, RefusalsComeBeforeAnythingIsReadOrWritten) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  const fx::Bytes castleBytes = DemoCampaign();
  fx::WriteFile(castle, castleBytes);
  fx::WriteFile(dir.File("castle.c"), {'/', '/'});
  fx::WriteFile(dir.File("castle1.h4c"), castleBytes);
  fs::create_symlink(dir.File("castle1.h4c"), dir.File("link.h4c"));
  // Taken once all files and the link are in place, so that any file a refused run adds or removes
  // shows up as a difference.
  const std::vector<std::string> before = dir.Listing();

  // The message gives the output name as derived from the campaign and the input name as the user
  // typed it. For the input "/./castle.c" the two differ although they are one file.
  const auto sameFile = [](const std::string& output, const std::string& input) {
    return "\n*** Error *** Output file \"" + output + "\" would overwrite input file \"" + input +
           "\"";
  };
  // Some of the inputs, such as castle.h, castle.txt and castle.c~, do not exist in the folder.
  // Their refusal therefore can't depend on the file being there. "abc" is refused because the
  // result name needs four bytes to cut off.
  const struct {
    Args args;
    std::string message;
  } kCases[] = {
      {{"abc"},
       "\n*** Error *** Campaign file name \"abc\" too short to name the output files after it"},
      {{"-c", castle}, "\n*** Error *** Option -c needs a second campaign file to copy from"},
      {{"-c", castle, dir.File("castle.c")},
       "\n*** Error *** Option -c needs a second campaign file to copy from"},
      {{"-a", castle}, "\n*** Error *** Option -a needs a script file (*.c)"},
      {{"-ac", castle, dir.File("castle1.h4c")},
       "\n*** Error *** Option -a needs a script file (*.c)"},
      {{"-p", "-a", castle, dir.File("castle.c")},
       sameFile(dir.File("castle.c"), dir.File("castle.c"))},
      {{"-pa", "-a", castle, dir.Path() + "/./castle.c"},
       sameFile(dir.File("castle.c"), dir.Path() + "/./castle.c")},
      {{"-p", castle, dir.File("castle.h")}, sameFile(dir.File("castle.h"), dir.File("castle.h"))},
      {{"-d", castle, dir.File("castle.txt")},
       sameFile(dir.File("castle.txt"), dir.File("castle.txt"))},
      {{"-w", castle, dir.File("castle1.h4c")},
       sameFile(dir.File("castle1.h4c"), dir.File("castle1.h4c"))},
      // A link is the file it points to.
      {{"-wv1", castle, dir.File("link.h4c")},
       sameFile(dir.File("castle1.h4c"), dir.File("link.h4c"))},
      // Nor may the backup of a differing earlier output be an input.
      {{"-p", "-c", castle, dir.File("castle.c~")},
       sameFile(dir.File("castle.c~"), dir.File("castle.c~"))},
      {{"-w", castle, dir.File("castle1.h4c~")},
       sameFile(dir.File("castle1.h4c~"), dir.File("castle1.h4c~"))},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult r = RunInProcess(c.args);
    EXPECT_EQ(r.status, 1);
    // The whole output is compared. A "File Name" line would show that loading had begun before
    // the refusal.
    EXPECT_EQ(r.out, Head() + c.message + kNoneWritten + kPrompt);
    EXPECT_EQ(dir.Listing(), before);
    // The listing shows names alone, so a file overwritten in place would pass it; the contents
    // are compared as well.
    EXPECT_EQ(fx::ReadFile(castle), castleBytes);
    EXPECT_EQ(fx::ReadFile(dir.File("castle.c")), (fx::Bytes{'/', '/'}));
    EXPECT_EQ(fx::ReadFile(dir.File("castle1.h4c")), castleBytes);
  }
}

// The same file names without the option that would write over them load and
// end normally.
TEST(RunTest, InputsAreOnlyProtectedFromOutputsThatAreAskedFor) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  fx::WriteFile(castle, DemoCampaign());
  // A script that compiles without error: one declaration.
  const fx::Bytes script = {'i', 'n', 't', ' ', 'x', ';'};
  fx::WriteFile(dir.File("castle.c"), script);
  fx::WriteFile(dir.File("castle1.h4c"), DemoCampaign());
  // The third case swaps the two campaigns: the result is named after castle1.h4c and becomes
  // castle11.h4c, which leaves the second input, castle.h4c, alone. In the first case castle.c is
  // read as a script, and without -p no source is written over it.
  for (const Args& args :
       {Args{"-a", castle, dir.File("castle.c")}, Args{"-d", castle, dir.File("castle1.h4c")},
        Args{"-w", dir.File("castle1.h4c"), castle}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 0) << r.out;
    // Checked apart from the status, so that an error reported by a run that still ends with 0 is
    // noticed.
    EXPECT_EQ(r.out.find("*** Error ***"), std::string::npos) << r.out;
    // The script shares its name with the source output that -p would write, so its bytes must
    // come through each of the runs unchanged.
    EXPECT_EQ(fx::ReadFile(dir.File("castle.c")), script);
  }
}

TEST(RunTest, OutputsFollowTheirFlags) {
  // The source and include files share one flag, as -p produces both or neither. In the last case
  // the "d" belongs to -c and is no request for a dump.
  const struct {
    Args options;
    bool dump, source;
  } kCases[] = {
      {{}, false, false},
      {{"-d"}, true, false},
      {{"-p"}, false, true},
      {{"-pm0o1000", "-d"}, true, true},
      // Refused choices of other options do not switch outputs on.
      {{"-cd", "-wz"}, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    // A new folder for each case, since outputs left by an earlier case would satisfy or spoil the
    // checks for existing files.
    fx::TempDir dir;
    fx::WriteFile(dir.File("castle.h4c"), DemoCampaign());
    fx::WriteFile(dir.File("second.h4c"), DemoCampaign());
    Args args = c.options;
    args.push_back(dir.File("castle.h4c"));
    args.push_back(dir.File("second.h4c"));
    const RunResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::exists(dir.File("castle.txt")), c.dump);
    EXPECT_EQ(fs::exists(dir.File("castle.c")), c.source);
    EXPECT_EQ(fs::exists(dir.File("castle.h")), c.source);
    // The second campaign is an input and gives its name to no output, whichever options are set.
    EXPECT_FALSE(fs::exists(dir.File("second.txt")));
    EXPECT_FALSE(fs::exists(dir.File("second.c")));
    EXPECT_FALSE(fs::exists(dir.File("second.h")));
  }
}

TEST(RunTest, SecondCampaignIsLoadedBeforeTheMainOne) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  const std::string second = dir.File("second.h4c");
  fx::WriteFile(castle, DemoCampaign());
  fx::WriteFile(second, DemoCampaign());
  const RunResult r = RunInProcess({"-c", "-sm0X3", castle, second});
  EXPECT_EQ(r.status, 0) << r.out;
  // The newline in front of both searched texts matters: "File Name:" is also part of "Second File
  // Name:", and the newline ties each match to the start of its line.
  const size_t secondLine = r.out.find("\nSecond File Name: \"" + second + "\"");
  const size_t mainLine = r.out.find("\nFile Name: \"" + castle + "\"");
  ASSERT_NE(secondLine, std::string::npos) << r.out;
  ASSERT_NE(mainLine, std::string::npos) << r.out;
  EXPECT_LT(secondLine, mainLine);
  EXPECT_TRUE(r.out.starts_with(Head()));
  // A run that ends normally repeats the advertisement line before the list of files. Nothing is
  // listed although a piece was copied, because -w was not given.
  EXPECT_TRUE(r.out.ends_with(AdLine() + kNoneWritten + kPrompt)) << r.out;
  EXPECT_NE(r.out.find("\nCopying ... done"), std::string::npos) << r.out;
}

TEST(RunTest, MissingFileStopsWithTheOpenMessage) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  const std::string missing = dir.File("missing.h4c");
  fx::WriteFile(castle, DemoCampaign());
  // The mode is printed as a number whose value depends on the platform's open flags, so it is
  // taken from the code that opens files and not written out here.
  const std::string openFailed = "\nError:_open failed.\n  Filename:\"" + missing +
                                 "\"\n  Mode=" + std::to_string(ReadOnlyOpenFlags()) +
                                 "\n  No such file or directory";
  {
    const RunResult r = RunInProcess({missing});
    // A file that can't be opened ends the run with -1, unlike the 1 of refused arguments and bad
    // campaign data.
    EXPECT_EQ(r.status, -1);
    // The name is printed before the file is opened, so the line stands there even though the open
    // fails.
    EXPECT_EQ(r.out,
              Head() + "\nFile Name: \"" + missing + "\"" + openFailed + kNoneWritten + kPrompt);
  }
  {
    // The second campaign is read first; the main one is never reached.
    const RunResult r = RunInProcess({castle, missing});
    // No -c is given here, yet the second campaign is still opened and its absence ends the run.
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, Head() + "\nSecond File Name: \"" + missing + "\"" + openFailed +
                         kNoneWritten + kPrompt);
  }
}

TEST(BannerTest, ConsoleAndCommentForms) {
  EXPECT_TRUE(BannerText().starts_with("Mapwright. Ver.2.4, Jan 12 2003, "));
  // Some text must follow the fixed beginning, but its wording is left open.
  EXPECT_GT(BannerText().size(), std::string_view("Mapwright. Ver.2.4, Jan 12 2003, ").size());
  // One line that ends with five blanks and an address in double quotes.
  const std::string ad(AdText());
  EXPECT_EQ(ad.find('\n'), std::string::npos);
  const size_t open = ad.find('"');
  ASSERT_NE(open, std::string::npos);
  // Six characters are looked at in front of the quote. With fewer, the subtraction below would
  // wrap around, as the position is unsigned.
  ASSERT_GE(open, 6u);
  // The sixth character before the quote must not be a blank. Together with the next check this
  // makes the run of blanks exactly five long.
  EXPECT_EQ(ad.substr(open - 6, 6).find_first_not_of(' '), 0u) << ad;
  EXPECT_EQ(ad.substr(open - 5, 5), "     ");
  EXPECT_EQ(ad.back(), '"');
  // The next quote after the opening one is the last character, so the line holds exactly two.
  EXPECT_EQ(ad.find('"', open + 1), ad.size() - 1);

  std::ostringstream console;
  fx::TextCapture file;
  // The calls without a file, or with a null one, go to this stream. The others go to the capture,
  // where each line gets "// " in front so that it reads as a comment in C source.
  SetConsole(&console);
  WriteBanner();
  WriteAdLine(nullptr);
  WriteBanner(&file);
  WriteAdLine(file);
  // The console must be released before the local stream goes out of scope, or later output would
  // go to a destroyed object.
  SetConsole(nullptr);
  EXPECT_EQ(console.str(), std::string(BannerText()) + "\n" + ad);
  EXPECT_EQ(file.str(), "// " + std::string(BannerText()) + "\n// " + ad);
}

TEST(ExitPromptTest, PrintsThePromptThenWaits) {
  std::ostringstream console;
  SetConsole(&console);
  // Static, because the lambda below captures nothing and can still reach variables of static
  // storage. The value "none" is set first so that a wait that was not called can be told from one
  // that saw an empty console.
  static std::string seenAtWait;
  seenAtWait = "none";
  static std::ostringstream* watched;
  watched = &console;
  // The earlier wait function is kept and put back after the prompt, so that other tests in the
  // same process don't call this one.
  KeyWait previous = SetKeyWait([] { seenAtWait = watched->str(); });
  RunExitPrompt();
  SetKeyWait(previous);
  SetConsole(nullptr);
  EXPECT_EQ(console.str(), kPrompt);
  // The console already held the complete prompt when the wait began, so the user sees it before
  // the program pauses.
  EXPECT_EQ(seenAtWait, kPrompt);
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

std::string TextOf(const std::string& path) {
  const fx::Bytes b = fx::ReadFile(path);
  return std::string(b.begin(), b.end());
}

// A run names the files it wrote, in the order they took their places.
TEST(RunOutputsTest, TheLastLineNamesTheFilesWritten) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  fx::WriteFile(castle, fx::SingleMapFile(fx::MapBuilder(29).Build()));
  const RunResult r = RunInProcess({"-d", "-p", "-w", castle});
  ASSERT_EQ(r.status, 0) << r.out;
  // The order is dump, source, include, result, with one blank between names. This line takes the
  // place of the text for a run that wrote nothing.
  EXPECT_TRUE(r.out.ends_with("\nWritten: " + dir.File("castle.txt") + " " + dir.File("castle.c") +
                              " " + dir.File("castle.h") + " " + dir.File("castle1.h4c") + kPrompt))
      << r.out;
}

// A run that stops after it began the dump and the source leaves every
// earlier output as it was and adds nothing to the folder.
TEST(RunOutputsTest, AStoppedRunChangesNoFile) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  // Half a map as the second one: map 0 loads whole, so the run is well under way when it stops at
  // map 1.
  fx::Bytes cut = fx::MapBuilder(28).Build();
  cut.resize(cut.size() / 2);
  fx::WriteFile(castle, fx::CampaignBuilder().Map(fx::MapBuilder(28).Build()).Map(cut).Build());
  // Earlier outputs exist for the dump and the result but not for the source and include files.
  // The test thus covers both an old file that must survive and a new one that must not appear.
  fx::WriteFile(dir.File("castle.txt"), fx::Bytes{'o', 'l', 'd'});
  fx::WriteFile(dir.File("castle1.h4c"), fx::Bytes{'r', 'e', 's'});
  const RunResult r = RunInProcess({"-d", "-p", "-w", castle});
  EXPECT_EQ(r.status, 1) << r.out;
  // The progress line of map 1 is still open when the error comes, which shows that map 0 was
  // passed and where the load stopped.
  EXPECT_NE(r.out.find("\n Map 1 ... \n*** Error *** Map data ends early"), std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with(std::string(kNoneWritten) + kPrompt)) << r.out;
  EXPECT_EQ(TextOf(dir.File("castle.txt")), "old");
  EXPECT_EQ(TextOf(dir.File("castle1.h4c")), "res");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(e.path().filename().string());
  }
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  // The exact list also rules out temporary files and backups such as castle.txt~, which checks on
  // single names would miss.
  EXPECT_EQ(names, (std::vector<std::string>{"castle.h4c", "castle.txt", "castle1.h4c"}));
}

// A file that is no campaign ends the run before any output takes a name.
TEST(RunOutputsTest, AFileThatIsNoCampaignLeavesNoOutput) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  // The file exists and can be read, so the run gets past the open and ends with status 1, not
  // with the -1 of a missing file.
  fx::WriteFile(castle, fx::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'm', 'a', 'p'});
  const RunResult r = RunInProcess({"-d", "-p", "-w", castle});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nNot H4 map" + std::string(kNoneWritten) + kPrompt)) << r.out;
  // The one entry is the campaign file itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace mw
