// Writes the seed inputs of the fuzzing harnesses: decompressed maps with an
// object of every record kind in both layouts (map_fuzzer) and whole campaign
// files, the example among them (run_fuzzer).
#include <filesystem>
#include <string>

#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/record_cases.h"

namespace fx = mw::fx;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "map");
  std::filesystem::create_directories(root / "run");
  int n = 0;
  for (int version : {27, 28, 29}) {
    for (const fx::ObjectCase& c : fx::EveryRecordKind()) {
      const fx::Bytes map = fx::MapBuilder(version).Add(c.object).Build();
      fx::WriteFile((root / "map" / ("seed" + std::to_string(n++))).string(), map);
    }
  }
  fx::WriteFile((root / "run" / "example").string(), fx::ExampleCampaign());
  fx::WriteFile((root / "run" / "single").string(),
                fx::SingleMapFile(fx::MapBuilder(29).Add(fx::EveryRecordKind()[0].object).Build()));
  return 0;
}
