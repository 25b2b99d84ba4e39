// The console streams, redirectable for tests.
#include "base/console.h"

#include <iostream>

namespace mw {
namespace {
std::ostream* g_out = nullptr;
std::ostream* g_err = nullptr;
}  // namespace

std::ostream& Console() { return g_out ? *g_out : std::cout; }
std::ostream& ErrorConsole() { return g_err ? *g_err : std::cerr; }

void SetConsole(std::ostream* out, std::ostream* err) {
  g_out = out;
  g_err = err;
}

}  // namespace mw
