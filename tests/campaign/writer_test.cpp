// Writing the result: the container around every map laid out anew, the
// conversion of 2.x maps to the 1.x layout, the map limits, and a result file
// that is written whole or not at all.
#include "campaign/writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/console.h"
#include "base/files.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/record_cases.h"
#include "fixture/stops.h"
#include "script/builders.h"

namespace mw::fx {
namespace {

// The container as the test reads it, independently of the loader.
struct Container {
  std::string magic;
  int32_t version = 0;
  int8_t kind = 0;
  int16_t headerWord = 0;
  std::string name, description;
  // Filled before the first stream is inflated: a campaign lists its sizes in the header, while
  // for a single map the size is worked out from what is left of the file.
  std::vector<int32_t> sizes;
  std::vector<Bytes> maps;  // inflated
};

// Bounds-checked reader over bytes it doesn't own, so the buffer must outlive it. Running past the
// end throws, which GoogleTest reports as a failure of the running test.
struct Cursor {
  const Bytes& b;
  size_t at = 0;
  // Puts together n bytes, lowest first, so 16 00 00 00 gives 22. With n at most 4 the shifts stay
  // within 32 bits. The result is not sign-extended: FF FF read with n = 2 is 65535, and callers
  // that want a signed field cast it to int16_t themselves.
  uint32_t Le(int n) {
    if (at + n > b.size()) throw std::runtime_error("container ends early");
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t{b[at + i]} << (8 * i);
    at += n;
    return v;
  }
  // A string is a 16-bit length followed by that many bytes, with no terminator; a length of 0
  // gives an empty string and moves on by the two length bytes.
  std::string Str() {
    const size_t n = Le(2);
    if (at + n > b.size()) throw std::runtime_error("string runs past the end");
    std::string s(b.begin() + at, b.begin() + at + n);
    at += n;
    return s;
  }
};

// Reads in file order, since the place of each field depends on the ones before it: 10 bytes of
// magic, 4 of version, 1 of kind, then either the campaign header or, for kind 0, the map's stream
// at once from offset 15.
Container ParseContainer(const Bytes& file) {
  Container c;
  Cursor in{file};
  c.magic.assign(file.begin(), file.begin() + 10);
  in.at = 10;
  c.version = static_cast<int32_t>(in.Le(4));
  c.kind = static_cast<int8_t>(in.Le(1));
  if (c.kind == 0) {
    // No size is stored for a single map, so its stream is taken to run to the end of the file.
    c.sizes.push_back(static_cast<int32_t>(file.size() - in.at));
  } else {
    c.headerWord = static_cast<int16_t>(in.Le(2));
    c.name = in.Str();
    c.description = in.Str();
    const int count = static_cast<int16_t>(in.Le(2));
    for (int i = 0; i < count; ++i) c.sizes.push_back(static_cast<int32_t>(in.Le(4)));
  }
  // The streams lie back to back in the order of their sizes, so one wrong size would shift every
  // stream after it.
  for (int32_t size : c.sizes) {
    if (in.at + size > file.size()) throw std::runtime_error("stream runs past the end");
    c.maps.push_back(GunzipForTest(Bytes(file.begin() + in.at, file.begin() + in.at + size)));
    in.at += size;
  }
  // This tells something about campaigns, whose stored sizes must add up to the end of the file.
  // For kind 0 it holds by the way the size was worked out.
  EXPECT_EQ(in.at, file.size()) << "bytes after the last map";
  return c;
}

// A map holding objects of every record kind and scripted events in all lists.
MapBuilder FullMap(int version) {
  // Built from fixed content that depends on the version alone, so a test can build the same map
  // for two versions and compare a converted one with the other byte for byte.
  MapBuilder b(version);
  b.Players(3).Name("Full").Description("Every record").Team(3);
  b.Timed(Scripted("timed")).Triggerable(Scripted("trig")).Continuous(Scripted("cont"));
  b.Placed(Scripted("placed"));
  for (ObjectCase& c : EveryRecordKind()) b.Add(c.object);
  return b;
}

// Each test gets its own folder, model and captured console. Tests go through Load, change the
// model if they need to, and save to Result(), so the input file stays beside the result and shows
// up in the folder listings.
class WriterTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  void Load(const Bytes& file) {
    WriteFile(dir_.File("in.h4c"), file);
    LoadCampaign(campaign_, dir_.File("in.h4c"));
    // Drops what loading printed, so that the exact console comparisons in the tests see the
    // output of saving alone.
    console_.str("");
  }

