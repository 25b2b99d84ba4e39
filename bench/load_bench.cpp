// Load time of a large campaign, against the cost of inflation alone.
//
// Builds in memory (with the fixture builder) a campaign holding one map of
// the largest size, 304 x 304 on two levels, with 20,000 objects and 5,000
// scripted events, writes it to a temporary file and times, over several
// repetitions, (a) zlib inflating the map's gzip stream and (b) the tool's
// full load of the file (read, inflate, parse) as a run does it, with its
// text outputs off, and (c) the whole run without options. The
// medians are printed with their ratios to (a): what parsing the map, and
// then the rest of a run, cost on top of decompressing it.
//
// Peak memory is measured twice: in a forked child, which starts with what
// the benchmark holds, and in a fresh process (the benchmark started anew to
// load the file alone), beside one that loads nothing: their difference is
// the load's own, set against 4 times the decompressed map plus the file.
// The fresh process reports its own high-water mark (VmHWM), which counts
// the new program alone: the rusage figure of an exec'd child also holds the
// benchmark's pages that the fork before the exec shared.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "driver/outputs.h"
#include "driver/run.h"
#include "fixture/large_campaign.h"
#include "memory.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

using mw::bench::FreshPeakKb;

constexpr int kRepetitions = 7;

}  // namespace

int main(int argc, char** argv) {
  // Started anew by FreshPeakKb: load the file alone, or nothing.
  const int asChild = mw::bench::FreshChild(argc, argv, [](const char* path) {
    std::ostringstream silent;
    mw::SetConsole(&silent, &silent);
    mw::CampaignFile campaign;
    mw::LoadCampaign(campaign, path);
    return campaign.maps.size() == 1;
  });
  if (asChild >= 0) return asChild;
  const fx::Bytes map = fx::LargeMap();
  const fx::Bytes stream = fx::GzipForTest(map);
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Stream(stream).Build();
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  fx::WriteFile(path, file);
  std::printf("map: %zu bytes, gzip stream: %zu bytes, %d objects, %d events\n", map.size(),
              stream.size(), fx::kLargeMapObjects, fx::kLargeMapEvents);

  // Peak memory of a load alone, in a child process of its own; the child
  // starts with what the benchmark itself holds, which is printed beside it.
  long peakKb = -1;
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  const pid_t child = fork();
  if (child == 0) {
    std::ostringstream silent;
    mw::SetConsole(&silent, &silent);
    mw::CampaignFile campaign;
    mw::LoadCampaign(campaign, path);
    _exit(campaign.maps.size() == 1 ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    peakKb = usage.ru_maxrss;
  }
  std::printf(
      "peak memory of a load: %.1f MB (%.1f times the decompressed map), of which the benchmark's "
      "own %.1f MB\n",
      peakKb / 1024.0, peakKb * 1024.0 / static_cast<double>(map.size()), self.ru_maxrss / 1024.0);
  const long freshKb = FreshPeakKb("--load", path);
  const long idleKb = FreshPeakKb("--idle", path);
  const double ownMb = (freshKb - idleKb) / 1024.0;
  const double aimMb = (4.0 * static_cast<double>(map.size()) + static_cast<double>(file.size())) /
                       (1024.0 * 1024.0);
  std::printf(
      "peak memory of a load in a fresh process: %.1f MB, of one that loads nothing %.1f MB; the "
      "load's own %.1f MB (%.1f times the decompressed map; 4 times the map plus the file: %.1f "
      "MB, %.2fx of that)\n",
      freshKb / 1024.0, idleKb / 1024.0, ownMb,
      ownMb * 1024.0 * 1024.0 / static_cast<double>(map.size()), aimMb, ownMb / aimMb);

  size_t inflated = 0;
  const double inflateMs =
      mw::bench::MedianMs(kRepetitions, [&] { inflated = fx::GunzipForTest(stream).size(); });
  if (inflated != map.size()) {
    std::fprintf(stderr, "inflated %zu bytes, expected %zu\n", inflated, map.size());
    return 1;
  }

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  size_t objects = 0;
  // The map is one the editors' layout reads: its load must not have fallen
  // back on the fixed layout, whose second reading the figure would hold.
  mw::MapReading reading = mw::MapReading::kEditors;
  double loadMs = 0, runMs = 0;
  try {
    loadMs = mw::bench::MedianMs(kRepetitions, [&] {
      mw::CampaignFile campaign;
      mw::TextOutputs outputs;
      mw::LoadCampaignWithOutputs(campaign, path, false, false, mw::OutputNames{}, outputs);
      objects = campaign.maps.empty() ? 0 : campaign.maps[0].objects.size();
      if (!campaign.maps.empty()) reading = campaign.maps[0].reading;
      quiet.str({});
    });
    // The whole run without options: load, placement and marker, and the
    // dump and source stages with nothing asked of them.
    const std::vector<std::string> arguments = {path};
    runMs = mw::bench::MedianMs(kRepetitions, [&] {
      mw::RunMapwright(arguments);
      quiet.str({});
    });
  } catch (const mw::Stop& stop) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "load stopped with status %d:%s\n", stop.status, stop.message.c_str());
    return 1;
  }
  mw::SetConsole(nullptr);
  if (objects != static_cast<size_t>(fx::kLargeMapObjects)) {
    std::fprintf(stderr, "load found %zu objects, expected %d\n", objects, fx::kLargeMapObjects);
    return 1;
  }
  if (reading != mw::MapReading::kEditors) {
    std::fprintf(stderr, "the map was read in the %s, not in the editors' layout\n",
                 mw::MapReadingName(reading));
    return 1;
  }
  std::printf("map read in the %s, without a second reading\n", mw::MapReadingName(reading));

  std::printf(
      "median of %d runs: zlib inflate alone %.2f ms, full load %.2f ms (%.2fx), whole run without "
      "options %.2f ms (%.2fx)\n",
      kRepetitions, inflateMs, loadMs, loadMs / inflateMs, runMs, runMs / inflateMs);
  return 0;
}
