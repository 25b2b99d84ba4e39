// Loading campaign files: the container, the console report and the moments
// the load reports to its observer.
#include "campaign/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/console.h"
#include "base/files.h"
#include "fixture/builder.h"
#include "fixture/large_campaign.h"

namespace mw::fx {
namespace {

class LoaderTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  std::string Put(const Bytes& file) {
    std::string name = dir_.File("c.h4c");
    WriteFile(name, file);
    return name;
  }

  // Loads the file; returns the stop it ended with, if any.
  std::optional<Stop> Load(const std::string& name, LoadObserver* observer = nullptr) {
    try {
      LoadCampaign(campaign_, name, observer);
    } catch (const Stop& s) {
      return s;
    }
    return std::nullopt;
  }

  TempDir dir_;
  CampaignFile campaign_;
  std::ostringstream console_, errors_;
};

TEST_F(LoaderTest, SingleMap) {
  Bytes map = MapBuilder(28).Build();
  ASSERT_FALSE(Load(Put(SingleMapFile(map))));
  EXPECT_EQ(console_.str(),
            "\nVersion : 22\nSingle Map\nUncompressing ... done\nMaps Found  : 1"
            "\nProcessing\n Map 0 ... done");
  ASSERT_EQ(campaign_.maps.size(), 1u);
  EXPECT_EQ(campaign_.maps[0].bytes, map);
  EXPECT_EQ(campaign_.maps[0].compressedOffset, 15);
  EXPECT_EQ(campaign_.maps[0].decompressedSize, static_cast<int32_t>(map.size()));
}

TEST_F(LoaderTest, CampaignOfTwoMapsInBothLayouts) {
  Bytes first = MapBuilder(27).Name("one").Build();
  Bytes second = MapBuilder(29).Name("two").Build();
  Bytes file = CampaignBuilder()
                   .HeaderWord(7)
                   .Name("The \"Big\" One")
                   .Description("Line\nnext")
                   .Map(first)
                   .Map(second)
                   .Build();
  // The observer sees each moment once, after the console line it belongs to.
  struct Recorder : LoadObserver {
    explicit Recorder(std::ostringstream& console) : console(console) {}
    void FileRead(const CampaignFile&) override { Mark("[file]"); }
    void HeaderRead(const CampaignFile& c) override { Mark("[header " + c.description + "]"); }
    void MapsFound(const CampaignFile& c) override { Mark(Format("[%zu maps]", c.maps.size())); }
    void MapRead(const MapData& m) override { Mark(Format("[map %i]", m.version)); }
    void Mark(const std::string& what) {
      seen += what + "@" + std::to_string(console.str().size());
    }
    std::ostringstream& console;
    std::string seen;
  } recorder(console_);
  ASSERT_FALSE(Load(Put(file), &recorder));
  EXPECT_EQ(console_.str(),
            "\nVersion : 22\nCampaign\nName        : The \"Big\" One\nUncompressing ... done"
            "\nMaps Found  : 2\nProcessing\n Map 0 ... done\n Map 1 ... done");
  ASSERT_EQ(campaign_.maps.size(), 2u);
  EXPECT_EQ(campaign_.headerWord, 7);
  EXPECT_EQ(campaign_.maps[0].bytes, first);
  EXPECT_EQ(campaign_.maps[1].bytes, second);
  EXPECT_EQ(campaign_.maps[1].name, "two");
  EXPECT_EQ(campaign_.maps[1].compressedOffset,
            campaign_.maps[0].compressedOffset + campaign_.maps[0].compressedSize);
  const auto at = [&](const char* text) {
    return std::to_string(console_.str().find(text) + std::string_view(text).size());
  };
  EXPECT_EQ(recorder.seen, "[file]@0[header Line\nnext]@" + at("Big\" One") + "[2 maps]@" +
                               at("Found  : 2") + "[map 27]@" + at("Map 0 ... ") + "[map 29]@" +
                               at("Map 1 ... "));
}

// A map stored without compression is read as it is, as zlib's gzip file
// reader reads a file without the gzip magic.
TEST_F(LoaderTest, MapStoredUncompressedIsTakenAsItIs) {
  Bytes map = MapBuilder(29).Build();
  ASSERT_FALSE(Load(Put(CampaignBuilder().Stream(map).Map(MapBuilder(28).Build()).Build())));
  ASSERT_EQ(campaign_.maps.size(), 2u);
  EXPECT_EQ(campaign_.maps[0].bytes, map);
  EXPECT_EQ(campaign_.maps[1].version, 28);
}

TEST_F(LoaderTest, CampaignWithoutMaps) {
  ASSERT_FALSE(Load(Put(CampaignBuilder().Build())));
  EXPECT_NE(console_.str().find("\nMaps Found  : 0\nProcessing"), std::string::npos);
  EXPECT_TRUE(campaign_.maps.empty());
}

// Nothing in such a file can be worked on: the run ends with status 1 after
// the message, with no maps in the model.
TEST_F(LoaderTest, FilesThatAreNoCampaignStopTheRun) {
  const struct {
    const char* label;
    Bytes file;
    const char* message;
  } kCases[] = {
      {"other magic", CampaignBuilder().Magic("H4CAMPAIGX").Build(), "\nNot H4 map"},
      {"too short for the magic", Bytes{'H', '4'}, "\nNot H4 map"},
      {"version 21", CampaignBuilder().ContainerVersion(21).Build(),
       "\nUnsupported version of H4 map"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    console_.str("");
    campaign_ = CampaignFile{};
    std::optional<Stop> stop = Load(Put(c.file));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status, 1);
    EXPECT_EQ(stop->message, c.message);
    EXPECT_TRUE(campaign_.maps.empty());
  }
}

TEST_F(LoaderTest, DamagedFilesAreRefused) {
  Bytes stream = GzipForTest(MapBuilder(28).Build());
  Bytes cut(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2));
  Bytes garbled = stream;
  garbled[12] ^= 0xFF;
  garbled[13] ^= 0xFF;
  Bytes shortTable = CampaignBuilder().Map(MapBuilder(28).Build()).Build();
  shortTable.resize(shortTable.size() - 10);

