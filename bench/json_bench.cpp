// The campaign's JSON form on the generated full-size map, each against its
// floor in the same run:
//   (a) the whole tool with --json, against the whole tool with -d;
//   (b) the whole tool reading the JSON and writing the campaign (-w on the
//       .json), against the whole tool loading the campaign file and writing
//       it (-w on the .h4c);
//   (c) the peak memory of a JSON read, against that of a load of the same
//       campaign, each in a fresh process (this program started anew), less
//       that of a fresh process that reads nothing.
// Every repetition times the four runs one after the other, so that a slow
// moment of the machine touches them alike; the medians and the ratios are
// printed, with the targets: (a) and (b) at most 1.5, (c) at most 2.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/staged_file.h"
#include "campaign/json_campaign.h"
#include "campaign/loader.h"
#include "driver/run.h"
#include "fixture/large_campaign.h"
#include "memory.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

using mw::bench::FreshPeakKb;

constexpr int kRepetitions = 5;

}  // namespace

int main(int argc, char** argv) {
  // Started anew by FreshPeakKb: read the file alone (either form), or nothing.
  const int asChild = mw::bench::FreshChild(argc, argv, [](const char* path) {
    std::ostringstream silent;
    mw::SetConsole(&silent, &silent);
    mw::CampaignFile campaign;
    if (mw::IsJsonCampaignName(path)) {
      mw::LoadJsonCampaign(campaign, path);
    } else {
      mw::LoadCampaign(campaign, path);
    }
    return campaign.maps.size() == 1;
  });
  if (asChild >= 0) return asChild;

  // Writes the generated campaign alone, for a profiler's runs of the tool.
  if (argc == 3 && std::string(argv[1]) == "--campaign") {
    fx::WriteFile(argv[2], fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());
    return 0;
  }

  fx::TempDir dir;
  const std::string h4c = dir.File("bench.h4c");
  const std::string json = dir.File("bench.json");
  fx::WriteFile(h4c, fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  const auto run = [&](const std::vector<std::string>& arguments) {
    const int status = mw::RunMapwright(arguments);
    quiet.str({});
    return status;
  };
  // A first run writes the JSON that the reading runs read (and warms the caches).
  int status = run({"--json", "--seed=1", h4c});

  std::vector<double> jsonMs, dumpMs, readMs, loadMs;
  for (int r = 0; r < kRepetitions && status == 0; ++r) {
    jsonMs.push_back(mw::bench::MedianMs(1, [&] { status |= run({"--json", "--seed=1", h4c}); }));
    dumpMs.push_back(mw::bench::MedianMs(1, [&] { status |= run({"-d", "--seed=1", h4c}); }));
    readMs.push_back(mw::bench::MedianMs(1, [&] { status |= run({"-w", "--seed=1", json}); }));
    loadMs.push_back(mw::bench::MedianMs(1, [&] { status |= run({"-w", "--seed=1", h4c}); }));
  }
  mw::SetConsole(nullptr);
  if (status != 0) {
    std::fprintf(stderr, "a run ended with status %d\n", status);
    return 1;
  }
  std::ifstream jsonFile(json, std::ios::binary | std::ios::ate);
  const auto jsonBytes = static_cast<size_t>(jsonFile.tellg());
  std::printf("JSON: %zu bytes\n", jsonBytes);
  // What writing and committing that many bytes takes alone, for the
  // reading of the first ratio.
  const std::vector<uint8_t> filler(jsonBytes, 'x');
  const double writeMs = mw::bench::MedianMs(kRepetitions, [&] {
    mw::StagedFile file(dir.File("filler.txt"));
    file.Write(filler);
    file.Commit();
  });

  const double jsonRun = mw::bench::Median(jsonMs);
  const double dumpRun = mw::bench::Median(dumpMs);
  const double readRun = mw::bench::Median(readMs);
  const double loadRun = mw::bench::Median(loadMs);
  std::printf(
      "median of %d runs: --json %.1f ms against -d %.1f ms: %.2fx (target at most 1.5x); writing "
      "and committing the JSON's bytes alone takes %.1f ms\n",
      kRepetitions, jsonRun, dumpRun, jsonRun / dumpRun, writeMs);
  std::printf(
      "median of %d runs: -w of the JSON %.1f ms against -w of the campaign file %.1f ms: %.2fx "
      "(target at most 1.5x)\n",
      kRepetitions, readRun, loadRun, readRun / loadRun);

  const long idleKb = FreshPeakKb("--idle", h4c);
  const long loadKb = FreshPeakKb("--load", h4c);
  const long readKb = FreshPeakKb("--load", json);
  if (idleKb < 0 || loadKb < 0 || readKb < 0) {
    std::fprintf(stderr, "a fresh process failed\n");
    return 1;
  }
  std::printf(
      "peak memory beyond an idle process: JSON read %.1f MB against a load %.1f MB: %.2fx "
      "(target at most 2x)\n",
      (readKb - idleKb) / 1024.0, (loadKb - idleKb) / 1024.0,
      static_cast<double>(readKb - idleKb) / static_cast<double>(loadKb - idleKb));
  return 0;
}
