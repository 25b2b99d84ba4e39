// The text outputs of a run's load: created only when asked for and only once
// the campaign file was read, with the dump's head taken from the container
// and each map's include part in the source and include files.
#include "driver/outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

#include "base/console.h"
#include "fixture/builder.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

class OutputsTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &console_); }
  void TearDown() override { SetConsole(nullptr); }

  OutputNames Names() const { return {dir_.File("c.txt"), dir_.File("c.c"), dir_.File("c.h")}; }

  std::string Put(const Bytes& file) {
    std::string name = dir_.File("c.h4c");
    WriteFile(name, file);
    return name;
  }

  // Loads and commits the outputs, as a run that ends well does.
  void Load(const std::string& name, bool source, bool dump) {
    LoadCampaignWithOutputs(campaign_, name, source, dump, Names(), outputs_);
    written_.clear();
    outputs_.Commit(written_);
    outputs_ = TextOutputs{};
  }

  std::string Text(const char* file) const {
    Bytes b = ReadFile(dir_.File(file));
    return std::string(b.begin(), b.end());
  }

  bool Exists(const char* file) const { return std::filesystem::exists(dir_.File(file)); }

  TempDir dir_;
  CampaignFile campaign_;
  TextOutputs outputs_;
  std::vector<std::string> written_;
  std::ostringstream console_;
};

TEST_F(OutputsTest, OutputsNotAskedForAreNotCreated) {
  Load(Put(SingleMapFile(MapBuilder(28).Build())), false, false);
  EXPECT_FALSE(Exists("c.txt"));
  EXPECT_FALSE(Exists("c.c"));
  EXPECT_FALSE(Exists("c.h"));
  EXPECT_TRUE(written_.empty());
  Load(Put(SingleMapFile(MapBuilder(28).Build())), false, true);
  EXPECT_TRUE(Exists("c.txt"));
  EXPECT_FALSE(Exists("c.c"));
  EXPECT_EQ(written_, std::vector<std::string>{dir_.File("c.txt")});
}

// Until the run commits them, the outputs are not there under their names,
// and what was there stays as it was; given up, they leave nothing behind.
TEST_F(OutputsTest, OutputsTakeTheirNamesOnlyWhenCommitted) {
  WriteFile(dir_.File("c.txt"), Bytes{'o', 'l', 'd'});
  const std::string name = Put(SingleMapFile(MapBuilder(28).Build()));
  {
    TextOutputs outputs;
    LoadCampaignWithOutputs(campaign_, name, true, true, Names(), outputs);
    outputs.dump << "more text";
    EXPECT_EQ(Text("c.txt"), "old");
    EXPECT_FALSE(Exists("c.c"));
    EXPECT_FALSE(Exists("c.h"));
  }
  EXPECT_EQ(Text("c.txt"), "old");
  EXPECT_FALSE(Exists("c.c"));
  // Nothing but the campaign and the earlier dump is in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(OutputsTest, HeadLinesAndIncludePartsFollowTheLoad) {
  Bytes file = CampaignBuilder()
                   .Name("The \"Big\" One")
                   .Description("Line\nnext")
                   .Map(MapBuilder(27).Build())
                   .Map(MapBuilder(29).Build())
                   .Build();
  const std::string name = Put(file);
  Load(name, true, true);
  // The dump escapes the texts it quotes.
  const std::string dump = Text("c.txt");
  EXPECT_EQ(dump.rfind("// Mapwright", 0), 0u) << dump;
  EXPECT_NE(dump.find("\nFile Name: \"" + name +
                      "\"\nVersion : 22\nCampaign"
                      "\nName        : The \\\"Big\\\" One\nDescription : Line\\\n\\nnext"
                      "\nMaps Found  : 2"),
            std::string::npos)
      << dump;
  const std::string source = Text("c.c");
  EXPECT_NE(source.find("\n/* File Name: \"" + name + "\" */"), std::string::npos) << source;
  // One include line in the source for each map.
  const std::string includeLine = "\n#include " + dir_.File("c.h") + "\n";
  const size_t first = source.find(includeLine);
  ASSERT_NE(first, std::string::npos) << source;
  EXPECT_NE(source.find(includeLine, first + 1), std::string::npos) << source;
  EXPECT_FALSE(Text("c.h").empty());
}

TEST_F(OutputsTest, SingleMapDumpHead) {
  const std::string name = Put(SingleMapFile(MapBuilder(29).Build()));
  Load(name, false, true);
  const std::string dump = Text("c.txt");
  EXPECT_NE(dump.find("\nFile Name: \"" + name + "\"\nVersion : 22\nSingle Map\nMaps Found  : 1"),
            std::string::npos)
      << dump;
}

TEST_F(OutputsTest, AFileThatCannotBeReadCreatesNoOutput) {
  EXPECT_EQ(StopOf([&] { Load(dir_.File("absent.h4c"), true, true); }).status, -1);
  EXPECT_FALSE(Exists("c.txt"));
  EXPECT_FALSE(Exists("c.c"));
  EXPECT_FALSE(Exists("c.h"));
}

}  // namespace
}  // namespace mw::fx
