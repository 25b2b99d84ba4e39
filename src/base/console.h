// The console of the tool: every message of the run goes to Console() (standard
// output) and the compression messages to ErrorConsole() (standard error).
// Tests point both at string streams to read what a run printed. The error
// type comes with it, since nearly every user of the console also stops.
#pragma once

#include <iosfwd>

#include "base/error.h"

namespace mw {

std::ostream& Console();
std::ostream& ErrorConsole();

// Redirects the console streams; nullptr restores the standard streams.
void SetConsole(std::ostream* out, std::ostream* err = nullptr);

}  // namespace mw
