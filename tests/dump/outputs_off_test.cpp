// A run that was not asked for the dump or the source walks the maps all the
// same: with every output off, the walk prints the same console messages in
// the same order and stops on the same records as with the files, and the
// outputs get nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "base/console.h"
#include "campaign/loader.h"
#include "dump/dump.h"
#include "dump/expected_text.h"
#include "fixture/builder.h"
#include "fixture/text_capture.h"

namespace mw::fx {
namespace {

using expect::Live;

// Walks one map with the outputs on and again with them off, then compares what the two walks left
// behind: console text, stop and bytes written. The map is read once and passed to both walks as
// const, so a difference can come only from the outputs.
class OutputsOffTest : public testing::Test {
 protected:
  // Both streams lead to one buffer, which keeps the order of messages even if some go to the
  // error stream.
  void SetUp() override { SetConsole(&console_, &console_); }
  void TearDown() override { SetConsole(nullptr); }

  static MapData Read(const MapBuilder& builder) {
    MapData map;
    map.bytes = builder.Build();
    ReadMap(map);
    return map;
  }

  // What one walk over the map left behind.
  struct Walk {
    std::string console;
    bool stopped = false;
    // Holds a meaningful value only when `stopped` is true.
    Stop stop{0, "", false, {}};
    size_t written = 0;  // bytes the three outputs got
  };

  Walk WalkMap(const MapData& map, bool outputsOn) {
    // The context keeps pointers to the captures declared next, so it must not outlive this call.
    OutputContext context;  // every output off
    TextCapture source, dump, include;
    if (outputsOn) {
      context.source = &source;
      context.dump = &dump;
      context.include = &include;
    }
    context.currentMap = 0;
    console_.str("");
    Walk walk;
    // Catching the stop here keeps the console text printed before it, which is read below for
    // finished and stopped walks alike.
    try {
      DumpMap(context, map);
    } catch (const Stop& stop) {
      walk.stopped = true;
      walk.stop = stop;
    }
    walk.console = console_.str();
    walk.written = source.str().size() + dump.str().size() + include.str().size();
    return walk;
  }

  std::ostringstream console_;
};

TEST_F(OutputsOffTest, RangeMessagesAreThoseOfARunWithTheFiles) {
  ArmyRec army;
  // The human/AI value 7 lies outside 0...3 and belongs to an event of a hero inside an army, so
  // the walk must descend that far to report it.
  army.army.Set(2,
                Slot::HeroSlot(Hero().Number(1).Name("Ann").Triggerable(Live("Call").HumanAI(7))));
  // Each of these records holds one value that is reported but does not stop the walk. The second
  // Body call replaces the one Live() gave, bringing in the colour 12.
  const MapData map = Read(MapBuilder(29)
                               .AddPlayer({9, 1, {}, 0, false, 0, 0})
                               .Team(0x80)
                               .Timed(Live("Dawn").Whom(0).Body(sc::Seq({sc::Win(12)})))
                               .Add(UnknownObject({3, 4, 0}))
                               .Add(ArmyObject({5, 5, 0}, army)));
  const std::string unknown = "\n Unknown object type (2.0). Assume decoration.";
  // The order is part of the contract. Colour bits are printed in hex, so 0x80 shows as 80 and 0
  // as 00, while colour indexes are decimal. The unknown object is reported twice, once for the
  // dump and once for the source.
  const std::string expected =
      "\n *** Error *** Color index is out of range (0...6) : 9"     // player, dump
      "\n *** Error *** Color bits is out of range (1...0x7F) : 80"  // team, dump
      "\n *** Error *** Color bits is out of range (1...0x7F) : 00"  // whom, source
      "\n *** Error *** Color index is out of range (0...9) : 12" +  // script, source
      unknown +
      unknown +                                                      // dump, source
      "\n *** Error *** Human/AI bits is out of range (0...3) : 7";  // hero event, source

  const Walk on = WalkMap(map, true);
  ASSERT_FALSE(on.stopped) << on.stop.message;
  EXPECT_EQ(on.console, expected);
  // Without this check the comparison would also pass if the first walk had written nothing.
  EXPECT_GT(on.written, 0u);

  const Walk off = WalkMap(map, false);
  ASSERT_FALSE(off.stopped) << off.stop.message;
  EXPECT_EQ(off.console, expected);
  EXPECT_EQ(off.written, 0u);
}

TEST_F(OutputsOffTest, RecordsThatCannotBeWrittenStopAsWithTheFiles) {
  ArmyRec army;
  army.army.Set(0, Slot::Monster(20, 15, {}));
  // Player colour 7 is out of range and gives a console message before any of the damaged records
  // is reached, so the cases can also compare what was printed ahead of the stop.
  const MapBuilder builder = MapBuilder(28)
                                 .AddPlayer({7, 1, {}, 0, false, 0, 0})  // a message first
                                 .Timed(Live("Dawn"))
                                 .Add(ArmyObject({4, 4, 0}, army));
  const struct {
    const char* label;
    // Changes the model after it has been read, so the fault meets the walk and not the reader.
    std::function<void(MapData&)> damage;
    int status;
    const char* message;
  } kCases[] = {
      {"event without a script", [](MapData& m) { m.timed.at(0).root = nullptr; }, 1,
       "\n*** Error *** Empty Script Body"},
      {"event of no dump form", [](MapData& m) { m.timed.at(0).kind = 8; }, 1,
       "\n*** Error *** Unknown Event Type"},
      {"army slot of an unknown kind",
       [](MapData& m) {
         // The message names the format, 10, and not the kind, 2.
         ArmySlot& slot = m.objects.at(0).RecordAs<ArmyRecord>()->army[0];
         slot.kind = 2;
         slot.format = 10;
       },
       1, "\n*** Error *** Unknown Army Type: 10"},
      {"army marker other than 9", [](MapData& m) { m.objects.at(0).armyMarker = 8; }, 1,
       "\n*** Error *** Unknown Type of Object: 8"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // The map is read anew for each case, since the damage of one would otherwise remain for the
    // next.
    MapData map = Read(builder);
    c.damage(map);
    const Walk on = WalkMap(map, true);
    const Walk off = WalkMap(map, false);
    ASSERT_TRUE(on.stopped);
    EXPECT_EQ(on.stop.status, c.status);
    EXPECT_EQ(on.stop.message, c.message);
    // The stop's own text is not on the console; it travels in the Stop alone.
    EXPECT_EQ(on.console, "\n *** Error *** Color index is out of range (0...6) : 7");
    ASSERT_TRUE(off.stopped);
    EXPECT_EQ(off.stop.status, c.status);
    EXPECT_EQ(off.stop.message, c.message);
    EXPECT_EQ(off.console, on.console);
    EXPECT_EQ(off.written, 0u);
  }
}

}  // namespace
}  // namespace mw::fx
