// Event placement: the choice of objects in search and type mode, the renamed
// events, the rings of triggers and the placed events, checked in the map as
// the writer lays it out and the reader reads it back; the triggerable lists
// of every object kind in both numberings; names, prefixes and classes.
#include "edit/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "edit/placement_fixture.h"
#include "fixture/builder.h"

namespace mw::fx {
namespace {

// Checks placement from end to end: a builder makes map bytes, Load parses them, placement renames
// events and adds triggers and placed events, and the map is written and read back. Expectations
// are computed apart from the tested code, from the ring tables and name helpers below. They are
// collected in the order of adding, and the ExpectWritten helpers turn that order round, because
// the writer puts the newest addition first. The last tests call the name, prefix and class
// functions directly and check that type codes are read in the map's own numbering.
constexpr int kVersions[] = {28, 29};
// TypeMode sets no template, so this has to equal the default one in PlacementSettings.
const std::string kTemplate = "KRT_Auto_Event";

// The rings as the format's users know them: offset and trigger size, in the
// order the triggers are added.
struct Spot {
  // Offsets count from the object's position; the size selects the trigger's model name.
  int dx, dy, size;
};
// Seven triggers on two sides: the column at x + 2 with rising y, then the row at y + 2 back to x
// - 1. The other two sides stay open.
const std::vector<Spot> kSmallRing = {{2, -1, 1}, {2, 0, 1}, {2, 1, 1}, {2, 2, 1},
                                      {1, 2, 1},  {0, 2, 1}, {-1, 2, 1}};
// The same two sides one step farther out, nine triggers.
const std::vector<Spot> kLargeRing = {{3, -1, 1}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 1},
                                      {2, 3, 1},  {1, 3, 1}, {0, 3, 1}, {-1, 3, 1}};
// Twenty triggers on all four sides at distance 5, five to a side and two apart. Those in the
// columns at x + 5 and x - 5 have size 3, those in the rows size 2.
const std::vector<Spot> kWideRing = {
    {5, 4, 3},  {5, 2, 3},   {5, 0, 3},   {5, -2, 3},  {5, -4, 3},  {4, -5, 2},  {2, -5, 2},
    {0, -5, 2}, {-2, -5, 2}, {-4, -5, 2}, {-5, -5, 3}, {-5, -3, 3}, {-5, -1, 3}, {-5, 1, 3},
    {-5, 3, 3}, {-5, 5, 2},  {-3, 5, 2},  {-1, 5, 2},  {1, 5, 2},   {3, 5, 2}};

const std::vector<Spot>& RingOfClass(int c) {
  // Static, because the function returns a reference and the empty ring must outlive the call.
  static const std::vector<Spot> none;
  return c == 1 ? kSmallRing : c == 2 ? kLargeRing : c == 3 ? kWideRing : none;
}

std::string TriggerModel(int size) {
  // Size 1 has the bare model name; sizes 2 and 3 append their number.
  return size == 1 ? "Editor.Event Trigger" : "Editor.Event Trigger " + std::to_string(size);
}

std::string PlacedName(const std::string& nameTemplate, long long x, long long y, int level) {
  char tail[64];
  // Positions are shown from 1 and padded to three places, the level as it is: 10, 20, 0 gives
  // _011_021_0. The long long parameters let 2147483647 + 1 be formed without overflow. The
  // template is joined outside the format, so percent signs in it stay plain text.
  std::snprintf(tail, sizeof tail, "_%03lld_%03lld_%d", x + 1, y + 1, level);
  return nameTemplate + tail;
}

struct Trigger {
  long long x, y;
  int level, size;
  std::string name;
};

// The triggers of one treated object, in the order they are added; those
// whose position leaves the int32 range are not placed.
std::vector<Trigger> RingAround(int ringClass, long long x, long long y, int level,
                                const std::string& name) {
  std::vector<Trigger> out;
  for (const Spot& s : RingOfClass(ringClass)) {
    // The sum is formed in 64 bits, so a position past the int32 edge can be seen and skipped
    // instead of wrapping.
    const long long tx = x + s.dx, ty = y + s.dy;
    if (tx < std::numeric_limits<int32_t>::min() || tx > std::numeric_limits<int32_t>::max() ||
        ty < std::numeric_limits<int32_t>::min() || ty > std::numeric_limits<int32_t>::max()) {
      continue;
    }
    out.push_back({tx, ty, level, s.size, name});
  }
  return out;
}

// In the written map the added objects follow the stored ones newest first:
// the marker (added last), then the triggers in the reverse of their adding.
void ExpectWrittenTriggers(const MapData& back, size_t stored, const std::vector<Trigger>& added,
                           int version, bool withMarker = true) {
  // The marker, when there is one, takes the first place after the stored objects and moves the
  // triggers up by one.
  const size_t first = stored + (withMarker ? 1 : 0);
  // The exact count also catches additions that no expectation names, and it keeps the indexing
  // below in range. On failure only this helper returns.
  ASSERT_EQ(back.objects.size(), first + added.size());
  if (withMarker) {
    const MapObject& marker = back.objects[stored];
    EXPECT_EQ(marker.x, 0);
    EXPECT_EQ(marker.y, 0);
    EXPECT_EQ(marker.level, 0);
    EXPECT_EQ(NameOf(marker).size(), 64u);
  }
  for (size_t k = 0; k < added.size(); ++k) {
    // Reverse lookup: of seven added triggers, k = 0 is compared with added[6] and k = 6 with
    // added[0].
    const Trigger& want = added[added.size() - 1 - k];
    const MapObject& o = back.objects[first + k];
    SCOPED_TRACE("written trigger " + std::to_string(k));
    EXPECT_EQ(o.x, want.x);
    EXPECT_EQ(o.y, want.y);
    EXPECT_EQ(o.level, want.level);
    EXPECT_EQ(NameOf(o), want.name);
    ExpectTriggerShape(o, version, TriggerModel(want.size));
  }
}

// The placed events follow the stored ones newest first; each runs a gosub
// of its own name.
void ExpectWrittenPlaced(const MapData& back, size_t stored,
                         const std::vector<std::string>& added) {
  ASSERT_EQ(back.placed.size(), stored + added.size());
  for (size_t k = 0; k < added.size(); ++k) {
    // The same reversal as for the triggers; the list arrives in the order of adding.
    const std::string& name = added[added.size() - 1 - k];
    const EventRecord& e = back.placed[stored + k];
    SCOPED_TRACE("written placed event " + std::to_string(k));
    EXPECT_EQ(e.kind, MAP_PLACED);
    EXPECT_EQ(e.id, 0x20001u);
    EXPECT_EQ(e.name, name);
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(e.resources, (std::array<int32_t, 7>{}));
    EXPECT_EQ(e.whom, 0x3F);
    EXPECT_EQ(e.humanAI, 3);
    // The root is dereferenced next, so a missing one has to end the check here.
    ASSERT_NE(e.root, nullptr);
    EXPECT_EQ(e.root->name, "gosub");
    EXPECT_EQ(e.root->text, name);
  }
}

// Type -1 means search mode. With a type given, subtype -1 takes the objects that have a template
// event, -2 takes each object of the type, and 0 or more takes that subtype with or without such
// an event. The other settings keep their defaults.
PlacementSettings TypeMode(int type, int subtype) {
  PlacementSettings o;
  o.objectType = type;
  o.objectSubtype = subtype;
  return o;
}

CampaignFile CampaignOf(std::vector<MapData> maps) {
  CampaignFile c;
  c.maps = std::move(maps);
  return c;
}

class PlacementTest : public EditTest {};

// ---- The army of the example ------------------------------------------------------

ArmyRec GateArmy(const std::string& gateName) {
  ArmyRec r;
  r.army.Set(0, Slot::Monster(12, 40));
  // The event with another name comes first, so a search that looked only at the head of the list
  // would miss the second one.
  r.events.triggerable = {Event().Name("Other").Body(sc::Win(1)),
                          Event().Name(gateName).Body(sc::Text("The gate opens"))};
  return r;
}

TEST_F(PlacementTest, ArmyInSearchModeGetsWideRingAndPlacedEventOfItsPositionName) {
  const std::string name = "KRT_Auto_Event_011_021_0";
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    // A stored placed event shows that the new one is put after it and leaves it unchanged.
    const Event stored = Event().Id(0x20001).Name("Stored").Body(sc::Win(2));
    MapBuilder input(version);
    input.Placed(stored).Add(ArmyObject({10, 20, 0}, GateArmy("KRT_Auto_Event_Gate")));
    CampaignFile campaign = CampaignOf({});
    campaign.maps.push_back(Load(input.Build()));

    PlaceEventsInCampaign(campaign, PlacementSettings{});
    MapData& map = campaign.maps[0];
    // Twenty triggers of the wide ring and the marker.
    ASSERT_EQ(map.addedObjects.size(), 21u);

    // The whole written map against the builder's account of the expected one.
    MapBuilder expected(version);
    expected.Placed(stored).Placed(Event().Id(0x20001).Name(name).Body(sc::Gosub(name)));
    expected.Add(ArmyObject({10, 20, 0}, GateArmy(name)));
    // The marker is added last, so it is at the back here but ahead of the triggers in the written
    // map. Its name is copied from the result, since it depends on the clock and the generator.
    Object marker = EventTrigger({0, 0, 0}, NameOf(map.addedObjects.back()));
    marker.objectValue = 1;
    expected.Add(marker);
    const std::vector<Trigger> ring = RingAround(3, 10, 20, 0, name);
    // The ring is walked backwards because the writer puts the last added trigger first.
    for (auto t = ring.rbegin(); t != ring.rend(); ++t) {
      Object o = EventTrigger({static_cast<int32_t>(t->x), static_cast<int32_t>(t->y), 0}, name);
      o.Model(TriggerModel(t->size)).objectValue = 1;
      expected.Add(o);
    }
    EXPECT_EQ(WriteMapBytes(map), expected.Build());

    // The map is written a second time here, which works because writing leaves the added entries
    // in place.
    const MapData back = WriteAndRead(map);
    const auto& events = back.objects[0].RecordAs<ArmyRecord>()->events.triggerable;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Other");
    EXPECT_EQ(events[1].name, name);
    ExpectWrittenTriggers(back, 1, ring, version);
    ExpectWrittenPlaced(back, 1, {name});
    EXPECT_EQ(console_.str(), "");
  }
}

