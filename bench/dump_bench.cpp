// Time of the dump and source output (-d -p) on a large campaign, against the
// time of only writing the same number of bytes to files.
//
// The campaign is the generated full-size map of the load benchmark. Each
// repetition runs the whole tool with -d -p (load, dump, source and include
// files) and then, as the baseline, writes as many bytes as those three files
// hold into files of its own through buffered streams. The medians are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "driver/run.h"
#include "fixture/large_campaign.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

constexpr int kRepetitions = 5;

// Writes `size` bytes in pieces of a typical output line.
void WriteBytes(const std::string& path, uintmax_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string line(63, 'x');
  uintmax_t left = size;
  while (left > 0) {
    const size_t n = left < 64 ? static_cast<size_t>(left) : 64;
    out.write(line.data(), static_cast<std::streamsize>(n - 1));
    out.put('\n');
    left -= n;
  }
}

}  // namespace

int main() {
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  fx::WriteFile(path, fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  int status = 0;
  const std::vector<std::string> arguments = {"-d", "-p", path};
  const double runMs = mw::bench::MedianMs(kRepetitions, [&] {
    status = mw::RunMapwright(arguments);
    quiet.str({});
  });
  mw::SetConsole(nullptr);
  if (status != 0) {
    std::fprintf(stderr, "the run ended with status %d\n", status);
    return 1;
  }

  uintmax_t bytes = 0;
  for (const char* name : {"bench.txt", "bench.c", "bench.h"}) {
    bytes += std::filesystem::file_size(dir.File(name));
  }
  const double writeMs =
      mw::bench::MedianMs(kRepetitions, [&] { WriteBytes(dir.File("baseline.txt"), bytes); });

  std::printf("output: %ju bytes in the dump, source and include files\n", bytes);
  std::printf("median of %d runs: mapwright -d -p %.2f ms, writing the same bytes alone %.2f ms\n",
              kRepetitions, runMs, writeMs);
  return 0;
}
