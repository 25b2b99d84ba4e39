// The custom-function section of the include file. The entries come from the
// compiler's custom-function table in table order; this module only writes
// them, so that the section's text lives next to the other include-file
// sections and not inside the compiler.
#include "source/include_tail.h"

#include <optional>

namespace mw {

void WriteCustomFunctionSection(TextOut& include, std::span<const CustomFunctionEntry> entries) {
  include << "\n/********** Custom Functions (in triggerable events) **********/\n";
  std::optional<int> previousMap;
  for (const CustomFunctionEntry& entry : entries) {
    if (previousMap != entry.mapNumber) {
      include << "\n#define MAP_NUMBER " << entry.mapNumber;
      previousMap = entry.mapNumber;
    }
    include << '\n' << entry.name << '(';
    const char* separator = "";
    for (const std::string& parameter : entry.parameterNames) {
      include << separator << parameter;
      separator = ",";
    }
    include << ");";
  }
  include << '\n';
}

void WriteCustomFunctionSection(TextOut& include) { WriteCustomFunctionSection(include, {}); }

}  // namespace mw
