// Pictures of the maps: one PNG image per map and level, drawn as the game
// shows the map, with what the run changed drawn over it.
//
// The game draws its square grid of terrain cells turned by 45 degrees: the
// map's diamond of stored cells becomes an upright square on screen, the cell
// (X + 1, Y) lies to the lower right of the cell (X, Y) and the cell (X, Y + 1)
// to its lower left (X the column, Y the row). Each cell is a diamond of
// kPreviewScale pixels from its centre to each corner, in the colour of its
// terrain code
// (the low five bits of its first byte). Every object is a dot on the cell it
// stands on (its stored position gives the row first and then the column),
// coloured by its group. Over that go the changes of the run: the event
// triggers it added, the outline of a copied piece on the target map's level,
// the decorations it added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/staged_file.h"
#include "campaign/model.h"

namespace mw {

inline constexpr int kPreviewScale = 4;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// What an object is drawn as.
enum class ObjectGroup : uint8_t {
  kTownOrDwelling,
  kMine,
  kArmyOrMonster,
  kEventTrigger,
  kDecoration,
  kOther,
};

ObjectGroup GroupOf(const MapObject& object, int mapVersion);

Rgb TerrainColour(int terrainCode);
Rgb GroupColour(ObjectGroup group);
// The colours of the run's changes.
Rgb AddedTriggerColour();
Rgb CopiedPieceColour();
// Where the map has no cell.
Rgb BackgroundColour();

// One picture, rows from the top, three bytes per pixel.
struct PreviewImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Rgb At(int x, int y) const;
};

// What the run changed on a map, drawn over its picture.
struct PreviewChanges {
  bool copiedPiece = false;  // the map's copy rectangle on its copy level
};

PreviewImage DrawPreview(const MapData& map, int level, const PreviewChanges& changes);

// The pixel at the centre of the terrain cell (X column, Y row, both from 1).
std::pair<int, int> PreviewPixelOfCell(const MapData& map, int x, int y);

// The PNG file's bytes.
std::vector<uint8_t> EncodePng(const PreviewImage& image);

// "castle.m0.l0.png" for map 0, level 0 of "castle.h4c": the campaign's name
// with its last four characters replaced.
std::string PreviewFileName(const std::string& campaignFile, size_t map, int level);

// Writes the pictures of every map and level into staged files (which the run
// commits with its other outputs), printing each file's name. `copyTargetMap`
// is the map a piece was copied into, or -1.
std::vector<std::unique_ptr<StagedFile>> WritePreviews(const CampaignFile& campaign,
                                                       const std::string& campaignFile,
                                                       int copyTargetMap);

}  // namespace mw
