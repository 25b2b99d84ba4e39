// Copying a piece of a map of the second campaign into a map of the main one.
//
// The game draws its square grid turned by 45 degrees, so a piece that looks
// like a rectangle on screen is bounded by lines of constant X + Y and
// constant X - Y: the top corner gives the upper two sides, the bottom corner
// the lower two. The piece carries the terrain cells inside it (each with its
// row-block byte) and the objects that stand on them; the target loses the
// objects that stood on the area the piece covers.
//
// Coordinates. Terrain cells are numbered from 1 to the map size, X the
// column and Y the row; an object's stored position is counted from 0 and
// names its row first (MapObject::row() and column()): the object stands on
// the cell X = column + 1, Y = row + 1. The inside test of an object is made
// on that cell, and a copied object moves by the piece's offsets on the same
// axes (its row by the Y offset, its column by the X offset), so a piece's
// objects are exactly those standing on its cells and they land on the cells
// the piece's terrain lands on. A map's objects lie on its square of cells:
// rows and columns 0 to size - 1 on a level below the level count.
//
// The source campaign is left as it was: copied objects are deep copies,
// script trees included, and cells are shared only as read-only views of the
// source map's bytes, which live for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "campaign/model.h"

namespace mw {

// True when the point (x, y) lies inside the rectangle `r` of a map of `size`:
// 0 <= x, y <= size, X + Y <= x + y <= X2 + Y2 + 1 and X2 - Y2 <= x - y <= X - Y
// for top (X, Y) and bottom (X2, Y2). Computed wide, for any int32 corners.
bool IsInsidePiece(int64_t x, int64_t y, int32_t size, const CopyRect& r);

// What a copy did, for the caller's report.
struct PieceCopyCounts {
  int64_t cells = 0;    // cells that became views of source cells
  int64_t removed = 0;  // target objects removed
  int64_t copied = 0;   // source objects copied into the target
  int64_t leftOut = 0;  // source objects whose moved position lies outside the target
  // Source objects of a type (or of a record) that the target's format lacks,
  // when the two maps are in different formats.
  int64_t notInFormat = 0;
  // Copied objects owned by a colour that has no player in the target map,
  // by colour (0 red to 5 teal): the game gives them to nobody it can name.
  std::array<int64_t, kMaxPlayers> withoutPlayer{};
};

// Stops the run (status 1, `message`, then the map numbers `campaign` has)
// unless `map` is one of the campaign's maps: "The campaign has map 0 only;
// 3 was given". The run checks the map numbers of its other options with it.
void RequireMap(const CampaignFile& c, int32_t map, const char* message, const char* campaign);

// The console line of a copy: "\n Copied N cells and N objects, removed N
// objects of the target map".
std::string CopyReport(const PieceCopyCounts& counts);

// Copies the piece of `source` (its copyLevel and copyRect) into `target` at its
// copyLevel and copyRect. Cells whose moved position has no stored cell in the
// target are skipped; objects whose moved position lies outside the target's
// square, and objects that stood on a cell of the source and would land where
// the target has none, are left out, and the console says how many, as it
// names the colours of copied objects that have no player in the target. Between maps of the two
// formats the copied objects' type codes are renumbered for the target; an object whose type the
// target's format lacks is left out and counted in the same way. `source` is not changed; it is a
// map of another campaign, never `target` itself (each map holds one rectangle).
PieceCopyCounts CopyPiece(MapData& target, const MapData& source);

// Which piece goes where (the -s and -t options). A corner of -1 takes its
// default.
struct CopySettings {
  int32_t sourceMap = 0;
  int32_t sourceLevel = 0;
  int32_t sourceTopX = -1;
  int32_t sourceTopY = -1;
  int32_t sourceBottomX = -1;
  int32_t sourceBottomY = -1;
  int32_t targetMap = 0;
  int32_t targetLevel = 0;
  int32_t targetTopX = -1;
  int32_t targetTopY = -1;
};

// The copy stage: checks the settings against both campaigns (each check
// stops the run with status 1 and its message), stores the levels and the
// rectangles with their defaults in the two maps, and copies the piece from
// the source campaign's map into the main campaign's map. A copy that would
// copy nothing is refused in the same way, before anything changes: corners
// that enclose no point, a source rectangle holding no cell of the source
// map's level, and a target corner that puts none of those cells on a cell of
// the target map's level. Each message names the rectangle and the map's size.
PieceCopyCounts CopyMapPiece(CampaignFile& target, CampaignFile& source,
                             const CopySettings& settings = {});

}  // namespace mw
