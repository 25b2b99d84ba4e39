// Loading a campaign file.
//
// The container: "H4CAMPAIGN", an int32 container version (22), a kind byte.
// A single map (kind 0) is followed by one gzip stream to the end of the file.
// A campaign (any other kind) has a header word, its name and description, a
// map count, one int32 compressed size per map and then the maps' gzip
// streams end to end.
#include "campaign/loader.h"

#include <cstring>
#include <new>
#include <ostream>

#include "base/byte_io.h"
#include "base/console.h"
#include "base/files.h"
#include "script/lstring.h"

namespace mw {
namespace {

constexpr size_t kMapsStart = 15;

// Reads the campaign header and the size table; fills the maps' offsets and sizes.
void ReadContainer(CampaignFile& c) {
  ReadIO io(c.fileBytes, kMapsStart);
  io.data = "Campaign file";
  if (!c.IsCampaign()) {
    Console() << "\nSingle Map";
    c.mapCount = 1;
    c.maps.resize(1);
    c.maps[0].compressedOffset = static_cast<int32_t>(kMapsStart);
    c.maps[0].compressedSize = c.fileSize - static_cast<int32_t>(kMapsStart);
    return;
  }
  Console() << "\nCampaign";
  SectionScope<ReadIO> scope(io, "campaign header");
  io.I16(c.headerWord);
  io.Str(c.name);
  Console() << "\nName        : ";
  WriteLStringLiteral(c.name, nullptr);
  io.Str(c.description);
  io.I16(c.mapCount);
  if (c.mapCount < 0) io.Refuse("negative map count " + std::to_string(c.mapCount));
  SectionScope<ReadIO> sizes(io, "map size table");
  io.Need(static_cast<size_t>(c.mapCount) * 4);
  try {
    c.maps.resize(static_cast<size_t>(c.mapCount));
  } catch (const std::bad_alloc&) {
    StopRun(1, "\n***Error*** Not enough Memory");
  }
  for (MapData& m : c.maps) io.I32(m.compressedSize);
  size_t offset = io.Offset();
  for (size_t i = 0; i < c.maps.size(); ++i) {
    MapData& m = c.maps[i];
    if (m.compressedSize < 0 ||
        static_cast<size_t>(m.compressedSize) > c.fileBytes.size() - offset) {
      StopRun(1, Format("\n*** Error *** Campaign file ends early: map %zu needs %i bytes at "
                        "offset %zu, only %zu left",
                        i, m.compressedSize, offset, c.fileBytes.size() - offset));
    }
    m.compressedOffset = static_cast<int32_t>(offset);
    offset += static_cast<size_t>(m.compressedSize);
  }
}

}  // namespace

void LoadCampaign(CampaignFile& c, const std::string& fileName, LoadObserver* observer,
                  bool giveBackMapBytes) {
  LoadObserver none;
  LoadObserver& watch = observer != nullptr ? *observer : none;
  ScriptNodePoolScope nodes(*c.nodes);  // the trees read belong to this campaign
  c.fileBytes = ReadWholeFile(fileName);
  c.fileSize = static_cast<int32_t>(c.fileBytes.size());
  watch.FileRead(c);

  if (c.fileBytes.size() < 10 || std::memcmp(c.fileBytes.data(), kCampaignMagic, 10) != 0) {
    StopRun(1, "\nNot H4 map");
  }
  std::memcpy(c.magic.data(), c.fileBytes.data(), 10);
  {
    ReadIO io(c.fileBytes, 10);
    io.data = "Campaign file";
    SectionScope<ReadIO> scope(io, "container header");
    io.I32(c.version);
    if (c.version != kCampaignContainerVersion) {
      StopRun(1, "\nUnsupported version of H4 map");
    }
    Console() << Format("\nVersion : %i", c.version);
    io.I8(c.kind);
  }
  ReadContainer(c);
  watch.HeaderRead(c);

  Console() << "\nUncompressing ... ";
  size_t budget = kMaxCampaignBytes;  // what the campaign's maps may still take in all
  // Bytes that no map takes are ignored, as the game ignores them, but said:
  // they may be the rest of a file that was joined or cut wrongly.
  std::vector<size_t> ignored(c.maps.size(), 0);
  // What tells a map's stream read again from the file from the one read
  // now (see bytesAgain below).
  std::vector<uint32_t> checksums(giveBackMapBytes ? c.maps.size() : 0);
  size_t end = kMapsStart;
  for (size_t i = 0; i < c.maps.size(); ++i) {
    MapData& m = c.maps[i];
    std::span<const uint8_t> stream(c.fileBytes.data() + m.compressedOffset,
                                    static_cast<size_t>(m.compressedSize));
    m.bytes = GunzipBytes(stream, budget, &ignored[i]);
    if (giveBackMapBytes) checksums[i] = Crc32(stream);
    budget -= m.bytes.size();
    m.decompressedSize = static_cast<int32_t>(m.bytes.size());
    end = static_cast<size_t>(m.compressedOffset) + stream.size();
  }
  const size_t afterMaps = c.maps.empty() ? 0 : c.fileBytes.size() - end;
  // The maps' own buffers hold all that the run reads from here on; the
  // compressed file would only add its size to the peak of the load.
  std::vector<uint8_t>().swap(c.fileBytes);
  Console() << "done";
  for (size_t i = 0; i < c.maps.size(); ++i) {
    if (ignored[i] == 0) continue;
    if (!c.IsCampaign()) {
      Console() << Format("\n*** Warning *** %zu bytes after the last map ignored", ignored[i]);
    } else {
      Console() << Format("\n*** Warning *** Map %zu: %zu bytes after its compressed data ignored",
                          i, ignored[i]);
    }
  }
  if (afterMaps > 0) {
    Console() << Format("\n*** Warning *** %zu bytes after the last map ignored", afterMaps);
  }

  Console() << Format("\nMaps Found  : %i", c.mapCount);
  watch.MapsFound(c);

  Console() << "\nProcessing";
  int scriptDepth = 0;  // carried from map to map, as the maps are read in turn
  for (size_t i = 0; i < c.maps.size(); ++i) {
    Console() << Format("\n Map %zu ... ", i);
    // A map whose first reading gave its bytes back and then refused it is
    // read a second time from its stream, read again from the file: the
    // compressed file is not kept for that rare case. A file that no longer
    // holds the same stream there is refused.
    const auto bytesAgain = [&c, &fileName, &checksums, i]() {
      const MapData& m = c.maps[i];
      const std::vector<uint8_t> file = ReadWholeFile(fileName);
      const size_t at = static_cast<size_t>(m.compressedOffset);
      const size_t size = static_cast<size_t>(m.compressedSize);
      const std::span<const uint8_t> stream = file.size() >= at && file.size() - at >= size
                                                  ? std::span<const uint8_t>(file.data() + at, size)
                                                  : std::span<const uint8_t>();
      if (stream.size() != size || Crc32(stream) != checksums[i]) {
        StopRun(1,
                Format("\n*** Error *** Map %zu: the campaign file changed while it was read", i));
      }
      return GunzipBytes(stream);
    };
    scriptDepth = giveBackMapBytes ? ReadMap(c.maps[i], scriptDepth, bytesAgain)
                                   : ReadMap(c.maps[i], scriptDepth);
    watch.MapRead(c.maps[i]);
    Console() << "done";
  }
}

}  // namespace mw
