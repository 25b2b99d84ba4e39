// Covering the open ground of a map with decorations.
//
// The map maker marks the ground to decorate: a terrain cell whose third byte
// is 3 is open. Before a map is written with the decorator, every open cell
// gets a decoration anchored on it or is covered by one anchored above or to
// the left of it. The scan walks the grid of cells (X the column, Y the row,
// 0 to 304) level by level, X outer and Y inner; at each cell still open it
// scores the set of its terrain (terrain code: the low five bits of the
// cell's first byte; variant bit: bit 0 of its second byte) against the open
// cells of its 6 x 6 neighbourhood, draws one random number from the
// process's generator (seeded by the map marker) and places the chosen
// decoration, which closes the cells its footprint covers.
//
// Choosing an entry of a set for a neighbourhood: an entry whose footprint
// covers a closed cell weighs 0, any other its weight on the cell's terrain;
// total is the sum; r = n x total / 32767 for the draw n, in single
// precision; walking the entries, the first whose weight exceeds r is chosen,
// r losing each weight passed. When none is chosen (total 0, or n = 32767)
// the set's last entry is placed, even where it covers closed cells.
//
// An open cell whose terrain has no decorations (variant bit 1 with codes 9
// to 18, or a code from 19 to 31) gets none; such cells are counted, and
// draw no random number.
//
// Each decoration becomes a plain object of the map, stored with its first
// int32 the anchor's row - 1 and its second the anchor's column - 1 (see
// MapObject::row()), in the order level, X, Y. Its type is the catalogue's
// (2.x numbering) in a 2.x map and two less in a 1.x map; the writer renumbers
// it like any other object when the map changes its format.
//
// The grids are process-wide and reused for every map; neither the scan nor
// the placement allocates per cell. Cells are held as bit rows of closed
// cells, so a neighbourhood is six shifts and the test of a footprint one AND.
#pragma once

#include <cstdint>

#include "campaign/model.h"
#include "decor/catalogue.h"

namespace mw {

// What the decoration of one map found.
struct DecorationCounts {
  int64_t openCells = 0;          // cells marked open, on the map's levels
  int64_t placed = 0;             // decorations placed
  int64_t withoutDecoration = 0;  // open cells whose terrain has no decorations
};

// Reads the map's terrain into the grids: a cell is closed where the map has
// none (every cell of a level the map lacks) or its third byte is not 3.
// Empties the decoration grid.
void PrepareDecorationGrid(const MapData& map);

// Chooses and places the decorations of the prepared map.
DecorationCounts PlaceDecorations();

// Anchors `decoration` at the cell (x, y) of `level` and closes the cells its
// footprint covers (cells beyond the grid are dropped). x and y must be 0 to
// 304 and level 0 or 1, else the run stops with
// "PutDecoration: Index out of range" (status -1).
void PutDecoration(int x, int y, int level, const Decoration& decoration);

// The number of decorations anchored in the grid.
int64_t DecorationCount();

// The anchored decorations as objects for `map` (level by level, X outer, Y
// inner), replacing its list of decorations.
void StoreDecorations(MapData& map);

// The object a decoration anchored at the cell (x, y) of `level` is written
// as, in a map of the type `numbering`. A disabled entry stops the run with
// "Decorstion:Save: Attempt to write Disabled object." (status -1).
MapObject DecorationObject(const Decoration& decoration, int x, int y, int level,
                           Numbering numbering);

// Prepares, places and stores the decorations of one map.
DecorationCounts DecorateMap(MapData& map);

// The decoration stage of the run: decorates every map of the campaign and
// says on the console how many decorations each received.
void DecorateCampaign(CampaignFile& campaign);

}  // namespace mw
