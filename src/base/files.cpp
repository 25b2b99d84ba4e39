// Checked file access and in-memory gzip on the platform's low-level file
// handles, libdeflate (compression, and inflating whole streams of a known
// size) and zlib's stream interface (every other stream, and its messages).
// Every failed call ends the run with the checked-operation message of its
// kind and status -1.
#include "base/files.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "base/console.h"
#include "base/pages.h"
#include "base/staged_file.h"

namespace mw {

int ReadOnlyOpenFlags() { return O_RDONLY; }
int CreateOpenFlags() { return O_RDWR | O_CREAT | O_TRUNC; }

namespace {

// The checked-operation message, then the system's reason on a line of its
// own ("  No such file or directory").
[[noreturn]] void OpenFailed(const std::string& name, int flags, const std::string& reason) {
  StopRun(-1, Format("\nError:_open failed.\n  Filename:\"%s\"\n  Mode=%i\n  %s", name.c_str(),
                     flags, reason.c_str()));
}

// What a file that is not regular is, for the message that refuses it; a
// folder has the system's own text.
std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  const char* kind = S_ISFIFO(mode)   ? " (a FIFO)"
                     : S_ISCHR(mode)  ? " (a character device)"
                     : S_ISBLK(mode)  ? " (a block device)"
                     : S_ISSOCK(mode) ? " (a socket)"
                                      : "";
  return std::string("Not a regular file") + kind;
}

// Opens a file for reading only if it is a regular file: its kind is looked
// at before it is opened (opening a device can act on it), and again once it
// is open, without waiting (a FIFO put in its place meanwhile opens at once
// and is refused). Gives the handle, or -1 with the reason.
int OpenRegular(const std::string& name, int& error, std::string& reason) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    error = errno;
    reason = std::strerror(error);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    reason = NotRegular(st.st_mode);
    return -1;
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    reason = std::strerror(error);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = EINVAL;
    reason = NotRegular(st.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

// Closes a low-level handle when the scope ends, stop or not.
struct Handle {
  int fd;
  ~Handle() {
    if (fd >= 0) ::close(fd);
  }
};

long CheckedSeek(int fd, long offset, int origin) {
  off_t at = ::lseek(fd, offset, origin);
  if (at < 0) {
    StopRun(-1, Format("\nError:_lseek failed.\n  File handle=%i\n  Offset=%li\n  From=%i", fd,
                       offset, origin));
  }
  return static_cast<long>(at);
}

void CheckedRead(int fd, uint8_t* to, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::read(fd, to + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      StopRun(-1, Format("\nError: _read failed.\n  File handle=%i\n  Where to=%p\n  Length=%i", fd,
                         static_cast<void*>(to), static_cast<int>(length)));
    }
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void GzipError(const char* text) {
  StopRunOnErrorStream(1, Format("GZIP Error: %s\n", text));
}

// Refuses a map that would grow beyond its cap or its campaign's budget.
void CheckMapSize(size_t size, size_t budget) {
  if (size > kMaxMapBytes) GzipError("map larger than 256 MB");
  if (size > budget) GzipError("maps larger than 512 MB in all");
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& name, size_t maxBytes) {
  const int flags = ReadOnlyOpenFlags();
  int error = 0;
  std::string reason;
  Handle h{OpenRegular(name, error, reason)};
  if (h.fd < 0) OpenFailed(name, flags, reason);
  long length = CheckedSeek(h.fd, 0, SEEK_END);
  CheckedSeek(h.fd, 0, SEEK_SET);
  if (static_cast<unsigned long>(length) > maxBytes) {
    StopRun(1, Format("\n*** Error *** File \"%s\" is larger than %zu MB", name.c_str(),
                      maxBytes >> 20));
  }
  if (length > INT_MAX) {
    StopRun(-1, Format("\nError: _malloc failed.\n Requested Length=%ld", length));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  CheckedRead(h.fd, bytes.data(), bytes.size());
  return bytes;
}

std::optional<ReadFailure> ReadRegularFile(const std::string& name, size_t maxBytes,
                                           std::string& text) {
  text.clear();
  int error = 0;
  std::string reason;
  Handle h{OpenRegular(name, error, reason)};
  if (h.fd < 0) return ReadFailure{error, reason};
  const ReadFailure tooLarge{EFBIG, Format("Larger than %zu MB", maxBytes >> 20)};
  struct stat st {};
  if (::fstat(h.fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge;
  // The size is a hint only (files under /proc tell 0): read to the end.
  text.resize(std::min<size_t>(static_cast<size_t>(std::max<off_t>(st.st_size, 0)), maxBytes) + 1);
  size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      if (text.size() > maxBytes) return tooLarge;
      text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 1 << 16)));
    }
    const ssize_t n = ::read(h.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      text.clear();
      return ReadFailure{e, std::strerror(e)};
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) return tooLarge;
  text.resize(done);
  return std::nullopt;
}

namespace {

// The most bytes one byte of a deflate stream inflates to (a run of one
// byte value, coded as repeated longest matches), rounded up.
constexpr size_t kMaxDeflateRatio = 1032;

bool IsGzipMember(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

// The common case, fast: a stream of one gzip member whose trailer (the
// inflated size modulo 2^32, in its last four bytes) tells the size, inflated
// in one call straight into a buffer of that size. Anything else (further
// members, a size beyond the caps or beyond what the stream can inflate to,
// a trailer that does not tell the truth, a damaged stream) gives nothing,
// and the streaming inflater deals with it and says what is wrong in its own
// words.
std::optional<std::vector<uint8_t>> InflateWhole(std::span<const uint8_t> stream, size_t budget,
                                                 size_t& ignored) {
  if (stream.size() < 18) return std::nullopt;
  const size_t end = stream.size();
  const size_t hinted =
      static_cast<size_t>(stream[end - 4]) | (static_cast<size_t>(stream[end - 3]) << 8) |
      (static_cast<size_t>(stream[end - 2]) << 16) | (static_cast<size_t>(stream[end - 1]) << 24);
  if (hinted > kMaxMapBytes || hinted > budget || hinted / kMaxDeflateRatio > stream.size()) {
    return std::nullopt;
  }
  struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() {
      if (d != nullptr) libdeflate_free_decompressor(d);
    }
  } decompressor;
  if (decompressor.d == nullptr) return std::nullopt;
  // The map fills its buffer end to end: its pages are taken at once.
  std::vector<uint8_t> out;
  ReservePrefaulted(out, hinted);
  out.resize(hinted);
  size_t used = 0;
  size_t got = 0;
  if (libdeflate_gzip_decompress_ex(decompressor.d, stream.data(), stream.size(), out.data(),
                                    out.size(), &used, &got) != LIBDEFLATE_SUCCESS) {
    return std::nullopt;
  }
  if (IsGzipMember(stream.subspan(used))) return std::nullopt;
  ignored = stream.size() - used;
  out.resize(got);
  return out;
}

}  // namespace

std::vector<uint8_t> GunzipBytes(std::span<const uint8_t> stream, size_t budget, size_t* ignored) {
  size_t none = 0;
  size_t& after = ignored != nullptr ? *ignored : none;
  after = 0;
  // Bytes that do not start like a gzip stream are taken as they are, as
  // zlib's gzip file reader takes them.
  if (!IsGzipMember(stream)) {
    CheckMapSize(stream.size(), budget);
    return std::vector<uint8_t>(stream.begin(), stream.end());
  }
  if (std::optional<std::vector<uint8_t>> whole = InflateWhole(stream, budget, after)) {
    return std::move(*whole);
  }
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) GzipError("cannot initialise the decompressor");
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&z};

