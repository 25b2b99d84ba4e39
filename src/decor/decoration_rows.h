// The decoration table as data: one row per filled slot or run of slots,
// in slot order. A run shares everything but its model names, which count up
// from `number`: slot first + i gets `model` followed by number + i, written
// with `digits` digits (leading zeros).
//
// Weights are two texts of 19 characters, for cell variant bit 0 and bit 1;
// character t is the weight on terrain code t, its code minus the code of '0'
// (so 'A' is 17, 'F' 22, 'I' 25 and 'Z' 42). Footprints are in short form:
// rows of '0' and '1' separated by '.', trailing '0's of a row and trailing
// empty rows left out ("11.011" covers the anchor, the cell right of it, and
// the two cells below those shifted one column right).
//
// The compile-time checks below hold the table to its shape: 563 slots, of
// which 514 filled and 49 disabled, rows ascending and apart from the
// disabled slots, well-formed texts, and every footprint covering its anchor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "decor/catalogue.h"

namespace mw::decoration_rows {

// Holds the decoration table as constants and tests its shape while compiling, so that
// BuildCatalogue in catalogue.cpp can load it without tests of its own. A row joins a range of
// slots with the parts of their model names, one object description and the texts for weights and
// footprint. WeightOf and FootprintOf decode these texts both for the checks and for the loading,
// so what is tested is what is loaded. The static_asserts at the end run the checks, which lean on
// each other: the count of filled slots means something only because the rows do not overlap.
struct Row {
  // Both ends belong to the run, so a single slot has first equal to last and a row fills last -
  // first + 1 slots: {21, 42} fills 22. BuildCatalogue indexes the table with each of them
  // untested and relies on RowsAscendApart for 0 <= first <= last < 563. Slots go up to 562, which
  // an int8_t could not hold; sums and comparisons are done in int after promotion.
  int16_t first, last;  // slots
  // Used as it stands, including a blank or dot at its end: "trees.Grass.Plum " with number 1
  // gives "trees.Grass.Plum 1", while "trees.Pine.Picea" gives "trees.Pine.Picea01" with nothing
  // in between. The separator therefore has to be typed in each row, and the compile-time checks
  // do not look at this text. A pointer to a literal keeps the row usable in constant expressions
  // and stays valid for the whole run.
  const char* model;    // model name, before the number
  // Each later slot of the run adds its distance from first. The count can only rise by one per
  // slot, so a stretch whose numbers fall or jump takes several rows: slots 127, 128 and 129 carry
  // Mangrove 06, 05 and 04 in three rows, and slots 130 to 132 then count 01, 02, 03 in one.
  int16_t number;       // number of the first slot's model
  // A minimum, filled up with zeros from the left: 5 is written 05 with width 2 and 5 with width
  // 1. A longer number is not cut, so 12 with width 1 would still be written 12. With 0,
  // BuildCatalogue adds no number and takes the model text alone. That suits a row of one slot
  // only, as all slots of a run would get the same name.
  int8_t digits;        // width of the number
  // The numeric half of the object description, copied unchanged into each Decoration of the run.
  // The numbers and the three names below are stored side by side and nothing here compares them,
  // so a change to one half needs the matching change in the other. A variant number has a meaning
  // only within its subtype: 6 is "pine" under subtype 37 and "snow" under subtype 26.
  int16_t type, subtype, variant;
  // Goes with type: "decorative" for 22 and "nothing" for 46. The rows of type 46 have subtype and
  // variant 0 and leave the two names below empty. Slot 187 has type 22 between neighbours of type
  // 46, so it could not join their runs even if its number continued theirs.
  const char* typeName;
  // Goes with subtype, for example "tree" with 37, "mountain" with 26 and "rock" with 31. The text
  // "lava" occurs here with subtype 22 and again as the variant name of mountains with variant 4,
  // so code that looks for a kind of object by name has to compare the right field.
  const char* subtypeName;
  // Empty where the subtype has no named variant, as for lily pads, geysers, lava flows and
  // cracks, whose variant number is 0. The number 0 alone does not imply an empty name: autumn
  // trees, dark_grass mountains and sand dunes have variant 0 as well.
  const char* variantName;
  // The position in a text is the terrain code and the choice of text is the variant bit:
  // weights0[t] goes to weights[t][0], weights1[t] to weights[t][1]. In the first row position 7
  // holds '4' in weights0 and '2' in weights1, so on terrain code 7 slots 0 to 2 weigh 4 with bit
  // 0 and 2 with bit 1. A '0' keeps the slots out of that DecSet altogether. A string_view carries
  // its length, which IsWeightText needs.
  std::string_view weights0, weights1;  // cell variant bit 0, bit 1
  // The first character is the anchor cell. The form is not unique, as "1" and "10.000" give the
  // same mask, so footprints have to be compared as masks and not as texts. A whole run shares one
  // footprint; consecutive models of different shape need separate rows, as Flow01 with "1" and
  // Flow02 with "11" do in slots 451 and 452.
  std::string_view footprint;           // short form
};

// clang-format off
inline constexpr Row kRows[] = {
//  first last  model                             number digits  type sub var  type name     subtype     variant name    weights bit 0          weights bit 1          footprint
    {  0,   2, "trees.Grass.Plum ",                 1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    {  3,   5, "trees.Grass.Oak ",                  4, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    {  6,   8, "trees.Grass.Magnolia ",             1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    {  9,  11, "trees.Grass.oak ",                  1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 12,  12, "trees.Grass.Cherry ",               3, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 13,  13, "trees.Grass.Cherry ",               2, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 14,  14, "trees.Grass.Cherry ",               1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 15,  15, "trees.Grass.pepper ",               1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 16,  16, "trees.Grass.pepper ",               3, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 17,  17, "trees.Grass.pepper ",               2, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 18,  18, "trees.Grass.willow ",               2, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 19,  19, "trees.Grass.willow ",               1, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 20,  20, "trees.Grass.willow ",               3, 1, 22, 37,  1, "decorative", "tree",     "deciduous",    "1A24001401001110011", "0A01000200000000000", "1"},
    { 21,  42, "trees.Autumn.",                     1, 2, 22, 37,  0, "decorative", "tree",     "autumn",       "1574000A01001115111", "0563000A00000000000", "1"},
    { 43,  44, "trees.Pine.CedrusDeodara",          1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 45,  56, "trees.Pine.Picea",                  1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 57,  59, "trees.Pine.Ayacahuite",             1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 60,  62, "trees.Pine.Cembra",                 1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 63,  65, "trees.Pine.Muricata",               1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 66,  68, "trees.Pine.Parviflora",             1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 69,  71, "trees.Pine.Podocarpus",             1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 72,  73, "trees.Pine.Strobus",                1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 74,  75, "trees.Pine.Sylvestris",             1, 2, 22, 37,  6, "decorative", "tree",     "pine",         "1A48000A01001110181", "0A14000A00000000000", "1"},
    { 76,  78, "trees.Snow.Dry",                    4, 1, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    { 79,  79, "trees.Snow.Dry",                    3, 1, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    { 80,  91, "trees.Snow.Picea",                  1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    { 92,  94, "trees.Snow.Deodara",                1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    { 95,  97, "trees.Snow.Ayacahuite",             1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    { 98, 100, "trees.Snow.Cembra",                 1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {101, 103, "trees.Snow.Muricata",               1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {104, 106, "trees.Snow.Parviflora",             1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {107, 109, "trees.Snow.Podocarpus",             1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {110, 111, "trees.Snow.Strobus",                1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {112, 113, "trees.Snow.Sylvestris",             1, 2, 22, 37,  8, "decorative", "tree",     "snow",         "00000A00000A0000000", "00000A0000000000000", "1"},
    {114, 116, "trees.Swamps.BaldCypress",          1, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {117, 119, "trees.Swamps.Cypress",              1, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {120, 120, "trees.Swamps.Doubles",              3, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {121, 121, "trees.Swamps.Cypress",              4, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {122, 123, "trees.Swamps.Doubles",              1, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {124, 126, "trees.Swamps.Triple",               1, 1, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {127, 127, "trees.Swamps.Mangrove",             6, 2, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {128, 128, "trees.Swamps.Mangrove",             5, 2, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {129, 129, "trees.Swamps.Mangrove",             4, 2, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {130, 132, "trees.Swamps.Mangrove",             1, 2, 22, 37,  9, "decorative", "tree",     "swamp",        "240A000408001110020", "040A000200000000000", "1"},
    {133, 144, "trees.Desert.",                     1, 2, 22, 37,  3, "decorative", "tree",     "desert",       "00A000A400000000001", "00A010A200000000000", "1"},
    {145, 145, "trees.Desert.",                    14, 2, 22, 37,  3, "decorative", "tree",     "desert",       "00A000A400000000001", "00A010A200000000000", "1"},
    {146, 146, "trees.Desert.",                    13, 2, 22, 37,  3, "decorative", "tree",     "desert",       "00A000A400000000001", "00A010A200000000000", "1"},
    {147, 151, "trees.Desert.",                    15, 2, 22, 37,  3, "decorative", "tree",     "desert",       "00A000A400000000001", "00A010A200000000000", "1"},
    {152, 157, "trees.Dead.",                       1, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {158, 160, "trees.Dead.",                      16, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {161, 161, "trees.Dead.",                      15, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {162, 162, "trees.Dead.",                      19, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {163, 163, "trees.Dead.",                      13, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {164, 168, "trees.Dead.",                       7, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {169, 169, "trees.Dead.",                      14, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {170, 170, "trees.Dead.",                      20, 2, 22, 37,  2, "decorative", "tree",     "dead",         "1148A48404A2000AA08", "00A8A18400000000000", "1"},
    {171, 173, "trees.Subterranean.",               1, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {174, 174, "trees.Subterranean.",              18, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {175, 177, "trees.Subterranean.",               4, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {178, 178, "trees.Subterranean.",              19, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {179, 181, "trees.Subterranean.",               7, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {182, 182, "trees.Subterranean.",              20, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {183, 186, "trees.Subterranean.",              10, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {187, 187, "trees.Subterranean.",              21, 2, 22, 37,  0, "decorative", "tree",     "autumn",       "00000000F0000000000", "00000000F0000000000", "1"},
    {188, 191, "trees.Subterranean.",              14, 2, 46,  0,  0, "nothing",    "",         "",             "00000000F0000000000", "00000000F0000000000", "1"},
    {192, 192, "mountains.Grass.",                  1, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "1"},
    {193, 193, "mountains.Grass.",                 27, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "1"},
    {194, 194, "mountains.Grass.",                  2, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.11"},
    {195, 197, "mountains.Grass.",                 13, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.11"},
    {198, 198, "mountains.Grass.",                 23, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.11"},
    {199, 199, "mountains.Grass.",                 28, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.11"},
    {200, 200, "mountains.Grass.",                 25, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.11"},
    {202, 202, "mountains.Grass.",                 29, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.1"},
    {203, 203, "mountains.Grass.",                  3, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.1"},
    {204, 204, "mountains.Grass.",                  4, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "1.111.011.01"},
    {205, 205, "mountains.Grass.",                  5, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "111.011.011"},
    {206, 206, "mountains.Grass.",                 30, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "1.111.111.01"},
    {207, 207, "mountains.Grass.",                 31, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "111.011.011"},
    {208, 208, "mountains.Grass.",                  7, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "11.1111.011.011"},
    {209, 209, "mountains.Grass.",                  8, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "111.111.1"},
    {210, 210, "mountains.Grass.",                 16, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.111.011"},
    {211, 211, "mountains.Grass.",                 19, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.1111.0111"},
    {212, 212, "mountains.Grass.",                 20, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "111.111.1"},
    {213, 213, "mountains.Grass.",                 21, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "111.111.011.011"},
    {214, 214, "mountains.Grass.",                 17, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "111.1111.1111.011"},
    {215, 215, "mountains.Grass.",                  6, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "11.1111.011.01"},
    {216, 216, "mountains.Grass.",                 32, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.1111.011.01"},
    {217, 217, "mountains.Grass.",                 34, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "111.111.1"},
    {218, 218, "mountains.Grass.",                 22, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "11111.11111.0111.0111"},
    {219, 219, "mountains.Grass.",                 24, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "1111.1111.11.11"},
    {220, 220, "mountains.Grass.",                 37, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.1111.11111.11111.11.11"},
    {221, 221, "mountains.Grass.",                 38, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "1111.11111.1111.011.011"},
    {222, 222, "mountains.Grass.",                 11, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0000000000000000020", "0F00000000000000000", "11.1111.11111.11111.011.011"},
    {223, 223, "mountains.Grass.",                 12, 2, 22, 26,  0, "decorative", "mountain", "dark_grass",   "0000000000000000020", "0F00000000000000000", "11.0111.011111.01111.0011.0011"},
    {224, 224, "mountains.Grass rough.",            1, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "1"},
    {225, 225, "mountains.Grass rough.",           41, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "1"},
    {226, 226, "mountains.Grass rough.",            2, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {227, 227, "mountains.Grass rough.",           42, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {228, 229, "mountains.Grass rough.",           28, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {230, 230, "mountains.Grass rough.",           15, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {231, 231, "mountains.Grass rough.",           14, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {232, 232, "mountains.Grass rough.",           16, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11"},
    {233, 233, "mountains.Grass rough.",           43, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.111.01"},
    {234, 234, "mountains.Grass rough.",            3, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11.1"},
    {236, 236, "mountains.Grass rough.",            5, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.11.01"},
    {237, 237, "mountains.Grass rough.",            4, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "1.111.111.11"},
    {238, 238, "mountains.Grass rough.",           47, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.1111.011.011"},
    {240, 240, "mountains.Grass rough.",            8, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.1111.0111.01"},
    {243, 243, "mountains.Grass rough.",           31, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.111.11"},
    {245, 245, "mountains.Grass rough.",           34, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.1111.0111"},
    {246, 246, "mountains.Grass rough.",           21, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.111.011.011"},
    {247, 247, "mountains.Grass rough.",           22, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.111.111.011"},
    {248, 248, "mountains.Grass rough.",           37, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "111.1111.1111.0111"},
    {251, 251, "mountains.Grass rough.",           12, 2, 22, 26,  3, "decorative", "mountain", "grass",        "0F08000000000000000", "0008000400000000000", "11.11111.011111.01111.0111.0011"},
    {252, 252, "mountains.Rough.",                  1, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "1"},
    {253, 253, "mountains.Rough.",                  2, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.11"},
    {254, 254, "mountains.Rough.",                 14, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.11.11"},
    {255, 255, "mountains.Rough.",                 13, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.111.011"},
    {256, 256, "mountains.Rough.",                  3, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.1"},
    {257, 257, "mountains.Rough.",                  7, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.11.11"},
    {258, 258, "mountains.Rough.",                  6, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.11.1"},
    {259, 259, "mountains.Rough.",                  4, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.111.11"},
    {260, 260, "mountains.Rough.",                 16, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.011.011"},
    {261, 261, "mountains.Rough.",                  5, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.11.11"},
    {262, 263, "mountains.Rough.",                 21, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.11.11"},
    {265, 265, "mountains.Rough.",                 20, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "1.111.111"},
    {266, 266, "mountains.Rough.",                 15, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.111"},
    {267, 267, "mountains.Rough.",                 19, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.111.111"},
    {269, 269, "mountains.Rough.",                 18, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.111.111.11"},
    {270, 270, "mountains.Rough.",                 23, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.1111.1111.0111"},
    {271, 271, "mountains.Rough.",                 24, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "11.1111.0111.0111"},
    {272, 272, "mountains.Rough.",                  9, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.1111.0111.0111"},
    {273, 273, "mountains.Rough.",                 10, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.1111.1111.11.11"},
    {274, 274, "mountains.Rough.",                 11, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.11111.11111.011.011"},
    {275, 275, "mountains.Rough.",                 12, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "1111.1111.111.11.1"},
    {276, 276, "mountains.Rough.",                 25, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "1111.1111.1111.111"},
    {277, 277, "mountains.Rough.",                 26, 2, 22, 26,  5, "decorative", "mountain", "rough",        "00F0000400000004000", "00F0000400000000000", "111.11111.11111.11111.0111"},
    {278, 278, "mountains.Desert.",                 1, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "1"},
    {279, 279, "mountains.Desert.",                13, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "1"},
    {280, 280, "mountains.Desert.",                 2, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.11"},
    {281, 281, "mountains.Desert.",                14, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.11"},
    {282, 283, "mountains.Desert.",                26, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.11"},
    {284, 284, "mountains.Desert.",                15, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.1"},
    {285, 285, "mountains.Desert.",                 3, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.1"},
    {286, 286, "mountains.Desert.",                28, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.111.011"},
    {287, 287, "mountains.Desert.",                 5, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.011.011"},
    {288, 288, "mountains.Desert.",                 7, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.11.11"},
    {289, 290, "mountains.Desert.",                32, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.111"},
    {291, 291, "mountains.Desert.",                33, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.111"},
    {292, 292, "mountains.Desert.",                16, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.111.11"},
    {293, 293, "mountains.Desert.",                18, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.11.11"},
    {294, 294, "mountains.Desert.",                19, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.111.1"},
    {295, 295, "mountains.Desert.",                30, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.111.11"},
    {296, 296, "mountains.Desert.",                31, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "1111.0111.011"},
    {297, 297, "mountains.Desert.",                17, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.111.011.011"},
    {298, 298, "mountains.Desert.",                20, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.1111.1111.01"},
    {299, 299, "mountains.Desert.",                21, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11.1111.0111.0111"},
    {301, 301, "mountains.Desert.",                23, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11111.1111.011.011"},
    {302, 302, "mountains.Desert.",                24, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "1111.1111.0111.0111.0111"},
    {303, 303, "mountains.Desert.",                25, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11111.11111.11111"},
    {304, 304, "mountains.Desert.",                36, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.1111.1111.0111"},
    {305, 305, "mountains.Desert.",                 9, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "111.1111.0111.0111"},
    {306, 306, "mountains.Desert.",                12, 2, 22, 26,  1, "decorative", "mountain", "desert",       "000000F000000000000", "000000F000000000000", "11111.11101.1111.1111.011"},
    {307, 307, "mountains.Lava.",                  13, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "1"},
    {308, 308, "mountains.Lava.",                   1, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "1"},
    {309, 309, "mountains.Lava.",                   2, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.11"},
    {310, 310, "mountains.Lava.",                  25, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.11"},
    {311, 311, "mountains.Lava.",                  28, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.011.011"},
    {312, 312, "mountains.Lava.",                  14, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.11"},
    {313, 313, "mountains.Lava.",                   3, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.11"},
    {314, 314, "mountains.Lava.",                  15, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.1"},
    {315, 315, "mountains.Lava.",                  16, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.111.11"},
    {316, 316, "mountains.Lava.",                   7, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.1111.011.011"},
    {317, 317, "mountains.Lava.",                   8, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.0111.0111.01"},
    {318, 318, "mountains.Lava.",                  20, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.111.1"},
    {319, 319, "mountains.Lava.",                  17, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.111.011"},
    {320, 320, "mountains.Lava.",                  34, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.11.11"},
    {321, 321, "mountains.Lava.",                  31, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.1111.0111"},
    {323, 323, "mountains.Lava.",                  18, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "1111.1111.011.01"},
    {324, 324, "mountains.Lava.",                  19, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "1111.1111.011.011"},
    {326, 326, "mountains.Lava.",                  29, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.1111.0111.011"},
    {328, 328, "mountains.Lava.",                   6, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11.1111.011.01"},
    {329, 330, "mountains.Lava.",                  35, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "111.111.111"},
    {331, 331, "mountains.Lava.",                  37, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "1111.1111.1111.111"},
    {332, 332, "mountains.Lava.",                  22, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000F00000000000000", "0000F00000000000000", "11111.11111.11111.1111.0111"},
    {333, 333, "mountains.Lava.",                   4, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000Z00000000000000", "0000I00000000000000", "111.111.01"},
    {334, 334, "mountains.Lava.",                   5, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000Z00000000000000", "0000I00000000000000", "111.011.011"},
    {335, 335, "mountains.Lava.",                  10, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000Z00000000000000", "0000I00000000000000", "11111.11111.11111.0111.0111"},
    {336, 336, "mountains.Lava.",                   9, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000Z00000000000000", "0000I00000000000000", "11.1111.0111.0111"},
    {337, 337, "mountains.Lava.",                  12, 2, 22, 26,  4, "decorative", "mountain", "lava",         "0000Z00000000000000", "0000I00000000000000", "1111.11111.11111.0111.011"},
    {338, 338, "mountains.Snow.",                   1, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "1"},
    {339, 339, "mountains.Snow.",                  13, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "1"},
    {340, 340, "mountains.Snow.",                   3, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.1"},
    {341, 341, "mountains.Snow.",                   5, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.11.11"},
    {342, 342, "mountains.Snow.",                  34, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.11.11"},
    {343, 343, "mountains.Snow.",                  31, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "111.111"},
    {344, 344, "mountains.Snow.",                  15, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.1"},
    {345, 346, "mountains.Snow.",                  26, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.11"},
    {347, 347, "mountains.Snow.",                  25, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.11"},
    {348, 348, "mountains.Snow.",                  16, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.11.1"},
    {349, 349, "mountains.Snow.",                   6, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "1111.011.01"},
    {351, 351, "mountains.Snow.",                  18, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.111.11.1"},
    {352, 352, "mountains.Snow.",                  19, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "11.111.11.11"},
    {353, 353, "mountains.Snow.",                  30, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "111.111.11"},
    {354, 354, "mountains.Snow.",                  20, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "111.01111.01111.001"},
    {355, 355, "mountains.Snow.",                  29, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "111.1111.1111.111"},
    {356, 356, "mountains.Snow.",                  36, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "111.111.111"},
    {357, 357, "mountains.Snow.",                  21, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "1111.0111.0111"},
    {358, 358, "mountains.Snow.",                  24, 2, 22, 26,  6, "decorative", "mountain", "snow",         "00000F0000000000000", "00000F0000000000000", "1111.11111.01111.0111.0011"},
    {362, 362, "mountains.Subterranean.",           1, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1"},
    {363, 363, "mountains.Subterranean.",          13, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1.01"},
    {364, 364, "mountains.Subterranean.",          15, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.01"},
    {365, 366, "mountains.Subterranean.",          25, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.011"},
    {367, 367, "mountains.Subterranean.",          14, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.011"},
    {368, 368, "mountains.Subterranean.",          28, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.011"},
    {369, 369, "mountains.Subterranean.",          27, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.011"},
    {370, 370, "mountains.Subterranean.",           2, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.11"},
    {371, 371, "mountains.Subterranean.",           3, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.01"},
    {372, 372, "mountains.Subterranean.",           4, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.11.11"},
    {373, 373, "mountains.Subterranean.",          19, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.111.01"},
    {374, 374, "mountains.Subterranean.",           6, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1111.111.01"},
    {375, 375, "mountains.Subterranean.",           7, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.11.11"},
    {376, 376, "mountains.Subterranean.",          16, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.111.11.11"},
    {377, 377, "mountains.Subterranean.",          17, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.1111.0111"},
    {378, 378, "mountains.Subterranean.",           8, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1.111.1111.011.011"},
    {379, 379, "mountains.Subterranean.",          18, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.111.11.11"},
    {381, 381, "mountains.Subterranean.",          32, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "111.1111.0111"},
    {382, 382, "mountains.Subterranean.",          34, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.111.111.011"},
    {383, 383, "mountains.Subterranean.",           5, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1.111.011.011"},
    {384, 384, "mountains.Subterranean.",          20, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "1111.01111.01111.001"},
    {385, 385, "mountains.Subterranean.",          21, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.1111.1111.0111"},
    {387, 387, "mountains.Subterranean.",          35, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11.1111.1111.0111"},
    {388, 388, "mountains.Subterranean.",          37, 2, 22, 26,  7, "decorative", "mountain", "subterranean", "00000000F0000000000", "00000000F0000000000", "11111.11111.11111.0111"},
    {390, 390, "water objects.lily pads.",         14, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "11.11"},
    {391, 391, "water objects.lily pads.",         15, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "11"},
    {392, 393, "water objects.lily pads.",         16, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "1"},
    {394, 395, "water objects.lily pads.",         18, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "1.1"},
    {396, 396, "water objects.lily pads.",         20, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "11"},
    {397, 397, "water objects.lily pads.",         21, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "11.11"},
    {398, 398, "water objects.lily pads.",         22, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "1111.0111"},
    {400, 400, "water objects.lily pads.",         24, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "11.11.11.11"},
    {401, 401, "water objects.lily pads.",         25, 2, 22, 23,  0, "decorative", "lillypad", "",             "F00000000F000000000", "F000000000000000000", "111.11.111"},
    {402, 413, "rocks.Water.",                      1, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "1"},
    {414, 418, "rocks.Water.",                     13, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "1.1"},
    {419, 423, "rocks.Water.",                     18, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "11"},
    {424, 426, "rocks.Water.",                     23, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "11.11"},
    {428, 428, "rocks.Water.",                     27, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "11.11"},
    {429, 430, "rocks.Water.",                     28, 2, 22, 31, 10, "decorative", "rock",     "water",        "8000000008000000000", "F000000000000000000", "11.1"},
    {433, 435, "Geysers.",                          1, 2, 22, 17,  0, "decorative", "geyser",   "",             "0000400000000000000", "0000800000000000000", "1"},
    {436, 437, "Geysers.",                          4, 2, 22, 17,  0, "decorative", "geyser",   "",             "0000400000000000000", "0000800000000000000", "11"},
    {439, 441, "Geysers.Lava ",                     1, 2, 22, 17,  0, "decorative", "geyser",   "",             "0000800000F00000000", "0000000000000000000", "1"},
    {442, 443, "Geysers.Lava ",                     4, 2, 22, 17,  0, "decorative", "geyser",   "",             "0000800000F00000000", "0000000000000000000", "11"},
    {451, 451, "Lava flows-mud.Flow",               1, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "1"},
    {452, 452, "Lava flows-mud.Flow",               2, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "11"},
    {453, 453, "Lava flows-mud.Flow",               3, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "1.1"},
    {454, 454, "Lava flows-mud.Flow",               4, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "11.11"},
    {455, 455, "Lava flows-mud.Flow",               5, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "111.111"},
    {456, 456, "Lava flows-mud.Flow",               6, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "11.11.11"},
    {457, 457, "Lava flows-mud.Flow",               7, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "111.111.111"},
    {458, 458, "Lava flows-mud.Flow",               8, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "11.1"},
    {459, 460, "Lava flows-mud.Flow",               9, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000000F00000000", "0000000000000000000", "11.11"},
    {461, 462, "Lava flows-mud.Mud",                1, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000800000000000", "0000000000000000000", "11.11"},
    {463, 463, "Lava flows-mud.Mud",                3, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000800000000000", "0000000000000000000", "11"},
    {464, 464, "Lava flows-mud.Mud",                4, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000800000000000", "0000000000000000000", "1.1"},
    {465, 465, "Lava flows-mud.Mud",                5, 2, 22, 22,  0, "decorative", "lava",     "",             "0000000800000000000", "0000000000000000000", "11"},
    {466, 469, "Cracks-Holes.Crack",                1, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "1"},
    {470, 473, "Cracks-Holes.Crack",                5, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "1.1"},
    {474, 477, "Cracks-Holes.Crack",                9, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "11"},
    {478, 478, "Cracks-Holes.Crack",               13, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "11.01"},
    {479, 479, "Cracks-Holes.Crack",               14, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "11.1"},
    {480, 480, "Cracks-Holes.Crack",               15, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "1.1"},
    {481, 481, "Cracks-Holes.Crack",               16, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "11"},
    {482, 482, "Cracks-Holes.Crack",               17, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "1.11"},
    {484, 484, "Cracks-Holes.Crack",               19, 2, 22,  6,  0, "decorative", "crack",    "",             "0010000000000000000", "0040100000000000000", "11.11"},
    {486, 489, "Cracks-Holes.lava.",                1, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "1"},
    {490, 493, "Cracks-Holes.lava.",                5, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "1.1"},
    {494, 497, "Cracks-Holes.lava.",                9, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "11"},
    {498, 498, "Cracks-Holes.lava.",               13, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "11.01"},
    {499, 499, "Cracks-Holes.lava.",               14, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "11.1"},
    {500, 500, "Cracks-Holes.lava.",               15, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "1.1"},
    {501, 501, "Cracks-Holes.lava.",               16, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "11"},
    {502, 502, "Cracks-Holes.lava.",               17, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "1.11"},
    {504, 504, "Cracks-Holes.lava.",               19, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "11.11"},
    {505, 505, "Cracks-Holes.lava.",               20, 2, 22,  6,  0, "decorative", "crack",    "",             "0000800000000000000", "0000000000000000000", "1"},
    {508, 508, "Dunes.Sand.",                       6, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "1.1"},
    {509, 509, "Dunes.Sand.",                      16, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "1.1"},
    {510, 510, "Dunes.Sand.",                      17, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.1"},
    {512, 512, "Dunes.Sand.",                      14, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11"},
    {513, 513, "Dunes.Sand.",                      15, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.11"},
    {514, 514, "Dunes.Sand.",                       8, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.01"},
    {515, 515, "Dunes.Sand.",                      10, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "111.111"},
    {516, 516, "Dunes.Sand.",                      11, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "111"},
    {517, 517, "Dunes.Sand.",                      12, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11"},
    {518, 518, "Dunes.Sand.",                      13, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.1"},
    {519, 521, "Dunes.Sand.",                      18, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "1.1"},
    {522, 525, "Dunes.Sand.",                      21, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11"},
    {528, 528, "Dunes.Sand.",                      27, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.01"},
    {529, 529, "Dunes.Sand.",                      28, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "11.1"},
    {531, 531, "Dunes.Sand.",                       3, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "111.111.111"},
    {532, 532, "Dunes.Sand.",                       2, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "111.111"},
    {533, 533, "Dunes.Sand.",                       5, 2, 22, 12,  0, "decorative", "dune",     "sand",         "000000F000000000000", "0000000000000000000", "111.11"},
    {535, 535, "Dunes.Snow.",                       1, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11.11"},
    {536, 536, "Dunes.Snow.",                       2, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "111.111"},
    {537, 537, "Dunes.Snow.",                       3, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "111.111.111"},
    {538, 538, "Dunes.Snow.",                       4, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "1.1"},
    {539, 539, "Dunes.Snow.",                       5, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11.11"},
    {540, 540, "Dunes.Snow.",                       6, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "1.1"},
    {542, 542, "Dunes.Snow.",                       8, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "1"},
    {544, 544, "Dunes.Snow.",                      10, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "111.11"},
    {545, 545, "Dunes.Snow.",                      11, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "111"},
    {546, 547, "Dunes.Snow.",                      12, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11.1"},
    {548, 548, "Dunes.Snow.",                      14, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11"},
    {550, 554, "Dunes.Snow.",                      16, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "1.1"},
    {555, 557, "Dunes.Snow.",                      21, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11"},
    {560, 560, "Dunes.Snow.",                      27, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11.01"},
    {561, 561, "Dunes.Snow.",                      28, 2, 22, 12,  1, "decorative", "dune",     "snow",         "00000F0000000000000", "00000F0000000000000", "11.1"},
};

// BuildCatalogue does not read this list: a slot stays disabled because no row reaches it, and the
// list states the same fact for callers of DisabledDecorationSlots, who get a span over this very
// array. To enable a slot, take it out here, give it a row, raise kFilledDecorationSlots and lower
// the 49 in the static_assert below. The array size is 563 - 514, so a number too many does not
// compile.
inline constexpr std::array<int16_t, kDisabledDecorationSlots> kDisabled = {
    201, 235, 239, 241, 242, 244, 249, 250, 264, 268, 300, 322, 325, 327, 350, 359, 360,
    361, 380, 386, 389, 399, 427, 431, 432, 438, 444, 445, 446, 447, 448, 449, 450, 483,
    485, 503, 506, 507, 511, 526, 527, 530, 534, 541, 543, 549, 558, 559, 562,
};
// clang-format on

// ---- Reading the texts ---------------------------------------------------------

constexpr int WeightOf(char c) { return c - '0'; }

// Accepts a text only if BuildCatalogue can read one weight for each terrain code from it and keep
// that weight unchanged in an int8_t. It converts through WeightOf, as the loading does. For
// "1A24001401001110011" the values run 1, 17, 2, 4, 0 and so on, all in range, and the result is
// true.
constexpr bool IsWeightText(std::string_view text) {
  // The loader takes characters 0 to 18 with the unchecked operator[], so a shorter text would be
  // read past its end. A longer one would be read without complaint, its surplus ignored, which
  // would hide a character typed twice and the shift of all weights behind it.
  if (text.size() != kDecoratedTerrainCodes) return false;
  for (char c : text) {
    // The lower bound refuses characters coded below '0': a blank gives 32 - 48 = -16. The upper
    // bound is the largest int8_t and matters only where char is unsigned, since code 200 gives
    // 152 there; where char is signed, the largest code gives 127 - 48 = 79 and codes above 127
    // are negative. Characters other than digits and capitals pass too if they are in range: 'a'
    // is 97 - 48 = 49.
    if (WeightOf(c) < 0 || WeightOf(c) > 127) return false;
  }
  // No weight has to be above 0. A text of nineteen '0' is well formed and keeps the row out of
  // all sets of that variant bit, as weights1 does for the Geysers.Lava rows.
  return true;
}

// Tells whether FootprintOf can turn the text into a mask without leaving the 6 x 6 square.
// FootprintOf has no bounds tests, so the two must read the format alike: a new separator or cell
// character added to one has to be added to the other.
constexpr bool IsFootprintText(std::string_view text) {
  // The two count differently: row is the index of the row being read and may reach 5, while
  // column is the number of characters already read in that row and may reach 6. A full row such
  // as "011111" ends with column at 6 and is accepted.
  int row = 0, column = 0;
  for (char c : text) {
    // A dot ends the row whatever its length, so a row in the middle may be empty: "1..1" is
    // accepted and covers the anchor and the cell two rows below it, bits 0 and 12.
    if (c == '.') {
      // Raised before the comparison, so the sixth dot is refused; five are enough for six rows.
      // The footprint of slot 222, "11.1111.11111.11111.011.011", has five and ends in row 5. One
      // row more would start at bit 36 in FootprintOf, which stands for no cell of the square and
      // which FootprintRow could not report.
      if (++row >= kFootprintSide) return false;
      // The limit holds per row. Without this reset it would apply to the whole text and refuse
      // "1111.1111", whose eight cells lie in two rows of four.
      column = 0;
    } else if (c == '0' || c == '1') {
      // A '0' counts like a '1', since both take up a cell. A seventh character has to be refused
      // because column 6 of row r has the same bit as column 0 of row r + 1: in row 2 it would be
      // 6 x 2 + 6 = 18, the first bit of row 3, and the mask would cover a cell the text does not
      // mean.
      if (++column > kFootprintSide) return false;
    } else {
      // FootprintOf would take an unknown character for an uncovered cell and step over it, so a
      // blank, or a letter O typed for a zero, would go unnoticed without this branch.
      return false;
    }
  }
  // An empty text never enters the loop and is refused only here. Texts such as "." or "0" are
  // accepted, because their form is right; that they cover nothing is found by
  // FootprintsCoverTheirAnchors, which looks at the content.
  return !text.empty();
}

// Walks the square as the text describes it; cells the text leaves out are not visited and stay
// uncovered. "11.011" sets bits 0 and 1 in row 0 and then 6 + 1 = 7 and 6 + 2 = 8 in row 1, which
// gives 1 + 2 + 128 + 256 = 387. The text must be one that IsFootprintText accepts. It runs both
// while compiling, for the checks, and when BuildCatalogue fills the table.
constexpr FootprintMask FootprintOf(std::string_view text) {
  // Bits are only added, never cleared, so the result is the union of the cells marked '1'. The
  // highest bit used is 6 x 5 + 5 = 35, which is why the mask does not fit a 32-bit type; bits 36
  // to 63 stay 0.
  FootprintMask mask = 0;
  // The place of the next character, beginning at the anchor. Unlike in IsFootprintText, column is
  // an index here, so for an accepted text it is at most 5 whenever a bit is set.
  int row = 0, column = 0;
  for (char c : text) {
    if (c == '.') {
      // One row down is six bits up in the mask, however many characters the finished row had. In
      // "1.01", the footprint of slot 363, the dot leads from the single cell at bit 0 to the
      // start of row 1 at bit 6, and the final '1' falls on bit 7.
      ++row;
      // Each row begins under the anchor and not under the end of the row above. If column kept
      // its value, the second row of "11.11" would land on bits 8 and 9 instead of 6 and 7.
      column = 0;
      // The dot takes up no cell. Going on to the increment at the end of the loop would move each
      // row after the first by one column to the right.
      continue;
    }
    // FootprintBit shifts a value of the 64-bit mask type, not an int, so the bits from 32 up
    // survive. They are reached in row 5 from column 2 on: the last row "011" of slot 222 sets
    // bits 31 and 32.
    if (c == '1') mask |= FootprintBit(row, column);
    // Steps on after a '0' as well, because leading zeros are what moves covered cells to the
    // right. In the second row "0111" of slot 223 the '0' uses up bit 6, and the first bit set is
    // 7.
    ++column;
  }
  // Zeros and rows left out at the end need no work, since the mask starts at 0: "11", "110" and
  // "11.000" all return 3.
  return mask;
}

// ---- The shape of the table -------------------------------------------------------

constexpr int FilledSlots() {
  // Adds up the slots that the rows claim, not the distinct ones: a slot claimed by two rows would
  // count twice. The sum is the number of filled slots only together with RowsAscendApart, which
  // rules out overlaps.
  int n = 0;
  // The + 1 is there because last is part of the run: {0, 2} adds 3 and {12, 12} adds 1. A row
  // with its ends swapped would add 0 or less and could balance a surplus elsewhere, another case
  // that RowsAscendApart excludes.
  for (const Row& r : kRows) n += r.last - r.first + 1;
  // A static_assert below compares this with kFilledDecorationSlots, so dropping a row, entering
  // one twice or shifting only one of its ends stops the build unless another change makes up for
  // it.
  return n;
}

// Holds the rows to slot order, with gaps allowed and overlaps not. Comparing a row with the end
// of the one before it is enough: since no row ends before it starts, the ends can only grow, and
// a row behind its predecessor is behind all earlier ones. BuildCatalogue depends on this twice,
// as its slot indices then lie in the table and no slot is written by two rows.
constexpr bool RowsAscendApart() {
  // The lowest slot at which the coming row may start. Beginning with 0 refuses a negative slot in
  // the first row, and with the growing limit in the later ones too.
  int next = 0;
  for (const Row& r : kRows) {
    // A start equal to next means that the rows touch; a higher one leaves a gap for disabled
    // slots. After {200, 200} next is 201, so {202, 202} passes and 201 stays free. The middle
    // test is needed because a row {5, 3} would set next back to 4 and let a later row overlap an
    // earlier one. The third keeps the end of the run inside the table, whose highest slot is 562.
    if (r.first < next || r.last < r.first || r.last >= kDecorationSlots) return false;
    // One past the inclusive end: after {0, 2} it is 3, just where the second row starts. With
    // r.last alone, a row could begin on the last slot of its predecessor and overwrite it.
    next = r.last + 1;
  }
  // Gaps are not judged here, nor is an unfilled end: the last row stops at 561 and leaves 562
  // free. That each gap is a listed slot follows from the counts and from
  // DisabledSlotsAscendOutsideRows.
  return true;
}

constexpr bool IsDisabled(int slot) {
  for (int16_t s : kDisabled) {
    if (s == slot) return true;
  }
  return false;
}

// Requires the list to name different slots, none of which a row fills. With the counts this
// divides the table completely: 514 filled slots without overlap and 49 others outside them make
// 563, so each slot is in exactly one of the two groups. That is why no check has to walk the gaps
// between rows.
constexpr bool DisabledSlotsAscendOutsideRows() {
  // One below the lowest slot, so the strict comparison lets the list begin with slot 0 and still
  // refuses a negative entry.
  int previous = -1;
  for (int16_t s : kDisabled) {
    // Equality is refused as well as descent; only because the entries differ do 49 entries stand
    // for 49 slots. The test also notices a number missing from the initializer: the array is then
    // filled up with a 0 at its end, and 0 is not above the entry before it. If 562 were left out,
    // the list would end 559, 0 and fail here.
    if (s <= previous || s >= kDecorationSlots) return false;
    previous = s;
    // Looks through all rows for each listed slot instead of walking both lists side by side. That
    // costs more steps but does not assume that the rows are sorted, so the answer does not depend
    // on RowsAscendApart.
    for (const Row& r : kRows) {
      // Both ends belong to the row. Slot 201 lies between {200, 200} and {202, 202} and is in
      // neither, so it passes; an entry 200 would match the first of them and give false.
      if (s >= r.first && s <= r.last) return false;
    }
  }
  return true;
}

// Collects the tests that a row can pass or fail by itself, without regard to its neighbours: the
// form of its three coded texts and the numbering of a run. It looks at form only, so a
// well-formed footprint that misses its anchor still passes here.
constexpr bool TextsWellFormed() {
  // Covers just the fields that the loader has to decode or count with. Model texts, names and
  // object numbers are copied as they are and not examined, so a misspelt model name compiles and
  // has to be caught by reading the row.
  for (const Row& r : kRows) {
    // The two weight texts are tested separately, as they fill different columns of
    // Decoration::weights and the length of one says nothing about the other. The result is a
    // plain false, so a failing static_assert names the kind of fault but not the row; the rows
    // changed last are the place to look.
    if (!IsWeightText(r.weights0) || !IsWeightText(r.weights1) || !IsFootprintText(r.footprint)) {
      return false;
    }
    // A run counts its model names up, so it needs a number to count.
    if (r.last > r.first && r.digits == 0) return false;
  }
  // A row of one slot may have 0 digits and then uses its model text unchanged. The rows of the
  // table have 1 or 2 digits, so at present each model name ends in a number.
  return true;
}

// Bit 0 can come only from the first character, so in effect each footprint text has to begin with
// '1'. Testing the decoded mask and not the character ties the rule to the value that is loaded. A
// shape whose upper left cell is free, such as "01.11", cannot be entered as it stands.
constexpr bool FootprintsCoverTheirAnchors() {
  for (const Row& r : kRows) {
    // FootprintBit(0, 0) is 1. "11.01" decodes to 1 + 2 + 128 = 131, and 131 & 1 is 1, so it
    // passes; "01.11" decodes to 2 + 64 + 128 = 194, and 194 & 1 is 0, so it fails. The
    // parentheses around the AND are needed, since == binds tighter than &.
    if ((FootprintOf(r.footprint) & FootprintBit(0, 0)) == 0) return false;
  }
  // It follows that the mask of a filled slot is never 0. A mask of 0 remains what a disabled
  // entry has by default.
  return true;
}

// The bounds in the checks above use the constant and would follow any new value of it; this
// literal does not. A change to the size of the table therefore has to be confirmed here, next to
// the data it must match.
static_assert(kDecorationSlots == 563);
// Only the message holds the literal; the number compared comes from catalogue.h. Giving slot 201
// a row, for instance, makes the sum 515, and this line then fails until kFilledDecorationSlots is
// raised.
static_assert(FilledSlots() == kFilledDecorationSlots, "514 slots are filled");
// The size is derived as kDecorationSlots - kFilledDecorationSlots, so this compares those two
// constants with a literal and not the length of the initializer, whose shortfall shows up in the
// ascending test.
static_assert(kDisabled.size() == 49, "49 slots stay disabled");
// The order of a DecSet comes from the slot numbers and not from where a row stands in the source.
// This check keeps the two the same, so the rows read in the order in which DecSet meets them. A
// new model must therefore take a free slot; renumbering existing ones would change the order of
// the sets.
static_assert(RowsAscendApart(), "rows in slot order, without overlaps");
// Slot 562 is the exception to the wording, as it lies behind the last row. A slot that was given
// a row but left in kDisabled fails here, even if another row was dropped and the counts still
// agree.
static_assert(DisabledSlotsAscendOutsideRows(), "disabled slots lie between the rows");
// This is the condition under which the loader may index the weight texts, cast to int8_t and call
// FootprintOf. A footprint with eleven rows, for example, would start its last row at bit 60 and
// run past the 64 bits of the mask after four cells.
static_assert(TextsWellFormed(), "weights of 19 characters, footprints of at most 6 x 6");
// Depends on the line above, since a mask says something about cells only if its text was well
// formed. The smallest footprint that passes covers one cell, "1" with mask 1, as the tree rows
// have.
static_assert(FootprintsCoverTheirAnchors(), "every footprint covers its anchor cell");

}  // namespace mw::decoration_rows
