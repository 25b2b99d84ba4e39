// Fuzzing whole runs: an arbitrary campaign file through the run with -d -p
// -w in a folder of its own. A run may refuse the file (status 1 or 255),
// but never crash; when it writes a result, the result must load and write
// again to the same maps. The folder goes when the process ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "driver/run.h"

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(g_folder, error);
}

const std::string& Folder() {
  if (g_folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    g_folder = pattern;
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  quiet.str({});
  const std::string campaign = Folder() + "/c.h4c";
  const std::string result = Folder() + "/c1.h4c";
  std::filesystem::remove(result);
  {
    std::ofstream out(campaign, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<std::string> arguments = {"-d", "-p", "-w", campaign};
  const int status = mw::RunMapwright(arguments);
  if (status != 0 && status != 1 && status != -1) std::abort();
  if (status != 0 || !std::filesystem::exists(result)) return 0;

  mw::CampaignFile first;
  mw::LoadCampaign(first, result);
  for (mw::MapData& m : first.maps) {
    if (mw::WriteMapBytes(m) != m.bytes) std::abort();
  }
  return 0;
}
