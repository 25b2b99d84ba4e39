// The map marker: its text, the scrambling and its reading back, where the
// marker goes in a map (a found Event object at 0/0/0 or a new trigger), one
// marker after repeated runs; and the random generator that it seeds.
#include "edit/marker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "edit/placement.h"
#include "edit/placement_fixture.h"
#include "fixture/builder.h"

namespace mw::fx {
namespace {

// Checks the marker from its parts up to whole maps: the random generator, then text, key and
// scramble as plain functions, then the marker that a written and reread map holds. The parts are
// linked by the generator's shared state: putting a marker seeds it with the clock, so a test that
// knows the time can seed again, draw the same key and decode the name. Expected texts come from a
// separate strftime version, and expected map bytes from the builder. A test that needs another
// time replaces the clock, which the fixture's teardown resets.
constexpr int kVersions[] = {28, 29};

// ---- The random generator -------------------------------------------------------------

TEST(RandomGenerator, RepeatsItsSequenceForASeedAndCoversItsRange) {
  std::vector<int> first;
  SeedRandom(42);
  for (int i = 0; i < 1000; ++i) first.push_back(DrawRandom());
  // The second seeding must discard the state left by a thousand draws, or the two sequences would
  // not agree index by index.
  SeedRandom(42);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(DrawRandom(), first[static_cast<size_t>(i)]) << i;

  SeedRandom(43);
  std::vector<int> other;
  for (int i = 0; i < 1000; ++i) other.push_back(DrawRandom());
  EXPECT_NE(other, first);

  // The bounds start at the opposite ends, so the first draw replaces them. The count of distinct
  // values then demands each number from 0 to kRandomMax, which the two bounds alone would not
  // show.
  int low = kRandomMax, high = 0;
  std::set<int> seen;
  SeedRandom(7);
  for (int i = 0; i < 1000000; ++i) {
    const int v = DrawRandom();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, kRandomMax);
    low = std::min(low, v);
    high = std::max(high, v);
    seen.insert(v);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, kRandomMax);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kRandomMax) + 1);
}

// ---- Text, key and scrambling ------------------------------------------------------------

// The classic form written independently, through strftime in the C locale.
std::string ExpectedMarkerText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  // The prefix has 7 characters and this format gives 25 with the newline, 32 in total. %e pads a
  // one-digit day with a space, which keeps the length the same on each date.
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  return std::string("KRTKRT:") + text;
}

TEST(MarkerText, HandleAndClassicLocalTimeOf32Characters) {
  // 2024-03-05 12:00 UTC is a single-digit day in every time zone.
  for (std::time_t when : {std::time_t{0}, kFixedTime, std::time_t{1709640000},
                           std::time_t{951782400} /* 2000-02-29 */}) {
    SCOPED_TRACE(when);
    const std::string text = MakeMarkerText(when);
    EXPECT_EQ(text, ExpectedMarkerText(when));
    EXPECT_EQ(text.size(), 32u);
  }
  std::tm local{};
  const std::time_t early = 1709640000;
  localtime_r(&early, &local);
  ASSERT_LT(local.tm_mday, 10);
  // The day starts at index 15, after the 7 characters of the prefix and 8 of weekday and month. A
  // one-digit day fills its two places as a space and the digit.
  std::string day = " ";
  day += std::to_string(local.tm_mday);
  EXPECT_EQ(MakeMarkerText(early).substr(15, 2), day);
}

TEST(MarkerKey, NeverTheExcludedValueAndEveryOtherByteOccurs) {
  std::set<int> keys;
  for (uint32_t seed = 0; seed < 20000; ++seed) {
    SeedRandom(seed);
    // One draw follows each seeding, as in KeyOf, so this covers the keys that clock values can
    // lead to. 256 byte values less the excluded one leave 255.
    keys.insert(DrawMarkerKey());
  }
  EXPECT_EQ(keys.count(kMarkerExcludedKey), 0u);
  EXPECT_EQ(keys.size(), 255u);
}