// ---- Choosing objects: one map of dwellings and a mine, many option sets ------------

// D0..D4 are creature generators, M a mine; all carry triggerable lists.
struct Placed {
  Pos pos;
  int code1x;
  int16_t subtype;
  // Holds one name or none; the checks below look at the first event only.
  std::vector<std::string> events;
};
// The set mixes the features that the options tell apart: events with and without the template's
// name, empty lists, a repeated subtype 5, and two objects without a ring class. D0 stands in
// column 0, so its ring reaches column -1, and D1 on level 1, which is why the map has two levels.
const std::vector<Placed> kDwellingMap = {
    {{0, 5, 0}, type1x::kCreatureGenerator, 3, {"Foo"}},                 // D0, class 1
    {{12, 6, 1}, type1x::kCreatureGenerator, 5, {"KRT_Auto_Event_a"}},   // D1, class 1
    {{20, 8, 0}, type1x::kCreatureGenerator, 0, {}},                     // D2, class 2
    {{30, 9, 0}, type1x::kCreatureGenerator, 38, {"KRT_Auto_Event_b"}},  // D3, no class
    {{33, 3, 0}, type1x::kCreatureGenerator, 5, {}},                     // D4, class 1
    {{25, 25, 0}, type1x::kMine, 0, {"KRT_Auto_Event_m"}},               // M, no class
};

