// Checked file access and in-memory gzip.
//
// Campaign files are read whole; a file that cannot be opened or read stops
// the run with the checked-operation message and status -1. Each map is a gzip
// stream (RFC 1952) that is inflated and deflated in memory with zlib, so no
// temporary file is ever written next to the user's maps.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace mw {

// Open flags shown by the open message, as this platform numbers them.
int ReadOnlyOpenFlags();
int CreateOpenFlags();

// Reads the whole file. Stops with "\nError:_open failed.\n  Filename:\"%s\"\n
// Mode=%i" and a line with the system's reason ("\n  No such file or
// directory", "\n  Is a directory") (status -1) when it cannot be opened, and
// with the read message when it cannot be read whole.
std::vector<uint8_t> ReadWholeFile(const std::string& name);

// Inflates one gzip stream (further members included); bytes that do not
// start with the gzip magic are returned as they are. A damaged or cut stream
// stops the run with "GZIP Error: <zlib's text>\n" on standard error, status
// 1, as does a map that inflates beyond 256 MB.
std::vector<uint8_t> GunzipBytes(std::span<const uint8_t> stream);

// Deflates bytes into one gzip stream at level 9.
std::vector<uint8_t> GzipBytes(std::span<const uint8_t> bytes);

// Writes `bytes` as the file `name`, all or nothing: into a new file of an
// unpredictable name in the same folder, which replaces `name` only once it is
// complete. After any failure `name` is as it was and the new file is gone.
// Stops with the create message when the new file cannot be made, with the
// write message when it cannot be written whole.
void WriteFileReplacing(const std::string& name, std::span<const uint8_t> bytes);

// A text output stream that writes nowhere (outputs that were not asked for).
std::unique_ptr<std::ostream> MakeNullStream();

// Opens a text output file for writing. Stops like the open of ReadWholeFile
// (with the create flags) when it cannot be created.
std::unique_ptr<std::ostream> OpenTextOutput(const std::string& name);

}  // namespace mw
