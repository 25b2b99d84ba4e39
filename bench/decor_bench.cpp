// Writing with the decorator (-wd) against writing without it (-w), in one run.
//
// Generates the largest kind of map (304 x 304 cells on two levels, 20,000
// objects, 5,000 scripted events) with every cell painted for decoration, in
// patches of the terrain codes 0 to 8 with both variant bits, and loads it
// once. Each repetition then times (a) the write of the result file as -w does
// it and (b) the decoration stage followed by the same write, as -wd does it;
// the decoration stage alone is timed beside them. The generator is seeded
// alike before each decoration, so every repetition places the same
// decorations. Medians and the ratio (b) / (a) are printed.
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/console.h"
#include "base/random.h"
#include "campaign/loader.h"
#include "campaign/writer.h"
#include "decor/decorator.h"
#include "fixture/large_campaign.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

constexpr int kRepetitions = 9;
constexpr uint32_t kSeed = 1700000000;

}  // namespace

int main() {
  const fx::Bytes map = fx::PaintedLargeMap();
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Map(map).Build();
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  const std::string result = dir.File("bench1.h4c");
  fx::WriteFile(path, file);

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  mw::CampaignFile campaign;
  double writeMs = 0, decoratedMs = 0, decorateMs = 0;
  size_t plainSize = 0, decoratedSize = 0, decorations = 0;
  try {
    mw::LoadCampaign(campaign, path);
    mw::MapData& m = campaign.maps.at(0);
    std::vector<double> write, decorated, decorate;
    for (int r = 0; r < kRepetitions; ++r) {
      m.decorations.clear();
      write.push_back(mw::bench::MedianMs(1, [&] {
        mw::SaveCampaign(campaign, result, 0);
        quiet.str({});
      }));
      plainSize = fx::ReadFile(result).size();
      decorated.push_back(mw::bench::MedianMs(1, [&] {
        mw::SeedRandom(kSeed);
        mw::DecorateCampaign(campaign);
        mw::SaveCampaign(campaign, result, 0);
        quiet.str({});
      }));
      decoratedSize = fx::ReadFile(result).size();
      decorations = m.decorations.size();
      decorate.push_back(mw::bench::MedianMs(1, [&] {
        mw::SeedRandom(kSeed);
        mw::DecorateCampaign(campaign);
        quiet.str({});
      }));
    }
    writeMs = mw::bench::Median(write);
    decoratedMs = mw::bench::Median(decorated);
    decorateMs = mw::bench::Median(decorate);
  } catch (const mw::Stop& stop) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "stopped with status %d:%s\n", stop.status, stop.message.c_str());
    return 1;
  }
  mw::SetConsole(nullptr);

  // The decorated result must read back with every decoration.
  mw::CampaignFile back;
  mw::SetConsole(&quiet, &quiet);
  mw::LoadCampaign(back, result);
  mw::SetConsole(nullptr);
  if (back.maps.size() != 1 ||
      back.maps[0].objects.size() != campaign.maps[0].objects.size() + decorations) {
    std::fprintf(stderr, "the decorated result does not hold the decorations\n");
    return 1;
  }

  std::printf("map: %zu bytes, %d objects, %d events, every cell painted; %zu decorations\n",
              map.size(), fx::kLargeMapObjects, fx::kLargeMapEvents, decorations);
  std::printf("result file: %zu bytes with -w, %zu bytes with -wd\n", plainSize, decoratedSize);
  std::printf(
      "median of %d runs: -w %.2f ms, -wd %.2f ms, ratio %.3f; the decoration stage "
      "alone %.2f ms\n",
      kRepetitions, writeMs, decoratedMs, decoratedMs / writeMs, decorateMs);
  return 0;
}