Events EventsNamed(const std::vector<std::string>& names) {
  Events out;
  for (const std::string& n : names) out.push_back(Event().Name(n).Body(sc::Text(n)));
  return out;
}

Bytes DwellingMap(int version) {
  MapBuilder b(version);
  b.Levels(2).Placed(Event().Name("Stored"));
  for (const Placed& p : kDwellingMap) {
    // A mine has a record type of its own; the other entries share the owned building record and
    // take their subtype from the table.
    if (p.code1x == type1x::kMine) {
      MineRec r;
      r.triggerable = EventsNamed(p.events);
      b.Add(MineObject(p.pos, r));
    } else {
      OwnedBuildingRec r;
      r.triggerable = EventsNamed(p.events);
      b.Add(OwnedBuildingObject(p.pos, p.code1x, r).Subtype(p.subtype));
    }
  }
  return b.Build();
}

const EventList& TriggerableOf(const MapObject& o) {
  // Fits objects of the dwelling map only: whatever is not a mine is taken for an owned building,
  // and its record pointer is used without a check.
  if (const auto* mine = o.RecordAs<MineRecord>()) return mine->triggerable;
  return o.RecordAs<OwnedBuildingRecord>()->triggerable;
}

struct Treated {
  int object;
  bool renamed;  // its event was named with the template
  // 0 stands for an object without a ring: its event is still renamed, but it gets an error
  // message in place of triggers and a placed event.
  int ringClass;
};
struct ChoiceCase {
  const char* label;
  // Kept as the 1.x code and translated for each map version, so one table serves both.
  int type1x;  // -1: search mode
  int subtype;
  std::vector<Treated> treated;
};

TEST_F(PlacementTest, OptionsChooseObjectsByTypeSubtypeAndEventName) {
  // D1 and D4 share subtype 5, but only D1 has a template event. Plain -et19 therefore leaves D4
  // out, while -es5 takes both and renames just D1. D0's "Foo" does not match, so its event keeps
  // that name even when the object is treated.
  const ChoiceCase kCases[] = {
      {"search mode", -1, -1, {{1, true, 1}, {3, true, 0}, {5, true, 0}}},
      {"-et19", type1x::kCreatureGenerator, -1, {{1, true, 1}, {3, true, 0}}},
      {"-et19 -es-2",
       type1x::kCreatureGenerator,
       -2,
       {{0, false, 1}, {1, true, 1}, {2, false, 2}, {3, true, 0}, {4, false, 1}}},
      {"-et19 -es5", type1x::kCreatureGenerator, 5, {{1, true, 1}, {4, false, 1}}},
      {"-et19 -es3", type1x::kCreatureGenerator, 3, {{0, false, 1}}},
      {"-et19 -es7", type1x::kCreatureGenerator, 7, {}},
      {"-et42 -es-2", type1x::kMine, -2, {{5, true, 0}}},
      {"-et92 -es-2", type1x::kTown, -2, {}},
  };
  for (int version : kVersions) {
    for (const ChoiceCase& c : kCases) {
      SCOPED_TRACE(std::string(c.label) + " in version " + std::to_string(version));
      console_.str("");
      CampaignFile campaign = CampaignOf({});
      campaign.maps.push_back(Load(DwellingMap(version)));
      // -1 is the mark for search mode and not a type code, so it must skip the translation.
      const int type = c.type1x == -1 ? -1 : TypeCodeFor(c.type1x, version);
      PlaceEventsInCampaign(campaign, TypeMode(type, c.subtype));

      std::string messages;
      std::vector<Trigger> triggers;
      std::vector<std::string> placed;
      // Expected names start as the stored ones, so an object that should not be treated is
      // checked for an unchanged name too.
      std::vector<std::string> wantNames(kDwellingMap.size());
      for (size_t i = 0; i < kDwellingMap.size(); ++i) {
        if (!kDwellingMap[i].events.empty()) wantNames[i] = kDwellingMap[i].events[0];
      }
      for (const Treated& t : c.treated) {
        const Pos p = kDwellingMap[static_cast<size_t>(t.object)].pos;
        // A renamed object hands its position name to its triggers and placed event: D1 at 12, 6,
        // 1 gives KRT_Auto_Event_013_007_1. An object treated without a matching event uses the
        // bare template, so several objects can share that name.
        const std::string own = PlacedName(kTemplate, p.x, p.y, p.level);
        if (t.renamed) wantNames[static_cast<size_t>(t.object)] = own;
        const std::string name = t.renamed ? own : kTemplate;
        if (t.ringClass == 0) {
          char text[128];
          // The message shows x and y from 1 but the level from 0, and has no line end. In search
          // mode the messages for D3 and the mine therefore follow each other directly.
          std::snprintf(text, sizeof text,
                        "*** Error *** Unknown Size of the Object at X=%d,Y=%d,L=%d", p.x + 1,
                        p.y + 1, p.level);
          messages += text;
          continue;
        }
        const auto ring = RingAround(t.ringClass, p.x, p.y, p.level, name);
        // Rings are joined in the order in which the objects are treated; ExpectWrittenTriggers
        // reverses the whole sequence at once.
        triggers.insert(triggers.end(), ring.begin(), ring.end());
        placed.push_back(name);
      }
      EXPECT_EQ(console_.str(), messages);

      const MapData back = WriteAndRead(campaign.maps[0]);
      for (size_t i = 0; i < kDwellingMap.size(); ++i) {
        const EventList& events = TriggerableOf(back.objects[i]);
        // An empty list counts as an empty name, which matches the untouched entries of wantNames.
        EXPECT_EQ(events.empty() ? std::string() : events[0].name.str(), wantNames[i])
            << "object " << i;
      }
      ExpectWrittenTriggers(back, kDwellingMap.size(), triggers, version);
      ExpectWrittenPlaced(back, 1, placed);
    }
  }
}

