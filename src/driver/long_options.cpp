// Reading the long options. Each is a row of kLongOptions; --seed is the one
// that takes a value, after an equals sign, in decimal.
#include "driver/long_options.h"

#include <charconv>
#include <string_view>

#include "base/error.h"

#ifndef MAPWRIGHT_VERSION
#define MAPWRIGHT_VERSION "unknown"
#endif
#ifndef MAPWRIGHT_REVISION
#define MAPWRIGHT_REVISION ""
#endif

namespace mw {
namespace {

struct LongOptionRow {
  const char* name;
  bool LongOptions::*flag;
};

constexpr LongOptionRow kLongOptions[] = {
    {"--help", &LongOptions::help},
    {"--version", &LongOptions::version},
    {"--verify", &LongOptions::verify},
    {"--preview", &LongOptions::preview},
};

constexpr std::string_view kSeedPrefix = "--seed=";

uint32_t ReadSeed(std::string_view argument) {
  std::string_view digits = argument.substr(kSeedPrefix.size());
  uint32_t seed = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    StopRun(1, Format("\n*** Error *** Seed must be a number from 0 to 4294967295 in argument "
                      "\"%.*s\"",
                      static_cast<int>(argument.size()), argument.data()));
  }
  return seed;
}

}  // namespace

LongOptions ReadLongOptions(std::span<const std::string> arguments,
                            std::vector<std::string>& rest) {
  LongOptions options;
  rest.clear();
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--")) {
      rest.push_back(argument);
      continue;
    }
    if (argument.starts_with(kSeedPrefix)) {
      options.seed = ReadSeed(argument);
      continue;
    }
    bool known = false;
    for (const LongOptionRow& row : kLongOptions) {
      if (argument == row.name) {
        options.*row.flag = true;
        known = true;
      }
    }
    if (!known) {
      StopRun(1, Format("\n*** Error *** Unknown option \"%s\" (--help lists the options)",
                        argument.c_str()));
    }
  }
  return options;
}

const char* LongOptionsHelp() {
  return "\n"
         "\n  Long options:"
         "\n  --help            this text"
         "\n  --version         the program's version"
         "\n  --verify          check that every map is written back byte for byte as read;"
         "\n                    writes no file, exit status 1 when a map differs"
         "\n  --preview         write a picture of every map and level next to the"
         "\n                    campaign (h4campaign.m0.l0.png, ...)"
         "\n  --seed=N          seed the random generator (map marker, decorator) with N,"
         "\n                    so that two runs give the same files";
}

std::string VersionText() {
  std::string text = "mapwright " MAPWRIGHT_VERSION;
  const std::string_view revision = MAPWRIGHT_REVISION;
  if (!revision.empty()) text += " (git " + std::string(revision) + ")";
  return text;
}

}  // namespace mw