  const struct {
    const char* label;
    Bytes file;
    bool onErrorStream;
    const char* messageStart;
  } kCases[] = {
      {"cut gzip stream", CampaignBuilder().Kind(0).Stream(cut).Build(), true,
       "GZIP Error: unexpected end of file\n"},
      {"garbled gzip stream", CampaignBuilder().Stream(garbled).Build(), true, "GZIP Error: "},
      {"map beyond the end", shortTable, false,
       "\n*** Error *** Campaign file ends early: map 0 needs"},
      {"no kind byte", Bytes{'H', '4', 'C', 'A', 'M', 'P', 'A', 'I', 'G', 'N', 22, 0, 0, 0}, false,
       "\n*** Error *** Campaign file ends early: container header needs 1 bytes at offset 14"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    campaign_ = CampaignFile{};
    std::optional<Stop> stop = Load(Put(c.file));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status, 1);
    EXPECT_EQ(stop->toErrorStream, c.onErrorStream);
    EXPECT_EQ(stop->message.rfind(c.messageStart, 0), 0u) << stop->message;
  }
}

// The open message, then the system's reason on a line of its own.
TEST_F(LoaderTest, FileThatCannotBeOpenedStopsWithTheOpenMessageAndTheReason) {
  const std::string locked = dir_.File("locked.h4c");
  std::filesystem::create_directory(dir_.File("folder.h4c"));
  ASSERT_EQ(mkfifo(dir_.File("fifo.h4c").c_str(), 0600), 0);
  { std::ofstream(locked) << "H4CAMPAIGN"; }
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const bool rootReadsAnything = std::ifstream(locked).good();
  const struct {
    std::string name;
    const char* reason;
  } kCases[] = {
      {dir_.File("absent.h4c"), "No such file or directory"},
      {dir_.File("folder.h4c"), "Is a directory"},
      {locked, "Permission denied"},
      // Refused before they are opened: a FIFO would wait for a writer, a
      // device may never end.
      {dir_.File("fifo.h4c"), "Not a regular file (a FIFO)"},
      {"/dev/zero", "Not a regular file (a character device)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.name == locked && rootReadsAnything) continue;  // permissions do not bind root
    std::optional<Stop> stop = Load(c.name);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->status, -1);
    EXPECT_EQ(stop->message, "\nError:_open failed.\n  Filename:\"" + c.name + "\"\n  Mode=" +
                                 std::to_string(ReadOnlyOpenFlags()) + "\n  " + c.reason);
  }
}

