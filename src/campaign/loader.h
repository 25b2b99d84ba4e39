// Loading a campaign file: the container, decompression of every map and the
// parse of each map, with the console report of what was found.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "campaign/model.h"

namespace mw {

// The container's first ten bytes and the only container version there is.
inline constexpr char kCampaignMagic[] = "H4CAMPAIGN";
inline constexpr int32_t kCampaignContainerVersion = 22;

// The text outputs of a run. Each is a file or a stream that writes nowhere.
struct TextOutputs {
  std::unique_ptr<std::ostream> dump;
  std::unique_ptr<std::ostream> source;
  std::unique_ptr<std::ostream> include;
};

// File names of the text outputs, derived from the campaign file's name.
struct OutputNames {
  std::string dump;
  std::string source;
  std::string include;
};

// Loads `fileName` into the empty `campaign`. Opens the text outputs first
// (the source and include files when `sourceFlag`, the dump file when
// `dumpFlag`, else streams that write nowhere), replacing what `outputs`
// held, and writes their head lines. A file that is not a campaign of
// container version 22 is reported and leaves the campaign without maps.
void LoadCampaign(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                  bool dumpFlag, const OutputNames& names, TextOutputs& outputs);

// Parses a map whose decompressed bytes are loaded (header, events, objects,
// terrain, row block). Refuses maps that end early, break the model's limits
// or have bytes left over after the row block.
void ReadMap(MapData& map);

// The format versions the writer gives a map when the run chooses its layout:
// write version 1 is the 1.x layout, 2 the 2.x layout.
inline constexpr int kWrite1xVersion = 27;
inline constexpr int kWrite2xVersion = 29;

// Appends the map, laid out from the model, to `out` and returns the number of
// bytes written: in the map's own layout, or with `writeVersion` 1 or 2 in the
// 1.x or 2.x layout (a 2.x map is converted; a 1.x map cannot be written as
// 2.x and is refused). The model is not changed.
size_t WriteMap(MapData& map, int writeVersion, std::vector<uint8_t>& out);

// WriteMap into a buffer of its own.
std::vector<uint8_t> WriteMapBytes(MapData& map, int writeVersion = 0);

}  // namespace mw
