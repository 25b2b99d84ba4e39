// Writes the seed inputs of the fuzzing harnesses: decompressed maps with an
// object of every record kind in both layouts (map_fuzzer), whole campaign
// files, the example among them (run_fuzzer), and script sources: the source
// -p writes for the example with its include file, and a few lines of the
// language's corners (compiler_fuzzer); the JSON form of the example and of
// maps with every record kind (json_fuzzer).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/json_campaign.h"
#include "campaign/loader.h"
#include "driver/exit_prompt.h"
#include "driver/run.h"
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
  // The fixed layout: object values the editors never write for the record.
  for (int version : {27, 29}) {
    for (const fx::ObjectCase& c : fx::EveryRecordKind()) {
      fx::Object object = c.object;
      if (!object.army) object.Version(static_cast<int16_t>(object.objectValue + 3));
      const fx::Bytes map = fx::MapBuilder(version).Fixed().Add(object).Build();
      fx::WriteFile((root / "map" / ("seed" + std::to_string(n++))).string(), map);
    }
  }
  fx::WriteFile((root / "run" / "example").string(), fx::ExampleCampaign());

  std::filesystem::create_directories(root / "compiler");
  {
    const fx::TempDir dir;
    const std::string campaign = dir.File("demo.h4c");
    fx::WriteFile(campaign, fx::ExampleCampaign());
    std::ostringstream quiet;
    mw::SetConsole(&quiet, &quiet);
    mw::SetKeyWait([] {});  // no key to wait for at the end of the run
    const std::vector<std::string> arguments = {"-pu", campaign};
    const int status = mw::RunMapwright(arguments);
    mw::SetConsole(nullptr);
    if (status != 0) return 1;
    std::filesystem::copy_file(dir.File("demo.c"), root / "compiler" / "example.c");
    std::filesystem::copy_file(dir.File("demo.h"), root / "compiler" / "example.h");
  }
  const char* const corners[] = {
      "#include \"none.h\"\n#define A 1 + \\\n  2\n#define B A * 'x' - '\\0'\n"
      "/* a comment\n   over lines */ int x[B], *p, q[];\n#undef A\n"
      "F(a, b){ int n; n = a != b; x += 2 - -n; if (!(a && b || ~n)) f_Win(1); }\n",
      "#define MAP_NUMBER 0\n#define EVENT_TYPE 1\nG(p,q);\n"
      "F(){ {f_Text(\"hi\\n\"); G(1,2);} if (f_Fight(0,5,1,0,-1,-1,-1,-1,-1,-1)) G(); "
      "f_GiveArtifact(0,2,124,45,7); return f_HasArtifact(1,166,2) | 3 ^ 4 >> 1; }\n"
      "#undef EVENT_...\nchar bomb;\n",
  };
  for (const char* text : corners) {
    std::ofstream((root / "compiler" / ("corner" + std::to_string(n++))).string(), std::ios::binary)
        << text;
  }
  fx::WriteFile((root / "run" / "single").string(),
                fx::SingleMapFile(fx::MapBuilder(29).Add(fx::EveryRecordKind()[0].object).Build()));

  // The JSON form of the example and of single maps with every record kind.
  std::filesystem::create_directories(root / "json");
  {
    const fx::TempDir dir;
    std::ostringstream quiet;
    mw::SetConsole(&quiet, &quiet);
    std::vector<fx::Bytes> files = {fx::ExampleCampaign()};
    for (int version : {27, 29}) {
      fx::MapBuilder map(version);
      for (const fx::ObjectCase& c : fx::EveryRecordKind()) map.Add(c.object);
      files.push_back(fx::SingleMapFile(map.Size(4).Build()));
    }
    for (const fx::Bytes& file : files) {
      fx::WriteFile(dir.File("in.h4c"), file);
      mw::CampaignFile campaign;
      mw::LoadCampaign(campaign, dir.File("in.h4c"));
      const std::string json = mw::CampaignJson(campaign);
      fx::WriteFile((root / "json" / ("seed" + std::to_string(n++))).string(),
                    fx::Bytes(json.begin(), json.end()));
    }
    mw::SetConsole(nullptr);
  }
  return 0;
}
