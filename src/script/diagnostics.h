// The reports of internal faults, with their fixed texts and exit statuses.
// All of them go to the console (standard output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/byte_io.h"

namespace mw {

// "\n *** Error *** Not enough memory." or, with a command name,
// "\n *** Error *** Not enough memory for new script. Command : <name>"
// and ", at position %xh" when the position is not 0; status -1.
[[noreturn]] void FatalNoMemory(const LString* commandName = nullptr, int32_t position = 0);
// "\n *** Error *** Null Pointer.", status -1.
[[noreturn]] void FatalNullPointer();
// "\n *** Error *** <text>", status -1.
[[noreturn]] void FatalError(const char* text);
// Nothing when `p` is set; else "\n***Error*** Null pointer.", status 1.
void RequireNotNull(const void* p);

// Prints "\n Dump:\n", up to 30 bytes from `at` as "%02x ", "\n ", then the same
// bytes as "%c "; stops early where the buffer ends.
void DumpBytes(std::span<const uint8_t> buffer, size_t at);

}  // namespace mw