TEST_F(PlacementTest, SmallRingOfObjectInColumnZeroReachesColumnMinusOne) {
  CampaignFile campaign = CampaignOf({});
  campaign.maps.push_back(Load(DwellingMap(28)));
  PlaceEventsInCampaign(campaign, TypeMode(type1x::kCreatureGenerator, 3));
  const MapData back = WriteAndRead(campaign.maps[0]);
  // Six stored objects, the marker and the seven triggers of D0's small ring.
  ASSERT_EQ(back.objects.size(), kDwellingMap.size() + 1 + 7);
  const MapObject& first = back.objects.back();  // the first trigger is written last
  EXPECT_EQ(first.x, 2);
  EXPECT_EQ(first.y, 4);
  // Directly behind the marker stands the trigger added last: offset -1, 2 from D0 at 0, 5 gives
  // -1, 7. The first one, offset 2, -1, is at 2, 4.
  const MapObject& last = back.objects[kDwellingMap.size() + 1];
  EXPECT_EQ(last.x, -1);
  EXPECT_EQ(last.y, 7);
  // D0 has no matching event, so the name is the template without a position.
  EXPECT_EQ(NameOf(last), kTemplate);
}

// ---- Several objects, several maps -------------------------------------------------

TEST_F(PlacementTest, SecondTreatedObjectsPlacedEventIsWrittenFirstAmongTheAdded) {
  RandomMonsterRec monster;
  // The name after the prefix differs from the army's, yet both are replaced by names made from
  // the position; the monster's level 1 shows in the last part.
  monster.events.triggerable = {Event().Name("KRT_Auto_Event_B")};
  MapBuilder b(28);
  b.Levels(2).Placed(Event().Name("Stored"));
  b.Add(ArmyObject({10, 20, 0}, GateArmy("KRT_Auto_Event_A")));
  b.Add(RandomMonsterObject({3, 4, 1}, monster));
  CampaignFile campaign = CampaignOf({});
  campaign.maps.push_back(Load(b.Build()));
  PlaceEventsInCampaign(campaign, PlacementSettings{});

  const std::string first = "KRT_Auto_Event_011_021_0", second = "KRT_Auto_Event_004_005_1";
  const MapData back = WriteAndRead(campaign.maps[0]);
  ASSERT_EQ(back.placed.size(), 3u);
  EXPECT_EQ(back.placed[0].name, "Stored");
  EXPECT_EQ(back.placed[1].name, second);
  EXPECT_EQ(back.placed[2].name, first);
  // The triggers are listed with the army's ring first, since the objects are treated in stored
  // order. Both lists of additions are reversed as a whole, so the monster's entries come out
  // ahead of the army's.
  std::vector<Trigger> triggers = RingAround(3, 10, 20, 0, first);
  const auto ring = RingAround(3, 3, 4, 1, second);
  triggers.insert(triggers.end(), ring.begin(), ring.end());
  ExpectWrittenTriggers(back, 2, triggers, 28);
  ExpectWrittenPlaced(back, 1, {first, second});
}

TEST_F(PlacementTest, EventMapNumberSelectsMapsAndEveryMapGetsItsMarker) {
  // Map numbers count from 0 and -1 selects each map. 5 lies past the two maps, so nothing is
  // treated, but the markers are still put in.
  const struct {
    int32_t mapNumber;
    std::vector<bool> treated;
  } kCases[] = {{-1, {true, true}}, {0, {true, false}}, {1, {false, true}}, {5, {false, false}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mapNumber);
    CampaignFile campaign = CampaignOf({});
    campaign.maps.reserve(2);
    for (int version : kVersions) {
      campaign.maps.push_back(
          Load(MapBuilder(version)
                   .Add(ArmyObject({10, 20, 0}, GateArmy("KRT_Auto_Event_Gate")))
                   .Build()));
    }
    // Entries of an earlier pass over the campaign are dropped first.
    AddPlacedEvent(campaign.maps[0], "stale");
    // Both kinds of addition are planted in the first map. It is also checked when it is not
    // selected, so the clearing must not depend on the map being treated.
    AddTriggerObject(campaign.maps[0], 1, 1, 0, 1, "stale");
    PlacementSettings options;
    options.mapNumber = c.mapNumber;
    PlaceEventsInCampaign(campaign, options);

    for (size_t i = 0; i < campaign.maps.size(); ++i) {
      SCOPED_TRACE(i);
      // The maps were added in the order of kVersions, so the index gives the version too.
      const int version = kVersions[i];
      const MapData back = WriteAndRead(campaign.maps[i]);
      // A map that is not selected keeps the event's original name and gains just the marker.
      const std::string name = c.treated[i] ? "KRT_Auto_Event_011_021_0" : "KRT_Auto_Event_Gate";
      EXPECT_EQ(back.objects[0].RecordAs<ArmyRecord>()->events.triggerable[1].name, name);
      if (c.treated[i]) {
        ExpectWrittenTriggers(back, 1, RingAround(3, 10, 20, 0, name), version);
        ExpectWrittenPlaced(back, 0, {name});
      } else {
        ExpectWrittenTriggers(back, 1, {}, version);
        ExpectWrittenPlaced(back, 0, {});
      }
    }
  }
}

