// The result file: "H4CAMPAIGN", the container version and the kind as read;
// for a campaign the header word, name, description, map count and the table
// of each map's compressed size; then every map's gzip stream. The whole file
// is assembled in memory (the streams are small) and written in one go.
#include "campaign/writer.h"

#include <cstring>

#include "base/byte_io.h"
#include "base/console.h"
#include "base/files.h"
#include "campaign/loader.h"

namespace mw {
namespace {

// One map, laid out and deflated; the stream is appended to `file`. A stop
// while the map is written names the map (and the object, if it met one).
void AppendMap(MapData& map, size_t index, int writeVersion, std::vector<uint8_t>& file) {
  std::vector<uint8_t> bytes;
  bytes.reserve(map.bytes.size() + 4096);
  try {
    WriteMap(map, writeVersion, bytes);
    if (bytes.size() > kMaxWrittenMapBytes) StopRun(1, "\n***Error*** Size of map too big");
  } catch (Stop& stop) {
    stop.place = Format("Map %zu", index) + (stop.place.empty() ? "" : ", " + stop.place);
    throw;
  }
  const std::vector<uint8_t> stream = GzipBytes(bytes);
  map.compressedSize = static_cast<int32_t>(stream.size());
  file.insert(file.end(), stream.begin(), stream.end());
}

}  // namespace

void SaveCampaign(CampaignFile& c, const std::string& resultName, int writeVersion) {
  // A file that was not a campaign (or not of the container version 22) left
  // the model empty; writing it would give a file that only looks like a
  // result.
  if (std::memcmp(c.magic.data(), kCampaignMagic, c.magic.size()) != 0 ||
      c.version != kCampaignContainerVersion) {
    StopRun(1, "\n*** Error *** No result written: the file is not a campaign this program reads");
  }
  std::vector<uint8_t> file;
  WriteIO io(file);
  io.section = "campaign header";
  io.Raw(c.magic);
  io.I32(c.version);
  io.I8(c.kind);

  if (!c.IsCampaign()) {
    Console() << "\nSaving ... ";
    for (size_t i = 0; i < c.maps.size(); ++i) AppendMap(c.maps[i], i, writeVersion, file);
    WriteFileReplacing(resultName, file);
    Console() << "done";
    return;
  }

  Console() << "\nSaving";
  io.I16(c.headerWord);
  io.Str(c.name);
  io.Str(c.description);
  io.CountI16(c.maps);
  // The size table comes before the maps; it is filled in once they are written.
  const size_t table = file.size();
  for (size_t i = 0; i < c.maps.size(); ++i) io.I32(static_cast<int32_t>(i));
  for (size_t i = 0; i < c.maps.size(); ++i) {
    Console() << Format("\n Map %zu ... ", i);
    AppendMap(c.maps[i], i, writeVersion, file);
    Console() << "done";
  }
  for (size_t i = 0; i < c.maps.size(); ++i) {
    const uint32_t size = static_cast<uint32_t>(c.maps[i].compressedSize);
    for (int k = 0; k < 4; ++k) file[table + 4 * i + k] = static_cast<uint8_t>(size >> (8 * k));
  }
  WriteFileReplacing(resultName, file);
}

}  // namespace mw
