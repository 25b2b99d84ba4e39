// The campaign's JSON form: the container's fields, then the maps, each laid
// out by the map's own Transfer walk (map_layout.cpp) in its JSON direction.
#include "campaign/json_campaign.h"

#include <cstring>
#include <type_traits>

#include "base/console.h"
#include "campaign/json_io.h"
#include "script/lstring.h"

namespace mw {
namespace {

// The maps' cells view the maps' buffers: growing the list of maps must move
// the buffers, not copy them.
static_assert(std::is_nothrow_move_constructible_v<MapData>);

// What the file's first key says it is.
constexpr const char* kFormatName = "mapwright campaign";
constexpr int32_t kFormatVersion = 1;

template <class IO>
void TransferContainer(IO& io, CampaignFile& c) {
  io.I8("kind", c.kind);
  if (c.IsCampaign()) {
    io.I16("header_word", c.headerWord);
    io.Str("name", c.name);
    io.Str("description", c.description);
  }
}

}  // namespace

bool IsJsonCampaignName(const std::string& name) { return name.ends_with(".json"); }

void WriteCampaignJson(CampaignFile& c, const std::function<void(std::string_view)>& take) {
  JsonWriteIO io;
  io.BeginObject();
  io.Word("format", kFormatName);
  io.I32("format_version", kFormatVersion);
  TransferContainer(io, c);
  io.BeginArray("maps");
  for (MapData& m : c.maps) WriteMapJson(io, m);
  io.EndArray();
  io.EndObject();
  take(io.Text());
  take("\n");
}

std::string CampaignJson(CampaignFile& c) {
  std::string text;
  WriteCampaignJson(c, [&](std::string_view part) { text += part; });
  return text;
}

void LoadJsonCampaign(CampaignFile& c, const std::string& fileName, LoadObserver* observer) {
  LoadObserver none;
  LoadObserver& watch = observer != nullptr ? *observer : none;
  ScriptNodePoolScope nodes(*c.nodes);
  JsonReadIO io(fileName);
  watch.FileRead(c);
  std::memcpy(c.magic.data(), kCampaignMagic, c.magic.size());
  c.version = kCampaignContainerVersion;
  Console() << "\nReading JSON";
  try {
    io.BeginObject();
    if (io.Word("format") != kFormatName) io.Refuse(Format("must be \"%s\"", kFormatName));
    int32_t version = 0;
    io.I32("format_version", version);
    if (version != kFormatVersion) io.Refuse(Format("must be %i", kFormatVersion));
    TransferContainer(io, c);
    Console() << (c.IsCampaign() ? "\nCampaign" : "\nSingle Map");
    if (c.IsCampaign()) {
      Console() << "\nName        : ";
      WriteLStringLiteral(c.name, nullptr);
    }
    watch.HeaderRead(c);
    // A single map holds one map; a campaign at most what its int16 count holds.
    io.BeginArray("maps", c.IsCampaign() ? 0x7FFF : 1, !c.IsCampaign());
    int scriptDepth = 0;  // carried from map to map, as the loader does
    while (io.MoreItems(c.maps.size())) {
      Console() << Format("\n Map %zu ... ", c.maps.size());
      MapData& m = c.maps.emplace_back();
      scriptDepth = ReadMapJson(io, m, scriptDepth);
      watch.MapRead(m);
      Console() << "done";
    }
    io.EndArray();
    io.EndObject();
    io.Finish();
  } catch (Stop& stop) {
    // Stops of the records' own checks do not know where in the JSON they met.
    if (stop.place.empty() && stop.message.find(fileName) == std::string::npos) {
      stop.place = "in " + fileName + " at " + io.Path();
    }
    throw;
  }
  c.mapCount = static_cast<int16_t>(c.maps.size());
  Console() << Format("\nMaps Found  : %i", c.mapCount);
  watch.MapsFound(c);
}

}  // namespace mw