TEST_F(PlacementTest, WithoutMatchingEventsOnlyTheMarkerIsAdded) {
  // Names that differ in case, stop short of the template or do not begin
  // with it, and a template name in a list that is not the triggerable one.
  ArmyRec army = GateArmy("xKRT_Auto_Event");
  army.events.triggerable.push_back(Event().Name("krt_auto_event_1"));
  army.events.triggerable.push_back(Event().Name("KRT_Auto_Even"));
  // The timed list is not searched, though this name begins with the template; the town below
  // repeats this with its own timed list.
  army.events.timed.push_back(Event().Name("KRT_Auto_Event_timed"));
  TownRec town;
  town.body.timed.push_back(Event().Name("KRT_Auto_Event_town"));
  MapBuilder b(29);
  // Placed events and the map's own triggerable events are outside the search as well.
  b.Placed(Event().Name("KRT_Auto_Event_placed")).Triggerable(Event().Name("KRT_Auto_Event_map"));
  b.Add(ArmyObject({10, 20, 0}, army)).Add(TownObject({5, 6, 0}, town));
  // It stands away from 0/0/0, so it cannot take the marker, and its name must not count as an
  // event to search for.
  b.Add(EventTrigger({7, 7, 0}, "KRT_Auto_Event_trigger"));
  const Bytes input = b.Build();
  CampaignFile campaign = CampaignOf({});
  campaign.maps.push_back(Load(input));
  PlaceEventsInCampaign(campaign, PlacementSettings{});

  MapData& map = campaign.maps[0];
  EXPECT_TRUE(map.addedPlacedEvents.empty());
  ASSERT_EQ(map.addedObjects.size(), 1u);
  Object marker = EventTrigger({0, 0, 0}, NameOf(map.addedObjects[0]));
  marker.objectValue = 1;
  // The same builder still holds the input, so adding the marker to it gives the full expected
  // map: nothing else may differ by a single byte.
  EXPECT_EQ(WriteMapBytes(map), b.Add(marker).Build());
  EXPECT_EQ(console_.str(), "");
}

// ---- Triggerable lists of every kind ---------------------------------------------------

using ListAccess = std::function<const EventList&(const MapObject&)>;
struct ListCase {
  const char* label;
  // The decoy name goes into a second list where the kind has one; the makers for the other kinds
  // ignore it.
  std::function<Object(Pos, const std::string& name, const std::string& decoy)> make;
  ListAccess list;   // the triggerable list, nullptr for objects without one
  ListAccess decoy;  // another list that holds a template name, or nullptr
};

template <class R>
const R& Rec(const MapObject& o) {
  const R* r = o.RecordAs<R>();
  // An exception fails the test with a message, where a null pointer would bring down the whole
  // run.
  if (!r) throw std::runtime_error("record of another kind");
  return *r;
}

MineRec MineWith(const std::string& name, const std::string& decoy) {
  // The target name goes into the triggerable list and the decoy into the timed one, so a search
  // in the wrong list would rename the decoy. The builders for armies and towns follow the same
  // pattern.
  MineRec r;
  r.triggerable = {Event().Name(name)};
  r.timed = {Event().Name(decoy)};
  return r;
}
ArmyEvents ArmyEventsWith(const std::string& name, const std::string& decoy) {
  ArmyEvents e;
  e.triggerable = {Event().Name(name)};
  // Armies, carryover heroes and random monsters take their decoy in the continuous list.
  e.continuous = {Event().Name(decoy)};
  return e;
}
TownBody TownBodyWith(const std::string& name, const std::string& decoy) {
  TownBody t;
  t.triggerable = {Event().Name(name)};
  t.timed = {Event().Name(decoy)};
  return t;
}
Object Building(Pos p, int code, const std::string& name) {
  // One record serves dwellings, lighthouses, shipyards and material generators; the type code is
  // what tells them apart.
  OwnedBuildingRec r;
  r.triggerable = {Event().Name(name)};
  return OwnedBuildingObject(p, code, r);
}

