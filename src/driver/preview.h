// Pictures of the maps: one PNG image per map and level, drawn as the game
// shows the map, with what the run changed drawn over it.
//
// The game draws its square grid of terrain cells turned by 45 degrees: the
// map's diamond of stored cells becomes an upright square on screen, the cell
// (X + 1, Y) lies to the lower right of the cell (X, Y) and the cell (X, Y + 1)
// to its lower left (X the column, Y the row). Each cell is a diamond of
// `scale` pixels from its centre to each corner, in the colour of its terrain
// code (the low five bits of its first byte); a road (the third byte: 1
// gravel, 2 dirt, 3 cobblestone) is a square in the road's colour at the
// cell's centre, and a cell painted with cobblestone road, the map maker's
// mark of ground to decorate, is outlined. Every object is a dot on the cell
// it stands on (its stored position gives the row first and then the
// column), coloured by its group. Over that go the changes of the run: the
// event triggers it added, the outline of a copied piece on the target map's
// level, the decorations it added.
//
// The picture written to a file frames the map: along the border, every 10th
// column (the X of -s and -t, POSITION_Y of the source) and every 10th row
// (the Y of -s and -t, POSITION_X of the source) is labelled where its line
// of cells meets the edge, columns on the top and right, rows above them and
// on the left; a legend below names every colour. The scale makes the map
// about 1,000 pixels wide unless the run gives one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/staged_file.h"
#include "campaign/model.h"

namespace mw {

// The scale of DrawPreview when it is given none: small pictures for looking
// at single cells.
inline constexpr int kPreviewScale = 4;
// The width the scale of a picture aims at, in pixels.
inline constexpr int kPreviewWidth = 1000;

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
// Roads by kind (1 gravel, 2 dirt, 3 cobblestone), and the outline of cells
// marked for decoration.
Rgb RoadColour(int road);
Rgb MarkedOutlineColour();
// The frame: its ground and the labels of columns and rows.
Rgb FrameColour();
Rgb ColumnLabelColour();
Rgb RowLabelColour();

// One picture, rows from the top, three bytes per pixel.
struct PreviewImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Rgb At(int x, int y) const;
  // Sets a pixel; one outside the picture is left out.
  void Set(int x, int y, Rgb c);
};

// What the run changed on a map, drawn over its picture.
struct PreviewChanges {
  bool copiedPiece = false;  // the map's copy rectangle on its copy level
};

// The map alone, `scale` pixels per cell.
PreviewImage DrawPreview(const MapData& map, int level, const PreviewChanges& changes,
                         int scale = kPreviewScale);

// The pixel at the centre of the terrain cell (X column, Y row, both from 1).
std::pair<int, int> PreviewPixelOfCell(const MapData& map, int x, int y, int scale = kPreviewScale);

// The largest scale a picture is drawn at, in pixels per cell.
inline constexpr int kLargestPreviewScale = 64;

// The scale that makes the map about kPreviewWidth pixels wide (1 to
// kLargestPreviewScale).
int PreviewScaleFor(const MapData& map);

// The widest picture a run draws, in pixels, and the largest scale that keeps
// the map within it: a larger --preview-scale is brought down to it, so that
// a picture of the largest map cannot take gigabytes.
inline constexpr int kLargestPreviewWidth = 4096;
int LargestPreviewScale(const MapData& map);

// The picture of a file: the map with its coordinates on a frame and the
// legend below.
PreviewImage DrawFramedPreview(const MapData& map, int level, const PreviewChanges& changes,
                               int scale);
// Where the map's pixel (0, 0) lies in the framed picture.
std::pair<int, int> FramedMapOrigin(const MapData& map, int scale);

// The PNG file's bytes.
std::vector<uint8_t> EncodePng(const PreviewImage& image);

// "castle.m0.l0.png" for map 0, level 0 of "castle.h4c": the campaign's name
// with its last four characters replaced.
std::string PreviewFileName(const std::string& campaignFile, size_t map, int level);

// The names WritePreviews would write for the campaign.
std::vector<std::string> PreviewFileNames(const CampaignFile& campaign,
                                          const std::string& campaignFile);

// Writes the pictures of every map and level, one at a time: each is drawn,
// written to its staged file and given its name before the next is drawn, so
// one picture is held and one file open at any time. Prints each file's name
// and appends it to `written`. `copyTargetMap` is the map a piece was copied
// into, or -1; `scale` 0 takes PreviewScaleFor of each map.
void WritePreviews(const CampaignFile& campaign, const std::string& campaignFile, int copyTargetMap,
                   int scale, std::vector<std::string>& written);

}  // namespace mw
