// The result file: "H4CAMPAIGN", the container version and the kind as read;
// for a campaign the header word, name, description, map count and the table
// of each map's compressed size; then every map's gzip stream. The whole file
// is assembled in memory (the streams are small) and written in one go.
#include "campaign/writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <system_error>
#include <thread>

#include "base/byte_io.h"
#include "base/console.h"
#include "base/files.h"
#include "base/staged_file.h"
#include "campaign/loader.h"

namespace mw {
namespace {

// One map laid out from the model, refused when too big for the game. A stop
// while the map is written names the map (and the object, if it met one).
std::vector<uint8_t> LayOut(MapData& map, size_t index, int writeVersion) {
  std::vector<uint8_t> bytes;
  bytes.reserve(map.bytes.size() + 4096);
  try {
    WriteMap(map, writeVersion, bytes);
    if (bytes.size() > kMaxWrittenMapBytes) StopRun(1, "\n***Error*** Size of map too big");
  } catch (Stop& stop) {
    stop.place = Format("Map %zu", index) + (stop.place.empty() ? "" : ", " + stop.place);
    throw;
  }
  return bytes;
}

std::vector<uint8_t> Compress(const MapData& map, const std::vector<uint8_t>& bytes) {
  return GzipBytes(bytes, map.decorations.empty() ? kGzipLevel : kDecoratedGzipLevel);
}

void Append(MapData& map, const std::vector<uint8_t>& stream, std::vector<uint8_t>& file) {
  map.compressedSize = static_cast<int32_t>(stream.size());
  file.insert(file.end(), stream.begin(), stream.end());
}

// The maps of a campaign are independent gzip streams: each is laid out in
// turn (its console line and any message of its own in map order, as
// before) and compressed on a thread of its own, as many at once as the
// machine has cores; the streams are joined in map order. Where no thread
// can be started (an address-space or process limit), a map is compressed
// on this thread when it is joined: the same bytes, only later.
void AppendMaps(std::vector<MapData>& maps, int writeVersion, std::vector<uint8_t>& file) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::vector<uint8_t>> laidOut(maps.size());
  std::vector<std::future<std::vector<uint8_t>>> streams(maps.size());
  size_t joined = 0;
  const auto join = [&] {
    Append(maps[joined], streams[joined].get(), file);
    laidOut[joined] = {};
    ++joined;
  };
  for (size_t i = 0; i < maps.size(); ++i) {
    Console() << Format("\n Map %zu ... ", i);
    laidOut[i] = LayOut(maps[i], i, writeVersion);
    if (i - joined >= cores) join();
    try {
      streams[i] =
          std::async(std::launch::async, Compress, std::cref(maps[i]), std::cref(laidOut[i]));
    } catch (const std::system_error&) {
      streams[i] =
          std::async(std::launch::deferred, Compress, std::cref(maps[i]), std::cref(laidOut[i]));
    }
    Console() << "done";
  }
  while (joined < maps.size()) join();
}

}  // namespace

void SaveCampaign(CampaignFile& c, StagedFile& result, int writeVersion) {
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
    for (size_t i = 0; i < c.maps.size(); ++i) {
      Append(c.maps[i], Compress(c.maps[i], LayOut(c.maps[i], i, writeVersion)), file);
    }
    result.Write(file);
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
  AppendMaps(c.maps, writeVersion, file);
  for (size_t i = 0; i < c.maps.size(); ++i) {
    const uint32_t size = static_cast<uint32_t>(c.maps[i].compressedSize);
    for (int k = 0; k < 4; ++k) file[table + 4 * i + k] = static_cast<uint8_t>(size >> (8 * k));
  }
  result.Write(file);
}

void SaveCampaign(CampaignFile& campaign, const std::string& resultName, int writeVersion) {
  StagedFile result(resultName);
  SaveCampaign(campaign, result, writeVersion);
  result.Commit();
}

}  // namespace mw