const std::vector<ListCase>& ListCases() {
  // The written return type matters: with a deduced one the lambda would return a copy, and the
  // reference handed on by std::function would refer to a destroyed list.
  const auto mineList = [](const MapObject& o) -> const EventList& {
    return Rec<MineRecord>(o).triggerable;
  };
  const auto mineDecoy = [](const MapObject& o) -> const EventList& {
    return Rec<MineRecord>(o).timed;
  };
  const auto building = [](const MapObject& o) -> const EventList& {
    return Rec<OwnedBuildingRecord>(o).triggerable;
  };
  // Built once and kept, since callers hold a reference to it. The order sets each object's place
  // in the test maps, and the label names the kind in a failure.
  static const std::vector<ListCase> cases = {
      {"abandoned mine",
       [](Pos p, auto& n, auto& d) { return AbandonedMineObject(p, MineWith(n, d)); }, mineList,
       mineDecoy},
      {"garrison", [](Pos p, auto& n, auto& d) { return GarrisonObject(p, MineWith(n, d)); },
       mineList, mineDecoy},
      {"mine", [](Pos p, auto& n, auto& d) { return MineObject(p, MineWith(n, d)); }, mineList,
       mineDecoy},
      {"army",
       [](Pos p, auto& n, auto& d) {
         ArmyRec r;
         r.events = ArmyEventsWith(n, d);
         return ArmyObject(p, r);
       },
       [](const MapObject& o) -> const EventList& { return Rec<ArmyRecord>(o).events.triggerable; },
       [](const MapObject& o) -> const EventList& { return Rec<ArmyRecord>(o).events.continuous; }},
      {"carryover hero",
       [](Pos p, auto& n, auto& d) {
         CarryoverHeroRec r;
         r.events = ArmyEventsWith(n, d);
         return CarryoverHeroObject(p, r);
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<CarryoverHeroRecord>(o).events.triggerable;
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<CarryoverHeroRecord>(o).events.continuous;
       }},
      {"random monster 61",
       [](Pos p, auto& n, auto& d) {
         RandomMonsterRec r;
         r.events = ArmyEventsWith(n, d);
         return RandomMonsterObject(p, r);
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<RandomMonsterRecord>(o).events.triggerable;
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<RandomMonsterRecord>(o).events.continuous;
       }},
      {"random monster 63",
       [](Pos p, auto& n, auto& d) {
         RandomMonsterRec r;
         r.events = ArmyEventsWith(n, d);
         // The same record under the second random monster code, so that the lookup has to know
         // both.
         return RandomMonsterObject(p, r).Type(63);
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<RandomMonsterRecord>(o).events.triggerable;
       },
       nullptr},
      {"random town",
       [](Pos p, auto& n, auto& d) {
         RandomTownRec r;
         r.body = TownBodyWith(n, d);
         return RandomTownObject(p, r);
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<RandomTownRecord>(o).body.triggerable;
       },
       [](const MapObject& o) -> const EventList& { return Rec<RandomTownRecord>(o).body.timed; }},
      {"town",
       [](Pos p, auto& n, auto& d) {
         TownRec r;
         r.body = TownBodyWith(n, d);
         return TownObject(p, r);
       },
       [](const MapObject& o) -> const EventList& { return Rec<TownRecord>(o).body.triggerable; },
       [](const MapObject& o) -> const EventList& { return Rec<TownRecord>(o).body.timed; }},
      {"creature generator", [](Pos p, auto& n, auto&) { return Building(p, 19, n); }, building,
       nullptr},
      {"lighthouse", [](Pos p, auto& n, auto&) { return Building(p, 36, n); }, building, nullptr},
      {"material generator 70", [](Pos p, auto& n, auto&) { return Building(p, 70, n); }, building,
       nullptr},
      {"shipyard", [](Pos p, auto& n, auto&) { return Building(p, 78, n); }, building, nullptr},
      {"material generator 99", [](Pos p, auto& n, auto&) { return Building(p, 99, n); }, building,
       nullptr},
      {"material generator 100", [](Pos p, auto& n, auto&) { return Building(p, 100, n); },
       building, nullptr},
      {"random dwelling",
       [](Pos p, auto& n, auto&) {
         RandomDwellingRec r;
         r.triggerable = {Event().Name(n)};
         return RandomDwellingObject(p, r);
       },
       [](const MapObject& o) -> const EventList& {
         return Rec<RandomDwellingRecord>(o).triggerable;
       },
       nullptr},
  };
  return cases;
}

TEST_F(PlacementTest, EachKindsTriggerableListIsSearchedAndNoOtherList) {
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    const auto& cases = ListCases();
    MapBuilder b(version);
    for (size_t i = 0; i < cases.size(); ++i) {
      // Each object gets its own position away from the origin, so the expected names differ:
      // index 0 stands at 1, 1 and becomes _002_002_0, index 3 at 4, 7 becomes _005_008_0.
      const Pos p{static_cast<int32_t>(i + 1), static_cast<int32_t>(2 * i + 1), 0};
      b.Add(cases[i].make(p, kTemplate + "_list", kTemplate + "_decoy"));
    }
    // Objects without a triggerable list whose record names a template event.
    b.Add(EventTrigger({40, 1, 0}, kTemplate + "_trigger"));
    b.Add(SignObject({41, 1, 0}, kTemplate + "_sign"));
    CampaignFile campaign = CampaignOf({});
    campaign.maps.push_back(Load(b.Build()));
    PlaceEventsInCampaign(campaign, PlacementSettings{});

    const MapData back = WriteAndRead(campaign.maps[0]);
    // Only a lower bound, because triggers and the marker follow the stored objects; how many
    // there are is checked in other tests.
    ASSERT_GE(back.objects.size(), cases.size() + 2);
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].label);
      const MapObject& o = back.objects[i];
      ASSERT_EQ(cases[i].list(o).size(), 1u);
      EXPECT_EQ(cases[i].list(o)[0].name, PlacedName(kTemplate, o.x, o.y, 0));
      if (cases[i].decoy) {
        // The decoy begins with the template too, so an unchanged name shows that its list was not
        // searched.
        EXPECT_EQ(cases[i].decoy(o)[0].name, kTemplate + "_decoy");
      }
    }
    EXPECT_EQ(NameOf(back.objects[cases.size()]), kTemplate + "_trigger");
    EXPECT_EQ(NameOf(back.objects[cases.size() + 1]), kTemplate + "_sign");
  }
}

