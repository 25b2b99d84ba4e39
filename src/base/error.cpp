// Stops are thrown, never printed here; Format sizes its result first so no
// message is ever cut.
#include "base/error.h"

#include <cstdarg>
#include <cstdio>

namespace mw {

void StopRun(int status, std::string message) { throw Stop{status, std::move(message), false, {}}; }

void StopRunAt(int status, std::string message, std::string place) {
  throw Stop{status, std::move(message), false, std::move(place)};
}

void StopRunOnErrorStream(int status, std::string message) {
  throw Stop{status, std::move(message), true, {}};
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

}  // namespace mw
