// The stops of the run and the formatting of their messages.
//
// A fault is met deep inside a stage, but what the user sees (the message,
// the stream it goes to and the exit status) is decided in one place: the
// stage throws a Stop and the run's top level prints it, runs the exit prompt
// and returns the status. That keeps every stop testable in process.
#pragma once

#include <string>

namespace mw {

// A stop of the run: the message to print, the stream it belongs on and the
// process exit status. Thrown where the fault is met; main() alone prints it,
// runs the exit prompt and returns the status, so every stop is testable.
struct Stop {
  int status;
  std::string message;
  bool toErrorStream = false;
  // Where the fault lies, for a message that does not say it (the map, the
  // object, the range a rejected number must lie in): printed on a line of
  // its own after the message. Filled in by the callers that know the place.
  std::string place;
};

[[noreturn]] void StopRun(int status, std::string message);
// A stop whose message names no place, with the place that the caller knows.
[[noreturn]] void StopRunAt(int status, std::string message, std::string place);
[[noreturn]] void StopRunOnErrorStream(int status, std::string message);

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mw
