// Load time of a large campaign, against the cost of inflation alone.
//
// Builds in memory (with the fixture builder) a campaign holding one map of
// the largest size, 304 x 304 on two levels, with 20,000 objects and 5,000
// scripted events, writes it to a temporary file and times, over several
// repetitions, (a) zlib inflating the map's gzip stream and (b) the tool's
// full load of the file (read, inflate, parse) through LoadCampaign with its
// text outputs on null streams. The medians are printed; the difference is
// what parsing the map costs on top of decompressing it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "campaign/loader.h"
#include "driver/console.h"
#include "fixture/builder.h"

namespace fx = mw::fx;

namespace {

constexpr int kSize = 304;
constexpr int kObjects = 20000;
constexpr int kEvents = 5000;
constexpr int kRepetitions = 7;

fx::Script EventScript(int i) {
  return fx::sc::Seq({
      fx::sc::If(fx::sc::IsHuman(i % 6), fx::sc::Text("Event " + std::to_string(i)),
                 fx::sc::GiveMaterial(i % 6, {100, 1, 1, 0, 0, 0, 0})),
      fx::sc::SetNum(
          "counter" + std::to_string(i % 50),
          fx::sc::Op("+", fx::sc::Var("counter" + std::to_string(i % 50)), fx::sc::Lit(i))),
  });
}

// Positions spread over the diamond of stored cells, on both levels.
fx::Pos PositionOf(int i, const std::vector<std::pair<int, int>>& cells) {
  const auto& [x, y] = cells[static_cast<size_t>(i) * 7919 % cells.size()];
  return {x - 1, y - 1, static_cast<int8_t>(i % 2)};
}

fx::Object ObjectOf(int i, const std::vector<std::pair<int, int>>& cells) {
  const fx::Pos p = PositionOf(i, cells);
  switch (i % 20) {
    case 0: {
      fx::ArmyRec r;
      r.army.Set(0, fx::Slot::Monster(static_cast<int16_t>(i % 100), 10));
      r.events.encountered.Body(fx::sc::Text("Halt!"));
      return fx::ArmyObject(p, r);
    }
    case 1: {
      fx::MineRec r;
      r.owner = static_cast<uint8_t>(i % 7);
      return fx::MineObject(p, r);
    }
    case 2:
      return fx::SignObject(p, "Sign number " + std::to_string(i));
    case 3:
      return fx::EventTrigger(p, "Placed " + std::to_string(i % 1250));
    case 4: {
      fx::OwnedBuildingRec r;
      r.owner = static_cast<uint8_t>(i % 7);
      return fx::OwnedBuildingObject(p, fx::type1x::kCreatureGenerator, r);
    }
    case 5:
      if (i % 200 == 5) {
        fx::TownRec r;
        r.text = "Town " + std::to_string(i);
        return fx::TownObject(p, r);
      }
      return fx::ObeliskObject(p, 3);
    default:
      return fx::PlainObject(p, i % 3 == 0 ? 20 : 2);
  }
}

fx::Bytes BigMap() {
  fx::MapBuilder m(29);
  m.Size(kSize).Levels(2).Players(6).Name("Benchmark").Description("A full-size map.");
  for (int i = 0; i < kEvents; ++i) {
    fx::Event e = fx::Event().Name("Event " + std::to_string(i)).Body(EventScript(i));
    switch (i % 4) {
      case 0:
        m.Timed(e.Timing(static_cast<int16_t>(1 + i % 28), 7));
        break;
      case 1:
        m.Triggerable(e.Message("Triggered"));
        break;
      case 2:
        m.Continuous(e);
        break;
      default:
        m.Placed(e.Name("Placed " + std::to_string(i / 4)));
        break;
    }
  }
  const auto cells = fx::DiamondCells(kSize);
  for (int i = 0; i < kObjects; ++i) m.Add(ObjectOf(i, cells));
  m.CellGenerator([](int level, int x, int y) {
    fx::Cell c;
    c.head[0] = static_cast<uint8_t>((x + y + level) % 8);
    if ((x + 3 * y) % 17 == 0) c.p.push_back({1, 2, 3, 4, 5});
    return c;
  });
  return m.Build();
}

template <class F>
double MedianMs(F&& run) {
  std::vector<double> ms;
  for (int r = 0; r < kRepetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  const fx::Bytes map = BigMap();
  const fx::Bytes stream = fx::GzipForTest(map);
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Stream(stream).Build();
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  fx::WriteFile(path, file);
  std::printf("map: %zu bytes, gzip stream: %zu bytes, %d objects, %d events\n", map.size(),
              stream.size(), kObjects, kEvents);

  size_t inflated = 0;
  const double inflateMs = MedianMs([&] { inflated = fx::GunzipForTest(stream).size(); });
  if (inflated != map.size()) {
    std::fprintf(stderr, "inflated %zu bytes, expected %zu\n", inflated, map.size());
    return 1;
  }

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  size_t objects = 0;
  double loadMs = 0;
  try {
    loadMs = MedianMs([&] {
      mw::CampaignFile campaign;
      mw::TextOutputs outputs;
      mw::LoadCampaign(campaign, path, false, false, mw::OutputNames{}, outputs);
      objects = campaign.maps.empty() ? 0 : campaign.maps[0].objects.size();
      quiet.str({});
    });
  } catch (const mw::Stop& stop) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "load stopped with status %d:%s\n", stop.status, stop.message.c_str());
    return 1;
  }
  mw::SetConsole(nullptr);
  if (objects != static_cast<size_t>(kObjects)) {
    std::fprintf(stderr, "load found %zu objects, expected %d\n", objects, kObjects);
    return 1;
  }

  std::printf("median of %d runs: zlib inflate alone %.2f ms, full load %.2f ms\n", kRepetitions,
              inflateMs, loadMs);
  return 0;
}
