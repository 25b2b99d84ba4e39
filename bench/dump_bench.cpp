// Time of the dump and source output (-d -p) on a large campaign, against the
// floor of the same run: a run without options plus writing the same bytes.
//
// The campaign is the generated full-size map of the load benchmark. Every
// repetition times, one after the other so that a slow moment of the
// machine touches all three alike: (a) the whole tool with -d -p (load,
// dump, source and include files, committed); (b) the whole tool without
// options (load, placement, and the dump and source walks with their outputs
// off); (c) writing as many bytes as each of the three files holds into a
// staged file of its own in one block and committing it, as the run commits
// its outputs. The medians are printed with the ratio of (a) to (b) + (c):
// what formatting the text costs on top of a run that formats none and the
// writing that cannot be avoided.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/staged_file.h"
#include "driver/run.h"
#include "fixture/large_campaign.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

constexpr int kRepetitions = 7;

// Text of `size` bytes in lines of a typical output line's length.
std::vector<uint8_t> Lines(uintmax_t size) {
  std::vector<uint8_t> text(static_cast<size_t>(size), 'x');
  for (size_t i = 63; i < text.size(); i += 64) text[i] = '\n';
  return text;
}

double ElapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  fx::TempDir dir;
  const std::string path = dir.File("bench.h4c");
  fx::WriteFile(path, fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  const std::vector<std::string> withOutputs = {"-d", "-p", path};
  const std::vector<std::string> withoutOptions = {path};
  const auto run = [&](const std::vector<std::string>& arguments) {
    const int status = mw::RunMapwright(arguments);
    quiet.str({});
    return status;
  };

  // A first run gives the sizes of the outputs (and warms the caches).
  int status = run(withOutputs);
  std::vector<std::vector<uint8_t>> texts;
  uintmax_t bytes = 0;
  for (const char* name : {"bench.txt", "bench.c", "bench.h"}) {
    const uintmax_t size = std::filesystem::file_size(dir.File(name));
    texts.push_back(Lines(size));
    bytes += size;
  }

  std::vector<double> outputsMs, plainMs, writeMs;
  for (int r = 0; r < kRepetitions && status == 0; ++r) {
    auto start = std::chrono::steady_clock::now();
    status = run(withOutputs);
    outputsMs.push_back(ElapsedMs(start));

    start = std::chrono::steady_clock::now();
    status |= run(withoutOptions);
    plainMs.push_back(ElapsedMs(start));

    start = std::chrono::steady_clock::now();
    for (size_t f = 0; f < texts.size(); ++f) {
      mw::StagedFile file(dir.File("baseline" + std::to_string(f) + ".txt"));
      file.Write(texts[f]);
      file.Commit();
    }
    writeMs.push_back(ElapsedMs(start));
  }
  mw::SetConsole(nullptr);
  if (status != 0) {
    std::fprintf(stderr, "a run ended with status %d\n", status);
    return 1;
  }

  const double outputs = mw::bench::Median(outputsMs);
  const double plain = mw::bench::Median(plainMs);
  const double write = mw::bench::Median(writeMs);
  std::printf("output: %ju bytes in the dump, source and include files\n", bytes);
  std::printf(
      "median of %d runs: mapwright -d -p %.2f ms; floor %.2f ms = run without options %.2f ms + "
      "writing the same bytes %.2f ms; -d -p against the floor %.2fx\n",
      kRepetitions, outputs, plain + write, plain, write, outputs / (plain + write));
  return 0;
}
