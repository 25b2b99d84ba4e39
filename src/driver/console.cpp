/*
 * Redirectable output streams, stops raised as exceptions, and text formatting that measures first
 * and writes second.
 */
#include "driver/console.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace mw {
namespace {
// Borrowed, not owned: a redirected stream must outlive its use here.
std::ostream* g_out = nullptr;
std::ostream* g_err = nullptr;
}  // namespace

std::ostream& Console() { return g_out ? *g_out : std::cout; }
std::ostream& ErrorConsole() { return g_err ? *g_err : std::cerr; }

void SetConsole(std::ostream* out, std::ostream* err) {
  g_out = out;
  g_err = err;
}

void StopRun(int status, std::string message) { throw Stop{status, std::move(message), false}; }

void StopRunOnErrorStream(int status, std::string message) {
  throw Stop{status, std::move(message), true};
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The measuring pass consumes its list, so it gets a copy.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // For "ab", n is 2 and the size passed 3, leaving room for the terminator.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

}  // namespace mw
