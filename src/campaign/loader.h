// Loading a campaign file: the container, decompression of every map and the
// parse of each map, with the console report of what was found.
//
// The loader only reads. What a run writes while it loads (the head lines of
// the dump and source files, each map's share of the include file) is the
// run's business: it hands in an observer whose hooks the loader calls at the
// moments those lines belong to, so the files come out in the same order as
// the console report.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "campaign/model.h"

namespace mw {

// The container's first ten bytes and the only container version there is.
inline constexpr char kCampaignMagic[] = "H4CAMPAIGN";
inline constexpr int32_t kCampaignContainerVersion = 22;

// The moments of a load that a run may act on. Each hook runs after the
// console line of its step; the defaults do nothing.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  // The whole file was read; nothing of it is parsed yet.
  virtual void FileRead(const CampaignFile&) {}
  // The container's version, kind and, for a campaign, name and description
  // were read.
  virtual void HeaderRead(const CampaignFile&) {}
  // Every map was decompressed.
  virtual void MapsFound(const CampaignFile&) {}
  // One map was parsed (before the console's "done" of that map).
  virtual void MapRead(const MapData&) {}
};

// Loads `fileName` into the empty `campaign`, calling the observer's hooks
// (if one is given) as it goes. A file that is not a campaign ("\nNot H4 map")
// or not of container version 22 ("\nUnsupported version of H4 map") stops the
// run with status 1: nothing in it could be worked on.
// A run that reads no map's bytes once the maps are read (only verifying
// compares them) sets `giveBackMapBytes`: each map's buffer then keeps only
// what the model still views (ReadMap), so that the peak of a large map's
// load is the model rather than the model and the whole buffer.
void LoadCampaign(CampaignFile& campaign, const std::string& fileName,
                  LoadObserver* observer = nullptr, bool giveBackMapBytes = false);

// Parses a map whose decompressed bytes are loaded (header, events, objects,
// terrain, row block). Refuses maps that end early, break the model's limits
// or have bytes left over after the row block. `scriptDepth` is the depth
// the map's bare object scripts start at until its first event body sets it
// to 3; returns the depth the map leaves, for the next map of the campaign.
// The map is read in the editors' layout first and, when that refuses it, in
// the fixed layout (MapReading); `map.reading` says which one holds. When both
// refuse, the stop is that of the reading that got further into the map.
// Given `bytesAgain`, which gives the map's bytes once more (inflating its
// stream anew), the reading gives the pages of the buffer behind it back to
// the system as it goes (map.bytesGivenBack), and a second reading takes the
// bytes from it.
int ReadMap(MapData& map, int scriptDepth = 0,
            const std::function<std::vector<uint8_t>()>& bytesAgain = nullptr);
// Parses the map in the one layout given, refusing it as that layout does.
int ReadMapIn(MapData& map, MapReading reading, int scriptDepth = 0);

// The format versions the writer gives a map when the run chooses its layout:
// write version 1 is the 1.x layout, 2 the 2.x layout.
inline constexpr int kWrite1xVersion = 27;
inline constexpr int kWrite2xVersion = 29;

// Appends the map, laid out from the model, to `out` and returns the number of
// bytes written: in the map's own layout, or with `writeVersion` 1 or 2 in the
// 1.x or 2.x layout (a 2.x map is converted; a 1.x map cannot be written as
// 2.x and is refused). The model is not changed.
// With `parts`, the start of every part of the layout is recorded there in
// order: "header", "events", "bonus records", "rule blocks" (player settings,
// header blocks, AI artifacts, trailer), "objects" (the count and the
// objects), "terrain" and "row block". A stop met in an object's record names
// that object as its place.
size_t WriteMap(MapData& map, int writeVersion, std::vector<uint8_t>& out,
                std::vector<PartStart>* parts = nullptr);

// The number of bytes each object takes when WriteMap lays the map out, in the
// order it writes them: the stored objects, then the added ones, newest first.
std::vector<size_t> WrittenObjectSizes(MapData& map, int writeVersion = 0);

// WriteMap into a buffer of its own.
std::vector<uint8_t> WriteMapBytes(MapData& map, int writeVersion = 0,
                                   std::vector<PartStart>* parts = nullptr);

}  // namespace mw
