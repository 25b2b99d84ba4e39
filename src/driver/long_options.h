// The tool's own long options: every argument that begins with "--". The
// option letters of the command line never take that form, so the long
// options are taken out of the arguments before the letters are read, and
// the rest of the command line is read as it always was.
//
//   --help      the usage text and a list of the long options
//   --version   the tool's name, version and source revision
//   --verify    check that every map of the campaign lays out again byte for
//               byte as it was read; with a second campaign, compare the two
//               campaigns map by map; writes no file
//   --preview   one PNG picture per map and level next to the campaign
//   --preview-scale=N  N pixels per cell in the pictures (default: about
//               1,000 pixels across)
//   --seed=N    seed the random generator with N instead of the clock
//   --quiet     no banner, advertisement, stage lines or exit prompt; warnings
//               and errors go to standard error
//   --no-prompt the exit prompt never waits for a key (also when the
//               environment variable MAPWRIGHT_NO_PROMPT is set)
//   --json      the whole campaign as JSON next to it (h4campaign.json)
//   --stdout    the text output asked for (-d or --json) to standard output,
//               and nothing else there
//
// An unknown long option, or a --seed or --preview-scale without a number it
// can hold, stops the run with status 1 before any file is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mw {

struct LongOptions {
  bool help = false;
  bool version = false;
  bool verify = false;
  bool preview = false;
  bool quiet = false;
  bool noPrompt = false;
  bool json = false;
  bool toStdout = false;
  std::optional<uint32_t> seed;
  std::optional<int> previewScale;  // pixels per cell, 1 to kLargestPreviewScale (preview.h)
};

// Splits the arguments: long options into the result, everything else, in
// its order, into `rest`.
LongOptions ReadLongOptions(std::span<const std::string> arguments, std::vector<std::string>& rest);

// The lines that --help prints after the usage text, each begun by a newline.
const char* LongOptionsHelp();

// "mapwright VERSION", with the source revision when the tool was built from a
// checkout: "mapwright 1.0.0 (git 1a2b3c4)".
std::string VersionText();

}  // namespace mw