  std::string Result() const { return dir_.File("in1.h4c"); }

  TempDir dir_;
  CampaignFile campaign_;
  std::ostringstream console_, errors_;
};

TEST_F(WriterTest, CampaignComesOutAsRead) {
  const std::vector<Bytes> maps = {FullMap(27).Build(), FullMap(28).Size(8).Levels(1).Build(),
                                   FullMap(29).Build()};
  CampaignBuilder cb;
  cb.HeaderWord(7).Name("Saga").Description("Long\ntale");
  for (const Bytes& m : maps) cb.Map(m);
  Load(cb.Build());

  // A write version of 0 keeps the layout of each map, so versions 27, 28 and 29 can stand side by
  // side in one campaign and still match their input bytes.
  SaveCampaign(campaign_, Result(), 0);
  EXPECT_EQ(console_.str(), "\nSaving\n Map 0 ... done\n Map 1 ... done\n Map 2 ... done");
  const Container c = ParseContainer(ReadFile(Result()));
  EXPECT_EQ(c.magic, "H4CAMPAIGN");
  EXPECT_EQ(c.version, 22);
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.headerWord, 7);
  EXPECT_EQ(c.name, "Saga");
  EXPECT_EQ(c.description, "Long\ntale");
  ASSERT_EQ(c.maps.size(), 3u);
  for (size_t i = 0; i < maps.size(); ++i) EXPECT_EQ(c.maps[i], maps[i]) << "map " << i;

  // A result file gets the permissions a newly created file has.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The umask can be read only by setting it, hence the set and restore just above. With a mask of
  // 022 the expected mode is 0666 & ~022 = 0644; the & 0777 below removes the file type bits from
  // st_mode.
  struct stat st {};
  ASSERT_EQ(::stat(Result().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  // The exact listing also shows that saving leaves no working file behind.
  EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"in.h4c", "in1.h4c"}));
}

TEST_F(WriterTest, SingleMapComesOutAsRead) {
  const Bytes map = FullMap(29).Build();
  Load(SingleMapFile(map));
  SaveCampaign(campaign_, Result(), 0);
  EXPECT_EQ(console_.str(), "\nSaving ... done");
  const Container c = ParseContainer(ReadFile(Result()));
  EXPECT_EQ(c.kind, 0);
  ASSERT_EQ(c.maps.size(), 1u);
  EXPECT_EQ(c.maps[0], map);
}

// ---- Layout conversion -----------------------------------------------------

// The header blocks with bit 4 set in the first byte of E and F. With
// `from2x`, the 1.x blocks that those of a 2.x map become: E and F keep the
// first 29 bytes of bits and end in the int16 that followed the 2.x bits.
MapBuilder WithBlocks(MapBuilder b, bool bit4, bool from2x = false) {
  // Only E and F depend on from2x. A 1.x block has 33 bytes and a 2.x block 35, so index 31 takes
  // the pattern of 33 and index 32 that of 34: E ends in 0x61 0x62, the last two bytes of its 2.x
  // form. Block A keeps i + 1 throughout, which means it is simply cut after 33 bytes.
  Bytes a(b.BlockSize()), e(b.BlockSize()), f(b.BlockSize());
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t at = from2x && i >= 31 ? i + 2 : i;
    a[i] = static_cast<uint8_t>(i + 1);
    e[i] = static_cast<uint8_t>(0x40 + at);
    f[i] = static_cast<uint8_t>(0x80 + at);
  }
  // The two values of each pair differ in bit 4 alone (0x13 and 0x03, 0xFF and 0xEF), so a
  // conversion that touched a neighbouring bit would fail the comparison.
  e[0] = bit4 ? 0x13 : 0x03;
  f[0] = bit4 ? 0xFF : 0xEF;
  return b.BlockA(a).BlockE(e).BlockF(f);
}

MapData Read(const Bytes& bytes) {
  MapData map;
  map.bytes = bytes;
  ReadMap(map);
  return map;
}

