// How each stage of a run grows with the map: the generated large map at
// four sizes (an eighth, a quarter, a half and all of its cells, objects and
// events), each stage run as the tool runs it, and its time per thousand
// objects beside the full map's. A stage that is linear in the map's contents
// keeps the same time per object at every size; one that is quadratic
// doubles it from size to size.
//
// Stages: the run without options (load, event placement, the checks of the
// dump and source stages), -d -p (the text outputs), -ac (compiling the
// source -p wrote back onto the campaign), -w (writing the result) and -wd
// (decorating a map painted for decoration, and writing it).
#include <unistd.h>

#include <cmath>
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

struct Stage {
  const char* title;
  std::vector<std::string> options;
  bool painted;  // run on the map painted for decoration
  bool withSource;
};

const std::vector<Stage>& Stages() {
  static const std::vector<Stage> stages = {
      {"no options", {}, false, false},
      {"-d -p", {"-d", "-p"}, false, false},
      {"-ac", {"-ac"}, false, true},
      {"-w", {"-w"}, false, false},
      {"-wd", {"--seed=1", "-wd"}, true, false},
  };
  return stages;
}

// The scales: cells, objects and events all in the same proportion.
fx::MapScale ScaleOf(double fraction, bool painted) {
  fx::MapScale s;
  s.size = static_cast<int>(std::lround(fx::kLargeMapSize * std::sqrt(fraction) / 2) * 2);
  s.objects = static_cast<int>(fx::kLargeMapObjects * fraction);
  s.events = static_cast<int>(fx::kLargeMapEvents * fraction);
  s.painted = painted;
  return s;
}

}  // namespace

int main() {
  fx::TempDir dir;
  // The compiler's log is written to the working folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.File(""));

  const std::vector<double> fractions = {0.125, 0.25, 0.5, 1.0};
  // times[stage][scale]
  std::vector<std::vector<double>> times(Stages().size());
  std::vector<fx::MapScale> scales;
  std::ostringstream quiet;
  for (double fraction : fractions) {
    scales.push_back(ScaleOf(fraction, false));
    const std::string plain = dir.File("plain.h4c");
    const std::string painted = dir.File("painted.h4c");
    fx::WriteFile(
        plain, fx::CampaignBuilder().Name("Scale").Map(fx::ScaledLargeMap(scales.back())).Build());
    fx::WriteFile(painted, fx::CampaignBuilder()
                               .Name("Scale")
                               .Map(fx::ScaledLargeMap(ScaleOf(fraction, true)))
                               .Build());
    for (size_t s = 0; s < Stages().size(); ++s) {
      const Stage& stage = Stages()[s];
      std::vector<std::string> arguments = stage.options;
      arguments.push_back(stage.painted ? painted : plain);
      if (stage.withSource) {
        // The source to compile: what -p writes for this campaign.
        mw::SetConsole(&quiet, &quiet);
        mw::RunMapwright(std::vector<std::string>{"-p", plain});
        mw::SetConsole(nullptr);
        arguments.push_back(dir.File("plain.c"));
      }
      int status = 0;
      mw::SetConsole(&quiet, &quiet);
      times[s].push_back(mw::bench::MedianMs(kRepetitions, [&] {
        status = mw::RunMapwright(arguments);
        quiet.str({});
      }));
      mw::SetConsole(nullptr);
      if (status != 0) {
        std::fprintf(stderr, "%s at %d objects ended with status %d\n", stage.title,
                     scales.back().objects, status);
        return 1;
      }
    }
  }
  std::filesystem::current_path(before);

  std::printf(
      "median of %d runs of each stage; ms, and in brackets ms per 1000 objects "
      "relative to the full map\n",
      kRepetitions);
  std::printf("%-12s", "stage");
  for (const fx::MapScale& s : scales) {
    char head[64];
    std::snprintf(head, sizeof head, "%d cells, %d obj", s.size, s.objects);
    std::printf(" | %-24s", head);
  }
  std::printf("\n");
  for (size_t s = 0; s < Stages().size(); ++s) {
    std::printf("%-12s", Stages()[s].title);
    const double fullPerObject = times[s].back() / scales.back().objects;
    for (size_t i = 0; i < scales.size(); ++i) {
      const double perObject = times[s][i] / scales[i].objects;
      char cell[64];
      std::snprintf(cell, sizeof cell, "%8.2f (%.2f)", times[s][i], perObject / fullPerObject);
      std::printf(" | %-24s", cell);
    }
    std::printf("\n");
  }
  return 0;
}
