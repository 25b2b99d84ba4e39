// Steps shared by the script builders (builders.cpp, std_call.cpp).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/byte_io.h"
#include "script/script_node.h"

namespace mw {

// "\n *** Error *** Command is unknown : <name>" on the console; the run goes on.
void PrintUnknownBuild(std::string_view name);

// Resets the node to a fresh one (a BuildStdCall caller takes the argument
// chain from `next` first) and gives it its name, no next node, the flag and the code of the name.
// A name the command table lacks stops the run (status 1); a code not in
// `accepted` is reported and gives false, leaving the node without fields.
bool BeginBuild(ScriptNode& node, std::string_view name, bool childrenInList,
                std::initializer_list<int32_t> accepted);

}  // namespace mw