  std::vector<uint8_t> out;
  // The gzip trailer ends with the inflated size (modulo 2^32): room for it
  // up front saves the copies of a growing buffer. It is a hint from the
  // file, so it is held to the caps and to what the stream can inflate to
  // at all (deflate expands at most about 1032 to 1); a trailer that says
  // less than the stream holds only makes the buffer grow, and one that
  // says anything else than the last member's true size is refused by the
  // inflater's length check.
  if (stream.size() >= 18) {
    const size_t end = stream.size();
    const size_t hinted =
        static_cast<size_t>(stream[end - 4]) | (static_cast<size_t>(stream[end - 3]) << 8) |
        (static_cast<size_t>(stream[end - 2]) << 16) | (static_cast<size_t>(stream[end - 1]) << 24);
    const size_t possible =
        stream.size() <= SIZE_MAX / kMaxDeflateRatio ? stream.size() * kMaxDeflateRatio : SIZE_MAX;
    out.reserve(std::min({hinted, possible, kMaxMapBytes, budget}));
  }
  uint8_t piece[16384];
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  for (;;) {
    z.next_out = piece;
    z.avail_out = sizeof piece;
    int ret = inflate(&z, Z_NO_FLUSH);
    size_t got = sizeof piece - z.avail_out;
    CheckMapSize(out.size() + got, budget);
    out.insert(out.end(), piece, piece + got);
    if (ret == Z_STREAM_END) {
      // Further gzip members are part of the same map; bytes that are not a
      // gzip member are ignored, as the game's own reader does.
      if (z.avail_in >= 2 && z.next_in[0] == 0x1f && z.next_in[1] == 0x8b) {
        inflateReset(&z);
        continue;
      }
      after = z.avail_in;
      return out;
    }
    if (ret == Z_OK) continue;
    if (ret == Z_BUF_ERROR && z.avail_in == 0) GzipError("unexpected end of file");
    if (ret == Z_MEM_ERROR) GzipError("out of memory");
    GzipError(z.msg ? z.msg : zError(ret));
  }
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  return libdeflate_crc32(0, bytes.data(), bytes.size());
}

std::vector<uint8_t> GzipBytes(std::span<const uint8_t> bytes, int level) {
  // One compressor per call: calls may run in parallel, one per map.
  struct Compressor {
    libdeflate_compressor* c;
    ~Compressor() {
      if (c != nullptr) libdeflate_free_compressor(c);
    }
  } compressor{libdeflate_alloc_compressor(level)};
  if (compressor.c == nullptr) GzipError("cannot initialise the compressor");
  // The bound is about the size of the map, the stream a fifteenth of it:
  // the room is left uninitialised, so that only the pages the stream fills
  // are ever touched, and the stream is then copied out at its own size.
  const size_t bound = libdeflate_gzip_compress_bound(compressor.c, bytes.size());
  const std::unique_ptr<uint8_t[]> room(new uint8_t[bound]);
  const size_t produced =
      libdeflate_gzip_compress(compressor.c, bytes.data(), bytes.size(), room.get(), bound);
  if (produced == 0) GzipError("failed gzclose");
  return std::vector<uint8_t>(room.get(), room.get() + produced);
}

void WriteFileReplacing(const std::string& name, std::span<const uint8_t> bytes) {
  StagedFile file(name);
  file.Write(bytes);
  file.Commit();
}

}  // namespace mw
