// libFuzzer harness for the campaign's JSON form: any bytes as a .json
// campaign. Reading must end with a campaign or one of the run's own stops,
// never a crash or a sanitizer report; a campaign it reads must give its own
// JSON again when written and read once more (the fixed point of the round
// trip), and its maps must lay out as bytes or be refused.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/console.h"
#include "campaign/json_campaign.h"
#include "campaign/loader.h"

namespace {

std::string Read(const std::string& name, std::string* json) {
  mw::CampaignFile campaign;
  mw::LoadJsonCampaign(campaign, name);
  if (json != nullptr) *json = mw::CampaignJson(campaign);
  for (mw::MapData& map : campaign.maps) {
    try {
      mw::WriteMapBytes(map);
    } catch (const mw::Stop&) {
      // a map the writer refuses on purpose
    }
  }
  return json != nullptr ? *json : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  quiet.str({});
  // The reader takes a file, as the tool does.
  static const std::string name = "/tmp/mapwright-json-fuzz-" + std::to_string(getpid()) + ".json";
  static const std::string again =
      "/tmp/mapwright-json-fuzz-" + std::to_string(getpid()) + "b.json";
  FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string json;
  try {
    Read(name, &json);
  } catch (const mw::Stop&) {
    return 0;  // refused, with its message
  }
  file = std::fopen(again.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(json.data(), 1, json.size(), file);
  std::fclose(file);
  std::string second;
  try {
    Read(again, &second);
  } catch (const mw::Stop&) {
    std::abort();  // the JSON the tool wrote must read back
  }
  if (second != json) std::abort();
  return 0;
}
