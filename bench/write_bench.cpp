// Writing time of a large campaign, against the cost of deflation alone.
//
// Loads the large campaign of the load benchmark (one 304 x 304 two-level map,
// 20,000 objects, 5,000 scripted events) once, then times over several
// repetitions (a) zlib deflating the map's decompressed bytes at level 9 into
// a gzip stream (the floor: what a plain gzip -9 of the map costs) and (b)
// the tool's whole write of the result file through
// SaveCampaign: every map laid out anew from the model, deflated, and the
// file written and put in place. The medians and their ratio are printed; the
// difference is what laying the map out and writing the file cost on top of
// compressing it; (c), laying the map out alone, is printed beside them, and
// the sizes of both streams.
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "campaign/writer.h"
#include "fixture/large_campaign.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

constexpr int kRepetitions = 9;

}  // namespace

int main() {
  const fx::Bytes map = fx::LargeMap();
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Map(map).Build();
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  const std::string result = dir.File("bench1.h4c");
  fx::WriteFile(path, file);

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  mw::CampaignFile campaign;
  double deflateMs = 0, writeMs = 0, layoutMs = 0;
  size_t stream = 0, laidOut = 0;
  try {
    mw::LoadCampaign(campaign, path);
    // The three are timed in turn within each repetition, so that a slow
    // spell of the machine falls on all of them alike.
    std::vector<double> deflate, write, layout;
    for (int r = 0; r < kRepetitions; ++r) {
      deflate.push_back(mw::bench::MedianMs(1, [&] { stream = fx::GzipForTest(map).size(); }));
      write.push_back(mw::bench::MedianMs(1, [&] {
        mw::SaveCampaign(campaign, result, 0);
        quiet.str({});
      }));
      layout.push_back(
          mw::bench::MedianMs(1, [&] { laidOut = mw::WriteMapBytes(campaign.maps[0]).size(); }));
    }
    deflateMs = mw::bench::Median(deflate);
    writeMs = mw::bench::Median(write);
    layoutMs = mw::bench::Median(layout);
  } catch (const mw::Stop& stop) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "stopped with status %d:%s\n", stop.status, stop.message.c_str());
    return 1;
  }
  mw::SetConsole(nullptr);

  // The result must hold the map as it was read.
  mw::CampaignFile back;
  mw::SetConsole(&quiet, &quiet);
  mw::LoadCampaign(back, result);
  mw::SetConsole(nullptr);
  if (back.maps.size() != 1 || back.maps[0].bytes != map) {
    std::fprintf(stderr, "the written map differs from the map as read\n");
    return 1;
  }

  std::printf(
      "map: %zu bytes, %d objects, %d events; zlib level 9 stream %zu bytes, written stream %d "
      "bytes (%.3f of zlib's)\n",
      map.size(), fx::kLargeMapObjects, fx::kLargeMapEvents, stream, back.maps[0].compressedSize,
      static_cast<double>(back.maps[0].compressedSize) / static_cast<double>(stream));
  std::printf(
      "median of %d runs: zlib deflate alone (level 9) %.2f ms, full write %.2f ms, "
      "ratio %.3f; laying the map out alone %.2f ms (%zu bytes)\n",
      kRepetitions, deflateMs, writeMs, writeMs / deflateMs, layoutMs, laidOut);
  return 0;
}
