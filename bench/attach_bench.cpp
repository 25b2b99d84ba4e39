// Time of the whole edit run on the largest campaign: -ac -w with the
// source that -p wrote for it.
//
// The campaign is the generated full-size one of the load benchmark (one
// 304 x 304 map, 20,000 objects, 5,000 scripted events). Its source is
// written once by -pue; each repetition then runs the tool in process with
// -ac -w: load, clear, compile and attach, placement, dump stage, write.
// The run's status and its error count are printed with the time.
// Run it with "< /dev/null" (the exit prompt reads standard input).
#include <cstdio>
#include <filesystem>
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

}  // namespace

int main() {
  fx::TempDir dir;
  const std::string campaign = dir.File("bench.h4c");
  fx::WriteFile(campaign, fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  const std::vector<std::string> produce = {"-pue", campaign};
  if (mw::RunMapwright(produce) != 0) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "the -p run failed\n");
    return 1;
  }
  const std::string source = dir.File("bench.c");
  const std::vector<std::string> edit = {"--seed=1", "-ac", "-w", campaign, source};
  int status = 0;
  const double ms = mw::bench::MedianMs(kRepetitions, [&] {
    status |= mw::RunMapwright(edit);
    quiet.str({});
  });
  mw::SetConsole(nullptr);
  if (status != 0) {
    // The error count of a run.
    quiet.str({});
    mw::SetConsole(&quiet, &quiet);
    mw::RunMapwright(edit);
    mw::SetConsole(nullptr);
    const std::string out = quiet.str();
    const size_t at = out.find("*** Error ***");
    if (at != std::string::npos)
      std::printf("%s\n", out.substr(at, out.find('\n', at) - at).c_str());
  }
  std::printf("source: %ju bytes; result: %ju bytes; status %d\n",
              static_cast<uintmax_t>(std::filesystem::file_size(source)),
              static_cast<uintmax_t>(std::filesystem::file_size(dir.File("bench1.h4c"))), status);
  std::printf("median of %d runs: -ac -w (load, compile and attach, write) %.2f ms\n", kRepetitions,
              ms);
  return status;
}
