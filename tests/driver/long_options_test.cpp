// The long options in whole runs: help, version, an unknown long option, the
// seed that makes two runs write the same bytes; and the warning for option
// letters the reader does not know.
#include "driver/long_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"
#include "source/banner.h"

namespace mw {
namespace {

using fx::Args;
using fx::kNoneWritten;
using fx::kPrompt;
using fx::RunInProcess;
using fx::RunResult;

// The banner and the advertisement line that begin every run.
std::string Head() {
  std::ostringstream out;
  SetConsole(&out);
  WriteBanner();
  WriteAdLine();
  SetConsole(nullptr);
  return out.str();
}

std::string AdLine() {
  std::string line = "\n";
  line += AdText();
  return line;
}

TEST(LongOptionsTest, HelpIsTheUsageTextFollowedByTheLongOptions) {
  const RunResult plain = RunInProcess({});
  const RunResult help = RunInProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  // Without arguments: head, usage, ad line; with --help the list of long
  // options comes between the usage text and the ad line.
  // options comes between the usage and the ad line. The usage of --help is
  // the plain one mended: every bracket closed on the line it opens, every
  // option letter with its sub-letters, the corners and the -e codes.
  const std::string tail = AdLine() + kNoneWritten + kPrompt;
  ASSERT_TRUE(plain.out.ends_with(tail));
  const std::string head = Head();
  ASSERT_TRUE(plain.out.starts_with(head + "\n  MAPWRIGHT  [options]"));
  ASSERT_TRUE(help.out.starts_with(head + "\n  mapwright [options]"));
  const std::string helpTail = LongOptionsHelp() + tail;
  ASSERT_TRUE(help.out.ends_with(helpTail)) << help.out;
  const std::string usage =
      help.out.substr(head.size(), help.out.size() - head.size() - helpTail.size());
  int depth = 0;
  for (char c : usage) {
    if (c == '[') ++depth;
    if (c == ']') --depth;
    EXPECT_GE(depth, 0) << usage;
  }
  EXPECT_EQ(depth, 0) << usage;
  EXPECT_EQ(usage.find("(default)or"), std::string::npos);
  for (const char* entry :
       {"\n  -c ", "\n  -s[m#,l#,X#,Y#,x#,y#]", "\n  -t[m#,l#,X#,Y#]", "\n  -p[a,m#,u,e,o#]",
        "\n  -d ", "\n  -a[a,m#,c]", "\n  -e[t#,s#,m#,n'$']", "\n  -w[v#,d]", "top corner X,Y",
        "bottom corner x,y", "-2: any", "-enGuard"}) {
    EXPECT_NE(usage.find(entry), std::string::npos) << entry;
  }
  for (const char* name : {"--help", "--version", "--verify", "--preview", "--preview-scale=N",
                           "--seed=N", "--quiet", "--no-prompt"}) {
    EXPECT_NE(std::string(LongOptionsHelp()).find("\n  " + std::string(name)), std::string::npos)
        << name;
  }
  // Also with a campaign named: the help ends the run before anything is read.
  fx::TempDir dir;
  const RunResult withFile = RunInProcess({dir.File("absent.h4c"), "--help"});
  EXPECT_EQ(withFile.status, 0);
  EXPECT_EQ(withFile.out, help.out);
}

TEST(LongOptionsTest, VersionNamesTheToolAndItsVersionOnly) {
  const RunResult r = RunInProcess({"--version", "-d"});
  EXPECT_EQ(r.status, 0);
  std::string expected = "\n";
  expected += VersionText();
  expected += kNoneWritten;
  expected += kPrompt;
  EXPECT_EQ(r.out, expected);
  const std::string text = VersionText();
  ASSERT_TRUE(text.starts_with("mapwright ")) << text;
  EXPECT_TRUE(text[10] >= '0' && text[10] <= '9') << text;
  EXPECT_EQ(text.find("unknown"), std::string::npos) << text;
}

TEST(LongOptionsTest, UnknownLongOptionStopsBeforeAnythingIsRead) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  fx::WriteFile(castle, fx::SingleMapFile(fx::MapBuilder(28).Build()));
  const struct {
    const char* argument;
    std::string message;
  } kCases[] = {
      {"--frobnicate",
       "\n*** Error *** Unknown option \"--frobnicate\" (--help lists the options)"},
      {"--", "\n*** Error *** Unknown option \"--\" (--help lists the options)"},
      {"--seed", "\n*** Error *** Unknown option \"--seed\" (--help lists the options)"},
      {"--seed=",
       "\n*** Error *** Seed must be a number from 0 to 4294967295 in argument "
       "\"--seed=\""},
      {"--seed=12x",
       "\n*** Error *** Seed must be a number from 0 to 4294967295 in argument "
       "\"--seed=12x\""},
      {"--seed=4294967296",
       "\n*** Error *** Seed must be a number from 0 to 4294967295 in "
       "argument \"--seed=4294967296\""},
      {"--seed=-1",
       "\n*** Error *** Seed must be a number from 0 to 4294967295 in argument "
       "\"--seed=-1\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.argument);
    const RunResult r = RunInProcess({"-d", "-p", "-w", castle, c.argument});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.message + kNoneWritten + kPrompt);
    EXPECT_EQ(dir.Listing(), std::vector<std::string>{"castle.h4c"});
  }
}

// The name record of the marker: the Event object at 0/0/0.
NameRecord* MarkerName(MapData& map) {
  for (MapObject& o : map.objects) {
    if (o.x == 0 && o.y == 0 && o.level == 0 && o.RecordAs<NameRecord>()) {
      return o.RecordAs<NameRecord>();
    }
  }
  return nullptr;
}

// A campaign of two maps, each of which gets a marker dated and scrambled by
// the seed.
fx::Bytes SeedCampaign() {
  fx::MapBuilder map(29);
  map.Size(36).Levels(2);
  fx::CampaignBuilder campaign;
  campaign.Map(map.Build()).Map(fx::MapBuilder(28).Build());
  return campaign.Build();
}

TEST(LongOptionsTest, SameSeedWritesTheSameBytesAndOtherSeedsOtherMarkers) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  const std::string result = dir.File("castle1.h4c");
  fx::WriteFile(castle, SeedCampaign());
  auto runWithSeed = [&](const std::string& seed) {
    const RunResult r = RunInProcess({"-w", castle, "--seed=" + seed});
    EXPECT_EQ(r.status, 0) << r.out;
    return fx::ReadFile(result);
  };
  const fx::Bytes first = runWithSeed("7");
  const fx::Bytes second = runWithSeed("7");
  const fx::Bytes third = runWithSeed("8");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);

  // What the seeds change is the markers' names, in every map; the rest of the
  // maps is the same.
  std::ostringstream console;
  SetConsole(&console);
  CampaignFile seven, eight;
  fx::WriteFile(result, first);
  LoadCampaign(seven, result);
  fx::WriteFile(result, third);
  LoadCampaign(eight, result);
  ASSERT_EQ(seven.maps.size(), 2u);
  ASSERT_EQ(eight.maps.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    NameRecord* a = MarkerName(seven.maps[i]);
    NameRecord* b = MarkerName(eight.maps[i]);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->name, b->name);
    b->name = a->name;
    EXPECT_EQ(WriteMapBytes(seven.maps[i]), WriteMapBytes(eight.maps[i]));
  }
  SetConsole(nullptr);
}

}  // namespace
}  // namespace mw
