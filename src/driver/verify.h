// The verify run: every map of the loaded campaign is laid out again from the
// model and compared byte for byte with its decompressed bytes as read. A map
// that comes out identical is one the tool understands completely, so edits
// and rewrites keep every byte the tool does not change; the first difference
// of one that does not is reported with the part of the layout it lies in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/model.h"

namespace mw {

struct MapVerdict {
  bool identical = true;
  // The layout the map was read in, named in the report.
  MapReading reading = MapReading::kEditors;
  size_t readSize = 0;
  size_t writtenSize = 0;
  // Where the two first differ (when not identical): the offset, the part of
  // the layout ("header", "events", "bonus records", "rule blocks", "objects",
  // "object", "terrain", "row block"), and for an object its index and type.
  size_t offset = 0;
  std::string part;
  int64_t object = -1;
  int objectType = 0;
  // Up to kShownBytes from the offset on each side (fewer at the end).
  std::vector<uint8_t> read;
  std::vector<uint8_t> written;
};

inline constexpr size_t kShownBytes = 8;

// Lays `map` out in its own format and compares it with the bytes it was read
// from. The model is not changed.
MapVerdict VerifyMap(MapData& map);

// The console line of one map: "\nMap %i: identical (N bytes, editors'
// layout)" or the difference with its part and the bytes on both sides.
std::string VerdictText(size_t mapIndex, const MapVerdict& verdict);

// The 1.x conversion of a map read in the editors' layout, as -wv1 writes
// it, read back in that layout: its artifact sets and AI tables must be the
// map's own, each set cut to 232 bits with the version words around it
// unchanged. Returns "" when they are (and for maps of the fixed layout or
// that the conversion refuses), else what differs.
std::string ConversionFault(MapData& map);

// Verifies every map and prints its line (and a line for a map whose 1.x
// conversion does not read back); returns the run's status, 0 when
// every map is identical and 1 otherwise.
int VerifyCampaign(CampaignFile& campaign);

// Compares map `a` (of the first campaign) with map `b` (of the second) byte
// for byte as they were read: in the verdict, "read" stands for `a` and
// "written" for `b`. The part is named after `a`'s layout.
MapVerdict CompareMaps(MapData& a, const MapData& b);
std::string ComparisonText(size_t mapIndex, const MapVerdict& verdict);

// Compares two campaigns map by map, printing each map's line (its first
// difference); returns 0 when they hold the same maps, 1 otherwise.
int CompareCampaigns(CampaignFile& a, const CampaignFile& b);

}  // namespace mw