// Bytes that no map takes are ignored, as the game ignores them, with a
// warning after the decompression's line; the maps are read as without them.
TEST_F(LoaderTest, BytesNoMapTakesAreReportedAndIgnored) {
  const Bytes map = MapBuilder(28).Build();
  const Bytes garbage(1000, 'x');
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes streamWithTail = join(GzipForTest(map), Bytes(10, 0));
  const struct {
    const char* what;
    Bytes file;
    std::string warnings;
  } kCases[] = {
      {"single map", SingleMapFile(map), ""},
      {"single map and garbage", join(SingleMapFile(map), garbage),
       "\n*** Warning *** 1000 bytes after the last map ignored"},
      {"campaign", CampaignBuilder().Map(map).Map(map).Build(), ""},
      {"campaign and garbage", join(CampaignBuilder().Map(map).Map(map).Build(), garbage),
       "\n*** Warning *** 1000 bytes after the last map ignored"},
      {"map with a tail", CampaignBuilder().Stream(streamWithTail).Map(map).Build(),
       "\n*** Warning *** Map 0: 10 bytes after its compressed data ignored"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    console_.str("");
    CampaignFile campaign;
    try {
      LoadCampaign(campaign, Put(c.file));
    } catch (const Stop& s) {
      FAIL() << s.message;
    }
    const std::string out = console_.str();
    const std::string uncompressed = "\nUncompressing ... done";
    const size_t done = out.find(uncompressed);
    ASSERT_NE(done, std::string::npos) << out;
    const size_t from = done + uncompressed.size();
    EXPECT_EQ(out.substr(from, out.find("\nMaps Found") - from), c.warnings);
    for (const MapData& m : campaign.maps) EXPECT_EQ(m.bytes, map);
  }
}

TEST_F(LoaderTest, SameFileLoadsTwiceIndependently) {
  std::string name = Put(SingleMapFile(MapBuilder(29).Build()));
  CampaignFile other;
  ASSERT_FALSE(Load(name));
  LoadCampaign(other, name);
  ASSERT_EQ(other.maps.size(), 1u);
  EXPECT_EQ(other.maps[0].bytes, campaign_.maps[0].bytes);
  EXPECT_NE(other.maps[0].bytes.data(), campaign_.maps[0].bytes.data());
}

// The trees read belong to the campaign: its pool holds their nodes (and
// only theirs), and they go with the last copy of the campaign.
TEST_F(LoaderTest, ScriptNodesBelongToTheirCampaign) {
  Bytes map = MapBuilder(29)
                  .Timed(Event().Body(sc::Seq({sc::NoOp(), sc::NoOp()})))
                  .Triggerable(Event().Body(sc::Seq({})))
                  .Build();
  std::weak_ptr<ScriptNodePool> pool;
  {
    CampaignFile campaign;
    LoadCampaign(campaign, Put(SingleMapFile(map)));
    pool = campaign.nodes;
    EXPECT_EQ(campaign.nodes->Size(), 4u);  // seq, no_op, no_op; seq
    EXPECT_EQ(campaign.maps[0].timed[0].root->children[1]->name, "no_op");
    CampaignFile copy = campaign;
    campaign = CampaignFile{};
    EXPECT_FALSE(pool.expired());
  }
  EXPECT_TRUE(pool.expired());
}

// A load for a run that does not look at the maps' bytes again gives back
// the pages of a large map's buffer behind the reader. The model is the same
// as that of a load that keeps the bytes, so the map writes back byte for
// byte; a map whose first reading gave bytes back and then refused it is
// read again from its stream, in the fixed layout.
TEST_F(LoaderTest, ALargeMapGivesItsReadBytesBackAndStillWritesBackByteForByte) {
  struct Case {
    const char* what;
    MapScale scale;
    MapReading reading;
  };
  const Case cases[] = {
      {"editors' layout", {.size = 144, .objects = 6000, .events = 12000}, MapReading::kEditors},
      {"fixed layout",
       {.size = 144, .objects = 6000, .events = 12000, .fixed = true},
       MapReading::kFixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes map = ScaledLargeMap(c.scale);
    if (c.reading == MapReading::kFixed) {
      // The editors' reading gets past a step of giving back before it
      // refuses the map.
      MapData alone;
      alone.bytes = map;
      try {
        ReadMapIn(alone, MapReading::kEditors);
        ADD_FAILURE() << "the editors' reading took the fixed-layout map";
      } catch (const Stop& stop) {
        const size_t at = stop.message.rfind("offset ");
        ASSERT_NE(at, std::string::npos) << stop.message;
        EXPECT_GT(std::stoul(stop.message.substr(at + 7)),
                  ReadIO::kGiveBackStep + ReadIO::kGiveBackMargin);
      }
    }
    const std::string name = Put(SingleMapFile(map));
    CampaignFile kept;
    LoadCampaign(kept, name);
    const std::string keptReport = console_.str();
    console_.str("");
    CampaignFile given;
    LoadCampaign(given, name, nullptr, true);
    EXPECT_EQ(console_.str(), keptReport);
    console_.str("");
    MapData& m = given.maps[0];
    EXPECT_EQ(kept.maps[0].bytesGivenBack, 0u);
    EXPECT_GT(m.bytesGivenBack, 0u);
    EXPECT_EQ(m.reading, c.reading);
    EXPECT_EQ(m.objects.size(), kept.maps[0].objects.size());
    EXPECT_EQ(WriteMapBytes(m), map);
  }
}

// The second reading of a map that gave its bytes back reads the file again:
// a file changed in the meantime is refused, never read as the map.
TEST_F(LoaderTest, AMapReadAgainFromAChangedFileIsRefused) {
  const Bytes map = ScaledLargeMap({.size = 144, .objects = 6000, .events = 12000, .fixed = true});
  const std::string name = Put(SingleMapFile(map));
  struct Changer : LoadObserver {
    std::string name;
    void MapsFound(const CampaignFile&) override {
      WriteFile(name, SingleMapFile(MapBuilder(29).Fixed().Build()));
    }
  } changer;
  changer.name = name;
  CampaignFile given;
  try {
    LoadCampaign(given, name, &changer, true);
    ADD_FAILURE() << "a changed file was read";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, "\n*** Error *** Map 0: the campaign file changed while it was read");
  }
}

}  // namespace
}  // namespace mw::fx