void ExpectSoundScramble(const std::string& scrambled, const std::string& text, uint8_t key) {
  // The size must hold before the loop reads bytes in twos. A failed ASSERT leaves only this
  // helper; the calling test goes on with its next key.
  ASSERT_EQ(scrambled.size(), 2 * text.size());
  for (size_t i = 0; i < scrambled.size(); i += 2) {
    const auto first = static_cast<uint8_t>(scrambled[i]);
    const auto second = static_cast<uint8_t>(scrambled[i + 1]);
    for (uint8_t keptOut : kMarkerKeptOut) {
      EXPECT_NE(first, keptOut) << i;
      EXPECT_NE(second, keptOut) << i;
    }
    // The second byte tells the two kinds of pair apart: a small number from the zero pair's
    // upward names a kept-out byte by its place in kMarkerKeptOut, a filler means that the first
    // byte is the stored character itself.
    const bool keptOutPair = first == kMarkerZeroPair[0] && second >= kMarkerZeroPair[1] &&
                             second < kMarkerZeroPair[1] + kMarkerKeptOut.size();
    const bool filler = second >= kMarkerFillerFirst && second <= kMarkerFillerLast;
    EXPECT_TRUE(keptOutPair || filler) << "pair " << i / 2;
  }
  EXPECT_EQ(DecodeMarker(scrambled, key), text);
}

TEST(MarkerScramble, EveryKeyGivesPairsWithoutZeroThatReadBack) {
  const std::string text = MakeMarkerText(kFixedTime);
  // A fixed seed makes any draws in the scramble repeat, so a key that fails will fail again in
  // the next run.
  SeedRandom(1);
  for (int key = 1; key < 256; ++key) {
    SCOPED_TRACE(key);
    ExpectSoundScramble(ScrambleMarkerText(text, static_cast<uint8_t>(key)), text,
                        static_cast<uint8_t>(key));
  }
}

TEST(MarkerScramble, FirstByteOfZeroBecomesTheFixedPair) {
  // 'K' plus this key is 256; at index 3 'K' plus the key plus 3 steps is
  // 256 + 21, so the later pair stays an ordinary one.
  const uint8_t key = 256 - 'K';
  const std::string scrambled = ScrambleMarkerText("KRTK", key);
  ASSERT_EQ(scrambled.size(), 8u);
  EXPECT_EQ(static_cast<uint8_t>(scrambled[0]), kMarkerZeroPair[0]);
  EXPECT_EQ(static_cast<uint8_t>(scrambled[1]), kMarkerZeroPair[1]);
  EXPECT_EQ(static_cast<uint8_t>(scrambled[6]), 3 * kMarkerIndexStep);
  EXPECT_EQ(DecodeMarker(scrambled, key), "KRTK");
  // A character that comes to 0 later in the text.
  const auto lateKey = static_cast<uint8_t>(256 - 'c' - 2 * kMarkerIndexStep);
  const std::string late = ScrambleMarkerText("abc", lateKey);
  EXPECT_EQ(static_cast<uint8_t>(late[4]), kMarkerZeroPair[0]);
  EXPECT_EQ(static_cast<uint8_t>(late[5]), kMarkerZeroPair[1]);
  EXPECT_NE(static_cast<uint8_t>(late[1]), kMarkerZeroPair[1]);
  EXPECT_EQ(DecodeMarker(late, lateKey), "abc");
}

