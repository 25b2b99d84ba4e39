// Reports of internal faults.
//
// The fatal routines do not print: they stop the run with a Stop that carries
// their fixed text and exit status, and main() prints it and ends the process,
// so that every stop can be checked by a test. DumpBytes only prints, on the
// console, to show the bytes where a reader or writer lost its way.
#include "script/diagnostics.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "base/console.h"

namespace mw {

void FatalNoMemory(const LString* commandName, int32_t position) {
  // The name goes out as its bytes, unchanged, like every console form of an LString.
  std::string message =
      commandName == nullptr
          ? std::string("\n *** Error *** Not enough memory.")
          : "\n *** Error *** Not enough memory for new script. Command : " + *commandName;
  if (position != 0) message += Format(", at position %xh", static_cast<unsigned>(position));
  StopRun(-1, std::move(message));
}

void FatalNullPointer() { StopRun(-1, "\n *** Error *** Null Pointer."); }

void FatalError(const char* text) { StopRun(-1, Format("\n *** Error *** %s", text ? text : "")); }

void RequireNotNull(const void* p) {
  if (p == nullptr) StopRun(1, "\n***Error*** Null pointer.");
}

void DumpBytes(std::span<const uint8_t> buffer, size_t at) {
  constexpr size_t kDumpLength = 30;
  const size_t begin = std::min(at, buffer.size());
  const size_t end = std::min(buffer.size(), begin + kDumpLength);
  std::ostream& out = Console();
  out << "\n Dump:\n";
  for (size_t i = begin; i < end; ++i) out << Format("%02x ", buffer[i]);
  out << "\n ";
  // The bytes themselves, whatever they are (a NUL, a line feed ...).
  for (size_t i = begin; i < end; ++i) out << static_cast<char>(buffer[i]) << ' ';
}

}  // namespace mw
