// Checked file access and in-memory gzip on the platform's low-level file
// handles and zlib's stream interface. Every failed call ends the run with
// the checked-operation message of its kind and status -1.
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <ostream>
#include <streambuf>

#include "base/console.h"
#include "base/staged_file.h"

namespace mw {

int ReadOnlyOpenFlags() { return O_RDONLY; }
int CreateOpenFlags() { return O_RDWR | O_CREAT | O_TRUNC; }

namespace {

[[noreturn]] void OpenFailed(const std::string& name, int flags) {
  StopRun(-1, Format("\nError:_open failed.\n  Filename:\"%s\"\n  Mode=%i", name.c_str(), flags));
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

std::vector<uint8_t> ReadWholeFile(const std::string& name, size_t maxBytes) {
  const int flags = ReadOnlyOpenFlags();
  Handle h{::open(name.c_str(), flags)};
  if (h.fd < 0) OpenFailed(name, flags);
  struct stat st {};
  if (::fstat(h.fd, &st) == 0 && S_ISDIR(st.st_mode)) OpenFailed(name, flags);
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

std::vector<uint8_t> GunzipBytes(std::span<const uint8_t> stream, size_t budget) {
  // Bytes that do not start like a gzip stream are taken as they are, as
  // zlib's gzip file reader takes them.
  if (stream.size() < 2 || stream[0] != 0x1f || stream[1] != 0x8b) {
    CheckMapSize(stream.size(), budget);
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
    CheckMapSize(out.size() + got, budget);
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

std::vector<uint8_t> GzipBytes(std::span<const uint8_t> bytes, size_t quickBegin, size_t quickEnd) {
  quickEnd = std::min(quickEnd, bytes.size());
  quickBegin = std::min(quickBegin, quickEnd);
  if (quickBegin == quickEnd) return GzipBytes(bytes);
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    GzipError("cannot initialise the compressor");
  }
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // zlib's level 9: good 32, lazy 258, nice 258, chain 4096. Changing the
  // tuning between calls takes effect at once and needs no flush.
  const auto feed = [&](size_t from, size_t to, int flush) {
    z.next_in = const_cast<Bytef*>(bytes.data() + from);
    z.avail_in = static_cast<uInt>(to - from);
    const int ret = deflate(&z, flush);
    return z.avail_in == 0 && (flush == Z_FINISH ? ret == Z_STREAM_END : ret == Z_OK);
  };
  bool ok = feed(0, quickBegin, Z_NO_FLUSH);
  ok = ok && deflateTune(&z, 32, 258, 258, kQuickMatchChain) == Z_OK;
  ok = ok && feed(quickBegin, quickEnd, Z_NO_FLUSH);
  ok = ok && deflateTune(&z, 32, 258, 258, 4096) == Z_OK;
  ok = ok && feed(quickEnd, bytes.size(), Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  deflateEnd(&z);
  if (!ok) GzipError("failed gzclose");
  out.resize(produced);
  return out;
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

void WriteFileReplacing(const std::string& name, std::span<const uint8_t> bytes) {
  StagedFile file(name);
  file.Write(bytes);
  file.Commit();
}

std::unique_ptr<std::ostream> MakeNullStream() { return std::make_unique<NullStream>(); }

std::unique_ptr<std::ostream> OpenTextOutput(const std::string& name) {
  auto file = std::make_unique<std::ofstream>(name, std::ios::out | std::ios::trunc);
  if (!*file) OpenFailed(name, CreateOpenFlags());
  return file;
}

}  // namespace mw