// In a newest-editor map the types from 2.x code 62 on are one higher; each
// object's list is found under the code its map gives it.
TEST_F(PlacementTest, ANewestEditorMapsListsAreFoundUnderItsOwnCodes) {
  const auto& cases = ListCases();
  MapBuilder b(29);
  // The town is stored first, which moves the objects of the cases up by one index.
  b.Newest().Add(TownObject({30, 30, 0}, {}));  // its name and code say: newest
  for (size_t i = 0; i < cases.size(); ++i) {
    const Pos p{static_cast<int32_t>(i + 1), static_cast<int32_t>(2 * i + 1), 0};
    b.Add(cases[i].make(p, kTemplate + "_list", kTemplate + "_decoy"));
  }
  CampaignFile campaign = CampaignOf({});
  campaign.maps.push_back(Load(b.Build()));
  // Should the map not be taken for a newest one, the checks below would run under the wrong
  // numbering and prove nothing, so the test stops here.
  ASSERT_EQ(campaign.maps[0].TypeNumbering(), kNumberingNewest);
  PlaceEventsInCampaign(campaign, PlacementSettings{});

  const MapData back = WriteAndRead(campaign.maps[0]);
  ASSERT_GE(back.objects.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    const MapObject& o = back.objects[i + 1];
    ASSERT_EQ(cases[i].list(o).size(), 1u);
    EXPECT_EQ(cases[i].list(o)[0].name, PlacedName(kTemplate, o.x, o.y, 0));
  }
  MapData towns = Load(MapBuilder(29).Newest().Add(TownObject({1, 1, 0}, TownRec{})).Build());
  // The lookup goes by the code and numbering passed in: a town is 95 here and 94 in the other 2.x
  // numbering, so 94 must find nothing even though the object holds a town record.
  EXPECT_NE(FindTriggerableList(towns.objects[0], 95, kNumberingNewest), nullptr);
  EXPECT_EQ(FindTriggerableList(towns.objects[0], 94, kNumberingNewest), nullptr);
}

TEST_F(PlacementTest, TriggerableListIsFoundByTheCodeOfTheMapsNumbering) {
  MapData towns = Load(MapBuilder(29).Add(TownObject({1, 1, 0}, TownRec{})).Build());
  // One town and three lookups: 94 is a town in the 2.x numbering. The 1.x town code 92 finds
  // nothing there, and 94 finds nothing under 1.x.
  EXPECT_NE(FindTriggerableList(towns.objects[0], 94, kNumbering2x), nullptr);
  EXPECT_EQ(FindTriggerableList(towns.objects[0], 92, kNumbering2x), nullptr);
  EXPECT_EQ(FindTriggerableList(towns.objects[0], 94, kNumbering1x), nullptr);
}

// ---- Positions at the int32 edge ---------------------------------------------------------

TEST_F(PlacementTest, TriggersBeyondTheInt32RangeAreLeftOutAndPositionsShownWide) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  MineRec mine;
  mine.triggerable = {Event().Name("KRT_Auto_Event_mine")};
  MapBuilder b(28);
  b.Levels(2);
  // x is 2 below the maximum and y is 1 above the minimum, so offsets of 3 or more in x, or of -2
  // and less in y, leave the range.
  b.Add(ArmyObject({kMax - 2, kMin + 1, 0}, GateArmy("KRT_Auto_Event_edge")));
  // The mine has no ring, so its position appears in the message. 2147483647 + 1 must be shown as
  // 2147483648 and not wrap to a negative number.
  b.Add(MineObject({kMax, kMax, 1}, mine));
  CampaignFile campaign = CampaignOf({});
  campaign.maps.push_back(Load(b.Build()));
  PlaceEventsInCampaign(campaign, PlacementSettings{});

  EXPECT_EQ(console_.str(),
            "*** Error *** Unknown Size of the Object at X=2147483648,Y=2147483648,L=1");
  // The x is 2147483645 + 1, the y is -2147483647 + 1; padding to three places changes neither.
  const std::string name = "KRT_Auto_Event_2147483646_-2147483646_0";
  const MapData back = WriteAndRead(campaign.maps[0]);
  const std::vector<Trigger> ring = RingAround(3, kMax - 2, kMin + 1, 0, name);
  EXPECT_EQ(ring.size(), 7u);  // those with dx <= 2 and dy >= -1 stay inside
  ExpectWrittenTriggers(back, 2, ring, 28);
  ExpectWrittenPlaced(back, 0, {name});
  // The mine's event is renamed although the object ended in an error.
  EXPECT_EQ(back.objects[1].RecordAs<MineRecord>()->triggerable[0].name,
            "KRT_Auto_Event_2147483648_2147483648_1");
}

// ---- Names, prefixes, classes ---------------------------------------------------------------

TEST(PlacedName, PositionsCountFromOneWithThreeDigitsAndTheTemplateTakenLiterally) {
  // The width of three is a minimum and includes the sign: 999 becomes 1000 in four places, -5
  // becomes -04. The template with a zero byte needs explicit lengths, 3 for the input and 3 + 10
  // = 13 for the result, or the literals would end at that byte.
  const struct {
    int32_t x, y;
    int level;
    std::string nameTemplate, want;
  } kCases[] = {
      {4, 17, 1, "T", "T_005_018_1"},
      {10, 20, 0, "KRT_Auto_Event", "KRT_Auto_Event_011_021_0"},
      {999, 1233, 0, "T", "T_1000_1234_0"},
      {-1, -5, 1, "T", "T_000_-04_1"},
      {2147483647, -2147483647 - 1, 0, "T", "T_2147483648_-2147483647_0"},
      {0, 0, 0, "%s%n%d", "%s%n%d_001_001_0"},
      {0, 0, 0, "", "_001_001_0"},
      {1, 2, 0, std::string("a\0b", 3), std::string("a\0b_002_003_0", 13)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MakePlacedName(c.x, c.y, c.level, c.nameTemplate), c.want);
  }
}

