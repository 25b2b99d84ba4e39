// Checked file access and in-memory gzip.
//
// Campaign files are read whole; a file that cannot be opened or read stops
// the run with the checked-operation message and status -1. Each map is a gzip
// stream (RFC 1952) that is inflated and deflated in memory with zlib, so no
// temporary file is ever written next to the user's maps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mw {

// Open flags shown by the open message, as this platform numbers them.
int ReadOnlyOpenFlags();
int CreateOpenFlags();

// The most a single map may inflate to, and all maps of one campaign together.
// No map comes near the first: the largest map the game can hold is a few
// megabytes, and the tool writes a single map into at most 10,000,000 bytes.
// The caps keep a small file that inflates without end, or a campaign of many
// such maps, from taking the machine's memory.
inline constexpr size_t kMaxMapBytes = size_t{256} << 20;
inline constexpr size_t kMaxCampaignBytes = size_t{512} << 20;

// The most a script source file or an include file may hold: a source that
// the tool writes for the largest map is a few megabytes.
inline constexpr size_t kMaxSourceFileBytes = size_t{64} << 20;

// Reads the whole file. Files that are not regular (folders, FIFOs, devices,
// sockets) are refused before they are opened for reading: a FIFO would wait
// for a writer for ever, a device like /dev/zero never ends. Stops with "\nError:_open failed.\n
// Filename:\"%s\"\n Mode=%i" and a line with the system's reason ("\n  No such file or directory",
// "\n  Is a directory", "\n  Not a regular file (a FIFO)") (status -1) when it cannot be opened,
// and with the read message when it cannot be read whole. A file larger than `maxBytes` is refused
// before it is read, with "\n*** Error *** File \"%s\" is larger than %zu MB" (status 1).
std::vector<uint8_t> ReadWholeFile(const std::string& name, size_t maxBytes = kMaxCampaignBytes);

// Why a file could not be read: the system's error number where there is
// one (ENOENT for a name that does not exist) and a text for the user
// ("No such file or directory", "Not a regular file (a FIFO)", "Larger than
// 64 MB", the reason a read failed).
struct ReadFailure {
  int error;
  std::string reason;
};

// Reads a regular file whole into `text`, for callers that report failures
// in their own words (the script compiler): refuses what is not a regular
// file before opening it, and a file above `maxBytes` (also one that grows
// past it while read, as files under /proc do). Never stops and never throws
// for a failure of the file.
std::optional<ReadFailure> ReadRegularFile(const std::string& name, size_t maxBytes,
                                           std::string& text);

// Inflates one gzip stream (further members included); bytes that do not
// start with the gzip magic are returned as they are. A damaged or cut stream
// stops the run with "GZIP Error: <zlib's text>\n" on standard error, status
// 1, as does a map beyond kMaxMapBytes ("map larger than 256 MB") or beyond
// `budget`, what is left of its campaign's kMaxCampaignBytes ("maps larger
// than 512 MB in all"); stored maps alike. The budget is checked while
// inflating, so no more than it is ever held. Bytes after the last member
// that do not start another one are ignored; their count goes to `ignored`
// when given.
std::vector<uint8_t> GunzipBytes(std::span<const uint8_t> stream, size_t budget = kMaxCampaignBytes,
                                 size_t* ignored = nullptr);

// The CRC-32 of `bytes` (gzip's checksum), to tell whether bytes read again
// are the bytes read before.
uint32_t Crc32(std::span<const uint8_t> bytes);

// The compression level of written maps. Measured on a full-size map with
// varied terrain, 20,000 objects and 5,000 scripted events: this level takes
// 0.39 of the time of zlib's level 9 and gives a stream 0.3% smaller; the
// next level is 7% smaller but takes 1.3 times zlib's time.
inline constexpr int kGzipLevel = 9;
// A map the decorator covered holds tens of thousands of near-identical
// records, which the searches of the higher levels spend most of their time
// on: measured on a fully decorated full-size map (42,225 decorations), this
// level writes it in 0.34 of the time of kGzipLevel with a stream 3.6% larger.
inline constexpr int kDecoratedGzipLevel = 7;

// Deflates bytes into one gzip stream (RFC 1952, which every inflater
// reads). Safe to call from several threads at once.
std::vector<uint8_t> GzipBytes(std::span<const uint8_t> bytes, int level = kGzipLevel);

// Writes `bytes` as the file `name`, all or nothing, through a StagedFile
// (staged_file.h): `name` is replaced only once the new file is complete;
// after any failure `name` is as it was and nothing else is left. Stops with
// the create message when the new file cannot be made, with the write message
// when it cannot be written whole.
void WriteFileReplacing(const std::string& name, std::span<const uint8_t> bytes);

}  // namespace mw
