// The console of the tool: every message of the run goes to Console() (standard
// output) and the compression messages to ErrorConsole() (standard error).
// Tests point both at string streams to read what a run printed.
#pragma once

#include <iosfwd>
#include <string>

namespace mw {

std::ostream& Console();
std::ostream& ErrorConsole();

// Redirects the console streams; nullptr restores the standard streams.
void SetConsole(std::ostream* out, std::ostream* err = nullptr);

// A stop of the run: the message to print, the stream it belongs on and the
// process exit status. Thrown where the fault is met; main() alone prints it,
// runs the exit prompt and returns the status, so every stop is testable.
struct Stop {
  int status;
  std::string message;
  bool toErrorStream = false;
};

[[noreturn]] void StopRun(int status, std::string message);
[[noreturn]] void StopRunOnErrorStream(int status, std::string message);

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mw
