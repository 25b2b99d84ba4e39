// The last section of the include file: the custom functions and the
// triggerable and placed functions of the compiled source, each declared on
// one line under the MAP_NUMBER of its map. A later compilation of source
// that includes the file reads every such line as a declaration, so scripts
// may call these functions before their bodies appear.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/text_out.h"

namespace mw {

// One function of the compiler's custom-function table as the include file
// declares it.
struct CustomFunctionEntry {
  int mapNumber = 0;
  std::string name;
  // In the order they are written: the head of the compiler's parameter
  // list (the most recently added parameter) first.
  std::vector<std::string> parameterNames;
};

// "\n/********** Custom Functions (in triggerable events) **********/\n", then
// for each entry "\n#define MAP_NUMBER %i" whenever its map differs from the
// previous entry's (always for the first) and "\nname(p1,p2,...);", then
// "\n".
void WriteCustomFunctionSection(TextOut& include, std::span<const CustomFunctionEntry> entries);
// The section of a run that compiled no custom function: heading and "\n".
void WriteCustomFunctionSection(TextOut& include);

}  // namespace mw