// The bytes Windows-1252 leaves undefined turn into pairs of their own, as 0
// does: 0xFF and 2 for 0x81, ..., 0xFF and 6 for 0x9D.
TEST(MarkerScramble, BytesUndefinedInTheTextsCodePageBecomePairsOfTheirOwn) {
  for (size_t k = 1; k < kMarkerKeptOut.size(); ++k) {
    SCOPED_TRACE(k);
    // The subtraction makes 'K' at index 0 come out as exactly the kept-out byte: for 0x81, 129 -
    // 75 gives key 54. 'R' then comes to 82 + 54 + 7 = 143, or 0x8F, which Windows-1252 leaves
    // undefined too, so the second pair is judged by decoding alone.
    const auto key = static_cast<uint8_t>(kMarkerKeptOut[k] - 'K');
    const std::string scrambled = ScrambleMarkerText("KR", key);
    ASSERT_EQ(scrambled.size(), 4u);
    EXPECT_EQ(static_cast<uint8_t>(scrambled[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(scrambled[1]), k + 1);
    EXPECT_EQ(DecodeMarker(scrambled, key), "KR");
  }
}

TEST(MarkerScramble, TakesAtMostAHundredCharacters) {
  const std::string text(150, 'x');
  const std::string scrambled = ScrambleMarkerText(text, 9);
  EXPECT_EQ(scrambled.size(), 200u);
  EXPECT_EQ(DecodeMarker(scrambled, 9), text.substr(0, 100));
}

// ---- The marker in a map ---------------------------------------------------------------

class MarkerTest : public EditTest {
 protected:
  // The key the marker of `when` was scrambled with, drawn again as the
  // marker draws it: first draw after seeding with the time.
  static uint8_t KeyOf(std::time_t when) {
    // This reseeds the generator that the code under test uses, so a test that compares later
    // draws must not call it in between.
    SeedRandom(static_cast<uint32_t>(when));
    return DrawMarkerKey();
  }
  static void ExpectMarkerOf(const std::string& name, std::time_t when) {
    EXPECT_EQ(name.size(), 64u);
    EXPECT_EQ(name.find('\0'), std::string::npos);
    EXPECT_EQ(DecodeMarker(name, KeyOf(when)), ExpectedMarkerText(when));
  }
};

struct PlacementCase {
  const char* label;
  std::vector<Object> objects;
  int markerObject;  // the stored object that takes the marker, -1: a new one
};

// Signs and bombs carry a name as event objects do, yet must not be taken for one. The last case
// moves one coordinate at a time off the origin, so each of the three has to be compared.
std::vector<PlacementCase> PlacementCases() {
  return {
      {"empty map", {}, -1},
      {"own event object at 0/0/0", {EventTrigger({0, 0, 0}, "Map start")}, 0},
      {"own event object after others",
       {SignObject({0, 0, 0}, "Welcome"), EventTrigger({3, 0, 0}, "a"),
        EventTrigger({0, 0, 0}, "Map start"), EventTrigger({0, 0, 0}, "second")},
       2},
      {"sign at 0/0/0", {SignObject({0, 0, 0}, "Welcome")}, -1},
      {"bomb at 0/0/0", {NameObject({0, 0, 0}, type1x::kBomb, "Boom")}, -1},
      {"event objects elsewhere",
       {EventTrigger({0, 0, 1}, "lower"), EventTrigger({1, 0, 0}, "x1"),
        EventTrigger({0, 1, 0}, "y1")},
       -1},
  };
}

TEST_F(MarkerTest, GoesIntoTheFirstEventObjectAtOriginOrBesideTheObjects) {
  for (int version : kVersions) {
    for (const PlacementCase& c : PlacementCases()) {
      SCOPED_TRACE(std::string(c.label) + " in version " + std::to_string(version));
      MapBuilder b(version);
      // One case has an object on level 1, which needs the second level.
      b.Levels(2);
      for (const Object& o : c.objects) b.Add(o);
      MapData map = Load(b.Build());
      PutMapMarker(map);
      EXPECT_TRUE(map.addedPlacedEvents.empty());
      EXPECT_EQ(map.addedObjects.size(), c.markerObject < 0 ? 1u : 0u);

      const MapData back = WriteAndRead(map);
      ASSERT_EQ(back.objects.size(), c.objects.size() + (c.markerObject < 0 ? 1 : 0));
      // A new marker is written directly after the stored objects, so its index equals their
      // number.
      const size_t at = c.markerObject < 0 ? c.objects.size() : static_cast<size_t>(c.markerObject);
      const MapObject& marker = back.objects[at];
      EXPECT_EQ(marker.x, 0);
      EXPECT_EQ(marker.y, 0);
      EXPECT_EQ(marker.level, 0);
      ExpectMarkerOf(NameOf(marker), kFixedTime);
      // A found object keeps its own fields and is not held to the shape of a new trigger.
      if (c.markerObject < 0) ExpectTriggerShape(marker, version, "Editor.Event Trigger");
      // The written map against the builder's account: the found object
      // changed in its name only, or the marker appended as an event trigger.
      MapBuilder want(version);
      want.Levels(2);
      for (size_t i = 0; i < c.objects.size(); ++i) {
        Object o = c.objects[i];
        // The name is taken from the result, since its decoded text was checked above; the byte
        // comparison then covers the rest of the map.
        if (static_cast<int>(i) == c.markerObject)
          o.record = ByteWriter().Str(NameOf(marker)).Take();
        want.Add(o);
      }
      if (c.markerObject < 0) {
        Object added = EventTrigger({0, 0, 0}, NameOf(marker));
        added.objectValue = 1;
        want.Add(added);
      }
      EXPECT_EQ(back.bytes, want.Build());
    }
  }
}

TEST_F(MarkerTest, RunsOnTheirOwnResultKeepOneMarker) {
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    MapBuilder b(version);
    b.Add(SignObject({0, 0, 0}, "Welcome")).Add(EventTrigger({4, 4, 0}, "x"));
    CampaignFile campaign;
    campaign.maps.push_back(Load(b.Build()));
    PlaceEventsInCampaign(campaign, PlacementSettings{});
    MapData first = WriteAndRead(campaign.maps[0]);

    // 40 days and 17 seconds later, so date, time and key seed all differ from the first run's.
    // The second run must find the first marker as a stored event object and replace its name.
    const std::time_t later = kFixedTime + 3600 * 24 * 40 + 17;
    SetMarkerClock([later] { return later; });
    CampaignFile again;
    again.maps.push_back(std::move(first));
    PlaceEventsInCampaign(again, PlacementSettings{});
    const MapData second = WriteAndRead(again.maps[0]);

    ASSERT_EQ(second.objects.size(), 3u);
    int atOrigin = 0;
    for (const MapObject& o : second.objects) {
      if (o.x == 0 && o.y == 0 && o.level == 0) ++atOrigin;
    }
    EXPECT_EQ(atOrigin, 2);  // the sign and the one marker
    EXPECT_EQ(NameOf(second.objects[0]), "Welcome");
    ExpectMarkerOf(NameOf(second.objects[2]), later);
  }
}

TEST_F(MarkerTest, ManyClockValuesGiveZeroFreeMarkersOfTheirTime) {
  MapData map = Load(MapBuilder(28).Build());
  // The step gives 3078 times up to the year 2096, past the signed 32-bit limit but below 2^32, so
  // KeyOf's cast to uint32_t loses nothing.
  for (std::time_t when = 1; when < 4000000000; when += 1299709) {
    SCOPED_TRACE(when);
    SetMarkerClock([when] { return when; });
    // With no stored event object each call appends another marker, so without this the check of
    // index 0 would read the first one again.
    map.addedObjects.clear();
    PutMapMarker(map);
    ASSERT_EQ(map.addedObjects.size(), 1u);
    ExpectMarkerOf(NameOf(map.addedObjects[0]), when);
  }
}

TEST_F(MarkerTest, SeedsTheGeneratorWithTheClock) {
  MapData map = Load(MapBuilder(28).Build());
  PutMapMarker(map);
  const std::string firstName = NameOf(map.addedObjects[0]);
  // The two draws move the generator on. Only a fresh seeding by the next marker can then give the
  // same name and the same draw after it.
  const int firstDraw = DrawRandom();
  DrawRandom();
  PutMapMarker(map);
  EXPECT_EQ(NameOf(map.addedObjects[1]), firstName);
  EXPECT_EQ(DrawRandom(), firstDraw);

  SetMarkerClock([] { return kFixedTime + 1; });
  PutMapMarker(map);
  EXPECT_NE(NameOf(map.addedObjects[2]), firstName);
}

}  // namespace
}  // namespace mw::fx
