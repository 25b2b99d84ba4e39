// Checked file access and in-memory gzip on the platform's low-level file
// handles and zlib's stream interface. Every failed call ends the run with
// the checked-operation message of its kind and status -1.
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <ostream>
#include <streambuf>

#include "base/console.h"

namespace mw {

int ReadOnlyOpenFlags() { return O_RDONLY; }
int CreateOpenFlags() { return O_RDWR | O_CREAT | O_TRUNC; }

namespace {

// The checked-operation message, then the system's reason on a line of its
// own ("  No such file or directory").
[[noreturn]] void OpenFailed(const std::string& name, int flags, int error) {
  StopRun(-1, Format("\nError:_open failed.\n  Filename:\"%s\"\n  Mode=%i\n  %s", name.c_str(),
                     flags, std::strerror(error)));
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

// No map comes near this: the largest map the game can hold is a few
// megabytes, and the tool writes a single map into at most 10,000,000 bytes.
// The cap keeps a small file that inflates without end from taking the
// machine's memory.
constexpr size_t kMaxMapBytes = size_t{256} << 20;

[[noreturn]] void GzipError(const char* text) {
  StopRunOnErrorStream(1, Format("GZIP Error: %s\n", text));
}

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  NullBuffer buffer_;
};

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& name) {
  const int flags = ReadOnlyOpenFlags();
  Handle h{::open(name.c_str(), flags)};
  if (h.fd < 0) OpenFailed(name, flags, errno);
  struct stat st {};
  if (::fstat(h.fd, &st) == 0 && S_ISDIR(st.st_mode)) OpenFailed(name, flags, EISDIR);
  long length = CheckedSeek(h.fd, 0, SEEK_END);
  CheckedSeek(h.fd, 0, SEEK_SET);
  if (length > INT_MAX) {
    StopRun(-1, Format("\nError: _malloc failed.\n Requested Length=%ld", length));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  CheckedRead(h.fd, bytes.data(), bytes.size());
  return bytes;
}

std::vector<uint8_t> GunzipBytes(std::span<const uint8_t> stream) {
  // Bytes that do not start like a gzip stream are taken as they are, as
  // zlib's gzip file reader takes them.
  if (stream.size() < 2 || stream[0] != 0x1f || stream[1] != 0x8b) {
    return std::vector<uint8_t>(stream.begin(), stream.end());
  }
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) GzipError("cannot initialise the decompressor");
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&z};

  std::vector<uint8_t> out;
  uint8_t piece[16384];
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  for (;;) {
    z.next_out = piece;
    z.avail_out = sizeof piece;
    int ret = inflate(&z, Z_NO_FLUSH);
    size_t got = sizeof piece - z.avail_out;
    if (out.size() + got > kMaxMapBytes) GzipError("map larger than 256 MB");
    out.insert(out.end(), piece, piece + got);
    if (ret == Z_STREAM_END) {
      // Further gzip members are part of the same map; bytes that are not a
      // gzip member are ignored, as the game's own reader does.
      if (z.avail_in >= 2 && z.next_in[0] == 0x1f && z.next_in[1] == 0x8b) {
        inflateReset(&z);
        continue;
      }
      return out;
    }
    if (ret == Z_OK) continue;
    if (ret == Z_BUF_ERROR && z.avail_in == 0) GzipError("unexpected end of file");
    if (ret == Z_MEM_ERROR) GzipError("out of memory");
    GzipError(z.msg ? z.msg : zError(ret));
  }
}

std::vector<uint8_t> GzipBytes(std::span<const uint8_t> bytes) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    GzipError("cannot initialise the compressor");
  }
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int ret = deflate(&z, Z_FINISH);
  size_t produced = out.size() - z.avail_out;
  deflateEnd(&z);
  if (ret != Z_STREAM_END) GzipError("failed gzclose");
  out.resize(produced);
  return out;
}

namespace {

// The new file of WriteFileReplacing: removed again unless it took the
// result's place, however the write ends.
struct PendingFile {
  std::string name;
  int fd = -1;
  bool placed = false;
  ~PendingFile() {
    if (fd >= 0) ::close(fd);
    if (!placed) ::unlink(name.c_str());
  }
};

[[noreturn]] void WriteFailed(int fd, const void* from, size_t length) {
  StopRun(-1, Format("\nError: _write failed.\n  File handle=%i\n  Where from=%p\n  Length=%i", fd,
                     from, static_cast<int>(length)));
}

}  // namespace

void WriteFileReplacing(const std::string& name, std::span<const uint8_t> bytes) {
  // mkstemp makes the file with O_EXCL and a random suffix, so nothing that
  // another user planted under a guessable name (a link, say) is written
  // through. Same folder as the result, so that the rename does not cross a
  // file system.
  std::string pattern = name + ".XXXXXX";
  PendingFile pending;
  pending.fd = ::mkstemp(pattern.data());
  if (pending.fd < 0) OpenFailed(name, CreateOpenFlags(), errno);
  pending.name = pattern;

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(pending.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) WriteFailed(pending.fd, bytes.data(), bytes.size());
    done += static_cast<size_t>(n);
  }
  // mkstemp gives the owner alone access; a result file gets the permissions
  // that creating it directly would have given.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(pending.fd, 0666 & ~mask) != 0 || ::fsync(pending.fd) != 0) {
    WriteFailed(pending.fd, bytes.data(), bytes.size());
  }
  const int fd = pending.fd;
  pending.fd = -1;
  if (::close(fd) != 0) WriteFailed(fd, bytes.data(), bytes.size());
  if (::rename(pending.name.c_str(), name.c_str()) != 0) {
    OpenFailed(name, CreateOpenFlags(), errno);
  }
  pending.placed = true;
}

std::unique_ptr<std::ostream> MakeNullStream() { return std::make_unique<NullStream>(); }

std::unique_ptr<std::ostream> OpenTextOutput(const std::string& name) {
  errno = 0;
  auto file = std::make_unique<std::ofstream>(name, std::ios::out | std::ios::trunc);
  if (!*file) OpenFailed(name, CreateOpenFlags(), errno != 0 ? errno : EIO);
  return file;
}

}  // namespace mw
