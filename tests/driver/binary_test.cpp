// The built tool end to end, with standard input not a terminal: the exit
// prompt is printed but never waited for, and the process exit status is the
// run's status (so -1 shows as 255).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "base/console.h"
#include "base/files.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/newest_map.h"
#include "source/banner.h"

namespace mw {
namespace {

struct ProcessResult {
  int status;
  std::string out;
};

// `arguments` are shell words without quoting needs (the tests keep to plain
// names inside a temporary directory).
ProcessResult RunBinary(const fx::TempDir& dir, const std::string& arguments) {
  const std::string outFile = dir.File("stdout.log");
  const std::string command = "cd '" + dir.Path() + "' && '" MAPWRIGHT_BINARY "' " + arguments +
                              " </dev/null >'" + outFile + "' 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw)) << command;
  const fx::Bytes out = fx::ReadFile(outFile);
  return {WEXITSTATUS(raw), std::string(out.begin(), out.end())};
}

TEST(BinaryTest, StatusesAndMessages) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.h4c"), fx::SingleMapFile(fx::MapBuilder(28).Build()));
  fx::WriteFile(dir.File("castle.c"), {'/', '/', '\n'});
  std::string adLine = "\n";
  adLine += AdText();
  const std::string head = std::string(BannerText()) + adLine;
  // None of these runs writes a file.
  const std::string prompt = "\nWritten: none\n *** Press any key ***";
  const struct {
    std::string arguments;
    int status;
    std::string tail;  // the end of the output, before the prompt
  } kCases[] = {
      {"", 0, "    [d]             Activate Decorator]" + adLine},
      {"-d -wv2", 1, "\nYou must define at least one H4 campaign file like xxxx.h4c"},
      {"missing.h4c", 255,
       "\nError:_open failed.\n  Filename:\"missing.h4c\"\n  Mode=" +
           std::to_string(ReadOnlyOpenFlags()) + "\n  No such file or directory"},
      {"-p -a castle.h4c castle.c", 1,
       "\n*** Error *** Output file \"castle.c\" would overwrite input file \"castle.c\""},
      {"castle.h4c", 0, adLine},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const ProcessResult r = RunBinary(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.starts_with(head)) << r.out;
    EXPECT_TRUE(r.out.ends_with(c.tail + prompt)) << r.out;
  }
  // The refused run left the script as it was.
  EXPECT_EQ(fx::ReadFile(dir.File("castle.c")), (fx::Bytes{'/', '/', '\n'}));
}

// The example campaign and its outputs under examples/ are what the
// example's description and the tool produce now: a change of either that was
// not regenerated with make_example shows here.
TEST(BinaryTest, CommittedExampleOutputsAreCurrent) {
  const std::string examples = std::string(MAPWRIGHT_SOURCE_DIR) + "/examples/";
  const fx::Bytes campaign = fx::ReadFile(examples + "demo.h4c");
  EXPECT_EQ(campaign, fx::ExampleCampaign());

  fx::TempDir dir;
  fx::WriteFile(dir.File("demo.h4c"), campaign);
  ASSERT_EQ(RunBinary(dir, "-d -p demo.h4c").status, 0);
  for (const char* name : {"demo.txt", "demo.c", "demo.h"}) {
    SCOPED_TRACE(name);
    const fx::Bytes committed = fx::ReadFile(examples + name);
    const fx::Bytes written = fx::ReadFile(dir.File(name));
    EXPECT_EQ(std::string(written.begin(), written.end()),
              std::string(committed.begin(), committed.end()));
  }
}

// A map of the newest editor through the whole run: loaded without a message,
// dumped and its source written with its own codes, and written as 1.x.
TEST(BinaryTest, ANewestEditorMapIsDumpedAndConvertedTo1x) {
  fx::TempDir dir;
  const fx::MapBuilder newest = fx::WithNewestEditorObjects(fx::MapBuilder(29).Newest());
  fx::WriteFile(dir.File("newest.h4c"), fx::SingleMapFile(newest.Build()));
  const ProcessResult r = RunBinary(dir, "-d -p -wv1 newest.h4c");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Unknown"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
  const fx::Bytes include = fx::ReadFile(dir.File("newest.h"));
  EXPECT_NE(std::string(include.begin(), include.end()).find("\n#define TOWN 95\n"),
            std::string::npos);
  const fx::Bytes dump = fx::ReadFile(dir.File("newest.txt"));
  EXPECT_NE(std::string(dump.begin(), dump.end()).find(" === Town ==="), std::string::npos);

  // The result: the 1.x map with the marker the run adds at 0/0/0.
  const fx::Bytes written = fx::ReadFile(dir.File("newest1.h4c"));
  ASSERT_GT(written.size(), 15u);
  MapData map;
  map.bytes = fx::GunzipForTest(fx::Bytes(written.begin() + 15, written.end()));
  std::ostringstream console;
  SetConsole(&console, &console);
  ReadMap(map);
  SetConsole(nullptr);
  EXPECT_EQ(map.version, 27);
  const std::vector<fx::NamedObject> objects = fx::NewestEditorObjects();
  ASSERT_EQ(map.objects.size(), objects.size() + 1);
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(objects[i].object.typeName);
    EXPECT_EQ(map.objects[i].type, objects[i].object.TypeCode(27));
  }
  EXPECT_EQ(console.str(), "");
}

}  // namespace
}  // namespace mw