TEST_F(WriterTest, WriteVersionsAndTheBytesTheyGive) {
  struct Case {
    const char* label;
    int version;       // of the map as read
    int writeVersion;  // the -wv option
    int expected;      // version of the map the written bytes must equal
    bool bit4Kept;
  };
  const Case cases[] = {
      {"2.x as 1.x: shorter blocks, no subversion or multiplayer flag, codes lowered", 29, 1, 27,
       false},
      {"1.x as 1.x: only bit 4 cleared", 27, 1, 27, false},
      {"version 28 as 1.x: version 27, codes kept", 28, 1, 27, false},
      {"2.x as 2.x", 29, 2, 29, true},
      {"2.x in its own layout", 29, 0, 29, true},
      {"1.x in its own layout, bit 4 kept", 27, 0, 27, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every input has bit 4 set, whatever the case expects, so a cleared bit in the output can
    // come only from the writer.
    MapData map =
        Read(WithBlocks(FullMap(c.version).Subversion(3).Multiplayer(true), true).Build());
    // True for the step from 29 to 27 alone. From 28 to 27 the blocks keep their pattern
    // unshifted.
    const bool from2x = c.version >= 29 && c.expected < 29;
    const Bytes expected =
        WithBlocks(FullMap(c.expected).Subversion(3).Multiplayer(true), c.bit4Kept, from2x).Build();
    EXPECT_EQ(WriteMapBytes(map, c.writeVersion), expected);
    EXPECT_EQ(map.version, c.version) << "the model keeps the version as read";
  }
  EXPECT_EQ(console_.str().find("Error"), std::string::npos) << console_.str();
}

TEST_F(WriterTest, ConversionsThatCannotBeWritten) {
  const Pos p{3, 3, 0};
  struct Case {
    const char* label;
    Bytes map;
    int writeVersion;
    std::string message;
    // Objects are counted from 0 but coordinates are shown from 1, so an object at {7, 8, 0} is
    // reported at X 8, Y 9, with the level unchanged. The line is empty when the map as a whole is
    // refused before an object is looked at.
    std::string place;  // the line after the message: the object met, if any
  };
  const std::string newType =
      "\n*** Error *** New Type of Object found. Map cannot be written in Old map format";
  const Case cases[] = {
      {"type 17", MapBuilder(29).Add(PlainObject(p, 0).RawType(17)).Build(), 1, newType,
       "object 0 (type 17) at X 4, Y 4, level 0"},
      {"type 18 after another object",
       MapBuilder(29)
           .Add(SignObject({5, 6, 0}, "a sign"))
           .Add(PlainObject({7, 8, 0}, 0).RawType(18))
           .Build(),
       1, newType, "object 1 (type 18) at X 8, Y 9, level 0"},
      {"1.x as 2.x", MapBuilder(28).Build(), 2,
       "\n*** Error *** Map in the 1.x format (version 28) cannot be written in the 2.x format",
       ""},
      {"a scroll plain in 2.x only needs a record in 1.x",
       MapBuilder(29).Add(PlainObject(p, 4, 232)).Build(), 1,
       "\n*** Error *** Object 4,232,0 at position 4,4,0 has no record of its type in the Old map "
       "format. Map cannot be written in Old map format",
       "object 0 (type 4) at X 4, Y 4, level 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Read outside StopOf: these maps must load without trouble, so that the stop caught below
    // comes from the writer.
    MapData map = Read(c.map);
    const Stop s = StopOf([&] { WriteMapBytes(map, c.writeVersion); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, c.message);
    EXPECT_EQ(s.place, c.place);
  }
}

// ---- Limits and the result file ---------------------------------------------

TEST_F(WriterTest, FailureAtTheLastMapLeavesTheEarlierResultAsItWas) {
  CampaignBuilder cb;
  cb.Map(FullMap(29).Build()).Map(FullMap(27).Build());
  // Type 17 is accepted in the 2.x layout and refused in the 1.x one. The first save, with write
  // version 0, therefore succeeds and leaves a result; the second, with 1, converts maps 0 and 1
  // and stops at this one.
  cb.Map(MapBuilder(29).Add(PlainObject({1, 1, 0}, 0).RawType(17)).Build());
  Load(cb.Build());
  SaveCampaign(campaign_, Result(), 0);
  const Bytes earlier = ReadFile(Result());

  console_.str("");
  const Stop s = StopOf([&] { SaveCampaign(campaign_, Result(), 1); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(console_.str(), "\nSaving\n Map 0 ... done\n Map 1 ... done\n Map 2 ... ");
  // SaveCampaign puts the map's index in front of the place that WriteMapBytes gives by itself.
  EXPECT_EQ(s.place, "Map 2, object 0 (type 17) at X 2, Y 2, level 0");
  EXPECT_EQ(ReadFile(Result()), earlier);
  EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"in.h4c", "in1.h4c"}));
}

TEST_F(WriterTest, MapAboveTenMillionBytesIsRefusedInEitherKind) {
  for (int8_t kind : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The loop reuses one fixture, so the model is emptied before the next kind is loaded.
    campaign_ = CampaignFile{};
    Load(kind == 0 ? SingleMapFile(MapBuilder(29).Build())
                   : CampaignBuilder().Map(MapBuilder(29).Build()).Build());
    // Objects a stage added: 350 models of 30,000 bytes each.
    MapData& map = campaign_.maps[0];
    MapObject big;
    big.modelName = std::string(30000, 'm');
    big.type = 2;  // a plain object: no record
    // 350 names of 30,000 bytes make 10,500,000 bytes, above the limit whatever else the map
    // holds. The 300 kept further down make 9,000,000, which leaves ample room for the rest.
    map.objects.assign(350, big);
    const Stop s = StopOf([&] { SaveCampaign(campaign_, Result(), 0); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, "\n***Error*** Size of map too big");
    EXPECT_FALSE(std::filesystem::exists(Result()));
    EXPECT_EQ(dir_.Listing(), (std::vector<std::string>{"in.h4c"}));

    // Just under the limit it is written: a campaign map may grow past twice
    // its size as read.
    map.objects.resize(300);
    // Saves the same model that was just refused: a failed save must leave it usable.
    SaveCampaign(campaign_, Result(), 0);
    EXPECT_EQ(Read(ParseContainer(ReadFile(Result())).maps[0]).objects.size(), 300u);
    // Without this the second pass would find the first pass's result and fail its check that a
    // refused map leaves no file.
    std::filesystem::remove(Result());
  }
}

// The name serves twice, as the event's own name and as the text of its gosub node, so a test can
// tell from either one which event it has read back.
EventRecord PlacedCalling(const std::string& name) {
  EventRecord e = InitEventRecord(MAP_PLACED, kCreatedPlacedEventId);
  e.name = name;
  e.root = NewScriptNode();
  BuildGosub(*e.root, "gosub", name);
  return e;
}

TEST_F(WriterTest, AddedPlacedEventsFollowTheStoredOnesNewestFirst) {
  MapData map = Read(MapBuilder(29).Placed(Scripted("one")).Placed(Scripted("two")).Build());
  for (const char* name : {"a", "b", "c"}) map.addedPlacedEvents.push_back(PlacedCalling(name));
  const MapData back = Read(WriteMapBytes(map));
  std::vector<std::string> names;
  for (const EventRecord& e : back.placed) names.push_back(e.name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "c", "b", "a"}));
  // Index 2 is the first event after the two stored ones, and so the last one added.
  EXPECT_EQ(back.placed[2].root->name, "gosub");
  EXPECT_EQ(back.placed[2].root->text, "c");
  EXPECT_EQ(back.placed[2].id, kCreatedPlacedEventId);

  // 65,534 added events and the 2 stored ones make 65,536, one more than 0xFFFF. The added list
  // alone would fit, so this shows that the limit applies to the sum.
  map.addedPlacedEvents.resize(0xFFFF - 1, PlacedCalling("x"));
  const Stop s = StopOf([&] { WriteMapBytes(map); });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.message, "\n *** Error *** Too many Map Placed Events (>0xFFFF)");
}

TEST_F(WriterTest, ResultInAFolderThatDoesNotExistIsTheCreateMessage) {
  Load(SingleMapFile(MapBuilder(29).Build()));
  const std::string name = dir_.File("missing/out1.h4c");
  const Stop s = StopOf([&] { SaveCampaign(campaign_, name, 0); });
  // The mode is taken from CreateOpenFlags() because the numeric values of open flags differ
  // between platforms.
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.message, "\nError:_open failed.\n  Filename:\"" + name + "\"\n  Mode=" +
                           std::to_string(CreateOpenFlags()) + "\n  No such file or directory");
}

// A model that holds no campaign (one assembled in code, or left by a load
// that stopped) is not written: the result would only look like a campaign.
TEST_F(WriterTest, NothingIsWrittenForAModelThatIsNoCampaign) {
  campaign_ = CampaignFile{};
  const Stop s = StopOf([&] { SaveCampaign(campaign_, Result(), 0); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.message,
            "\n*** Error *** No result written: the file is not a campaign this program reads");
  EXPECT_FALSE(std::filesystem::exists(Result()));
}

}  // namespace
}  // namespace mw::fx