TEST(EventByPrefix, FirstEventWhoseNameBeginsWithThePrefixBytes) {
  // The first row fails in turn by case, by length and by position before two names match, and the
  // earlier one wins. An empty prefix matches the first event but finds nothing in an empty list.
  // In the last row the names differ only after a zero byte, so a comparison that stopped there
  // would choose index 0.
  const struct {
    std::vector<std::string> names;
    std::string prefix;
    int want;  // index, -1 for none
  } kCases[] = {
      {{"krt_a", "KR", "xKRT", "KRTa", "KRTb"}, "KRT", 3},
      {{"KRT"}, "KRT", 0},
      {{"KRT"}, "KRTa", -1},
      {{}, "KRT", -1},
      {{"anything", "else"}, "", 0},
      {{}, "", -1},
      {{std::string("K\0X", 3), std::string("K\0T", 3)}, std::string("K\0T", 3), 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.prefix);
    EventList list;
    for (const std::string& n : c.names) list.emplace_back(MAP_PLACED).name = n;
    EventRecord* found = FindEventByPrefix(list, c.prefix);
    if (c.want < 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      // Comparing addresses shows that the result points into the list itself, so a rename through
      // it changes the stored event.
      EXPECT_EQ(found, &list[static_cast<size_t>(c.want)]);
    }
  }
}

TEST(PlacementClasses, DwellingsBySubtypeMonstersAndArmiesAnyOthersNone) {
  const std::vector<int> small = {3,  5,  8,  9,  11, 12, 17, 20, 23, 25, 26,
                                  27, 29, 30, 33, 34, 35, 37, 39, 41, 44, 46,
                                  47, 49, 51, 53, 54, 55, 58, 59, 63, 64, 65};
  // The range goes past both ends, -2 and -1 below and 67 to 70 above, where creature generators
  // have no class.
  for (int s = -2; s <= 70; ++s) {
    SCOPED_TRACE(s);
    int want = 2;
    if (std::find(small.begin(), small.end(), s) != small.end()) want = 1;
    // Comes after the small list so that it overrides it: three subtypes within the range, and
    // those outside it, have no class.
    if (s == 38 || s == 50 || s == 52 || s < 0 || s > 66) want = 0;
    EXPECT_EQ(PlacementClass(19, s), want);
    // Random dwellings have classes for subtypes 0 to 3 only, two small and two large.
    EXPECT_EQ(PlacementClass(59, s), s == 0 || s == 1 ? 1 : s == 2 || s == 3 ? 2 : 0);
    // For these codes the subtype plays no part, not even a negative one.
    for (int type : {9, 61, 63}) EXPECT_EQ(PlacementClass(type, s), 3);
    for (int type : {0, 21, 23, 42, 57, 92}) EXPECT_EQ(PlacementClass(type, s), 0);
  }
}

TEST_F(PlacementTest, DwellingsOfA2xMapFindTheirClassesUnderTheirOwnCodes) {
  // In a 2.x map creature generators are 21 and random dwellings 61, the
  // code that random monsters have in 1.x; each gets the ring of its kind.
  MapBuilder b(29);
  // Subtype 0 gives the large ring, and subtype 1 of the random dwelling the small one. If 61 were
  // read as a 1.x code, the dwelling would get the wide ring instead.
  b.Add(OwnedBuildingObject({4, 4, 0}, type1x::kCreatureGenerator, {}).Subtype(0));
  b.Add(RandomDwellingObject({20, 4, 0}, {}).Subtype(1));
  b.Add(RandomMonsterObject({8, 20, 0}, {}));
  MapData map = Load(b.Build());
  // Each call adds to what the earlier ones left, so the order of the types sets the order of the
  // rings. PlaceEventsInMap puts no marker in, hence withMarker false below.
  for (int type : {21, 61, 63}) PlaceEventsInMap(map, TypeMode(type, -2));
  EXPECT_EQ(console_.str(), "");

  std::vector<Trigger> want;
  // None of the objects has an event, so the 9 + 7 + 20 triggers share the bare template as their
  // name.
  for (const auto& ring : {RingAround(2, 4, 4, 0, kTemplate), RingAround(1, 20, 4, 0, kTemplate),
                           RingAround(3, 8, 20, 0, kTemplate)}) {
    want.insert(want.end(), ring.begin(), ring.end());
  }
  const MapData back = WriteAndRead(map);
  ExpectWrittenTriggers(back, 3, want, 29, /*withMarker=*/false);
  ExpectWrittenPlaced(back, 0, {kTemplate, kTemplate, kTemplate});
}

// The class table is kept in the 1.x numbering: a newest map's random
// monsters (64 and 66) find the monsters' ring under their 1.x codes.
TEST_F(PlacementTest, ANewestEditorMapsMonstersFindTheirClass) {
  MapBuilder b(29);
  b.Newest().Add(RandomMonsterObject({8, 20, 0}, {}));
  // The second monster has the other 1.x code, which is 66 in this map. The town makes the map
  // count as a newest one and is not treated itself, but it is the third stored object in the
  // count below.
  b.Add(RandomMonsterObject({20, 8, 0}, {}).Type(63)).Add(TownObject({30, 30, 0}, {}));
  MapData map = Load(b.Build());
  ASSERT_EQ(map.TypeNumbering(), kNumberingNewest);
  for (int type : {64, 66}) PlaceEventsInMap(map, TypeMode(type, -2));
  EXPECT_EQ(console_.str(), "");
  // Type 64 is placed first, so the ring around 8, 20 comes ahead of the one around 20, 8 in the
  // order of adding.
  std::vector<Trigger> want = RingAround(3, 8, 20, 0, kTemplate);
  const std::vector<Trigger> second = RingAround(3, 20, 8, 0, kTemplate);
  want.insert(want.end(), second.begin(), second.end());
  const MapData back = WriteAndRead(map);
  ExpectWrittenTriggers(back, 3, want, 29, /*withMarker=*/false);
}

}  // namespace
}  // namespace mw::fx
