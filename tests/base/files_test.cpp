// The inflater's caps: a map beyond what its campaign may still take is
// refused while it inflates, stored maps alike; a campaign whose maps add up
// beyond the total cap is refused at the map that crosses it; a file larger
// than the cap is refused before it is read.
#include "base/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <new>
#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/child_process.h"
#include "fixture/stops.h"

namespace mw {
namespace {

// `size` zero bytes as one gzip stream, deflated fast.
fx::Bytes GzipZeros(size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  const std::vector<uint8_t> zeros(size_t{1} << 20, 0);
  fx::Bytes out;
  std::vector<uint8_t> piece(1 << 16);
  size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    const size_t n = std::min(left, zeros.size());
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(n);
    left -= n;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = piece.data();
      z.avail_out = static_cast<uInt>(piece.size());
      deflate(&z, flush);
      out.insert(out.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return out;
}

void ExpectGzipStop(const Stop& s, const char* text) {
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(s.toErrorStream);
  EXPECT_EQ(s.message, std::string("GZIP Error: ") + text + "\n");
}

TEST(GunzipTest, TheBudgetIsKeptWhileInflating) {
  const fx::Bytes stream = GzipZeros(3 << 20);
  EXPECT_EQ(GunzipBytes(stream, 3 << 20).size(), size_t{3} << 20);
  ExpectGzipStop(fx::StopOf([&] { GunzipBytes(stream, (3 << 20) - 1); }),
                 "maps larger than 512 MB in all");
  // Map bytes stored without compression count the same way.
  const fx::Bytes stored(1000, 7);
  EXPECT_EQ(GunzipBytes(stored, 1000), stored);
  ExpectGzipStop(fx::StopOf([&] { GunzipBytes(stored, 999); }), "maps larger than 512 MB in all");
}

// Streams the one-call inflater takes and those it leaves to the streaming
// one: all give the same bytes, or the same refusal.
TEST(GunzipTest, EveryShapeOfStreamInflatesToItsBytes) {
  fx::Bytes data;
  for (int i = 0; i < 70000; ++i) data.push_back(static_cast<uint8_t>(i * 7 % 251));
  const fx::Bytes one = fx::GzipForTest(data);
  const fx::Bytes half(data.begin(), data.begin() + 30000);
  const fx::Bytes rest(data.begin() + 30000, data.end());
  fx::Bytes twoMembers = fx::GzipForTest(half);
  const fx::Bytes second = fx::GzipForTest(rest);
  twoMembers.insert(twoMembers.end(), second.begin(), second.end());
  fx::Bytes trailing = one;  // bytes after the member that are no member
  for (uint8_t b : {0x00, 0x13, 0x37, 0x00, 0xff, 0xff, 0xff, 0x7f}) trailing.push_back(b);
  const auto withSize = [&](uint32_t size) {  // the trailer's size replaced
    fx::Bytes s = one;
    for (int i = 0; i < 4; ++i) s[s.size() - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return s;
  };
  struct Case {
    const char* name;
    fx::Bytes stream;
    const fx::Bytes* bytes;  // nullptr: refused
  };
  const fx::Bytes joined = data;
  const std::vector<Case> cases = {
      {"one member", one, &data},
      {"two members", twoMembers, &joined},
      {"bytes after the member", trailing, &data},
      {"a size too small", withSize(100), nullptr},
      {"a size too large", withSize(70001), nullptr},
      {"a size beyond the cap", withSize(0xFFFFFFFFu), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes != nullptr) {
      EXPECT_TRUE(GunzipBytes(c.stream) == *c.bytes);
    } else {
      const Stop s = fx::StopOf([&] { GunzipBytes(c.stream); });
      EXPECT_EQ(s.status, 1);
      EXPECT_EQ(s.message.rfind("GZIP Error: ", 0), 0u) << s.message;
    }
  }
}

TEST(GunzipTest, AMapBeyondItsCapIsRefused) {
  ExpectGzipStop(fx::StopOf([&] { GunzipBytes(GzipZeros(kMaxMapBytes + 1)); }),
                 "map larger than 256 MB");
}

// Three maps of 200 MB each: the third crosses the campaign's 512 MB.
TEST(GunzipTest, ACampaignOfLargeMapsIsRefusedAtTheMapThatCrossesTheCap) {
  std::ostringstream console;
  SetConsole(&console, &console);
  const fx::Bytes stream = GzipZeros(200 << 20);
  fx::TempDir dir;
  const std::string name = dir.File("big.h4c");
  fx::WriteFile(name, fx::CampaignBuilder().Stream(stream).Stream(stream).Stream(stream).Build());
  CampaignFile campaign;
  ExpectGzipStop(fx::StopOf([&] { LoadCampaign(campaign, name); }),
                 "maps larger than 512 MB in all");
  SetConsole(nullptr);
}

// Twelve maps of 200 MB each from a 2.4 MB file: the load is refused at the
// map that crosses the campaign's cap, and stays within a memory limit that
// the twelve maps together would break. (Sanitizer builds reserve address
// space of their own and cannot run under an address-space limit.)
TEST(GunzipTest, ManyLargeMapsStayUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
#else
  const fx::Bytes stream = GzipZeros(200 << 20);
  fx::CampaignBuilder builder;
  for (int i = 0; i < 12; ++i) builder.Stream(stream);
  fx::TempDir dir;
  const std::string name = dir.File("many.h4c");
  fx::WriteFile(name, builder.Build());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{size_t{1536} << 20, size_t{1536} << 20};
    setrlimit(RLIMIT_AS, &limit);
    std::ostringstream console;
    SetConsole(&console, &console);
    int code = 1;
    try {
      CampaignFile campaign;
      LoadCampaign(campaign, name);
    } catch (const Stop& s) {
      code = s.message == "GZIP Error: maps larger than 512 MB in all\n" ? 42 : 2;
    } catch (const std::bad_alloc&) {
      code = 3;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
#endif
}

// The inflated size at the end of a stream is only a hint for the buffer:
// one that claims more than the stream holds reserves no more than the
// stream can inflate to (checked under an address-space limit that a
// reservation of the map cap would break) and is refused by the length
// check; one that claims less, as the last of several members does, only
// makes the buffer grow.
TEST(GunzipTest, ALyingSizeHintIsRefusedOrOutgrown) {
  const fx::Bytes data(300000, 'a');
  const fx::Bytes tail(1000, 'b');
  const auto withSize = [](fx::Bytes stream, uint32_t size) {
    for (int i = 0; i < 4; ++i)
      stream[stream.size() - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return stream;
  };
  fx::Bytes twoMembers = fx::GzipForTest(data);
  const fx::Bytes second = fx::GzipForTest(tail);
  twoMembers.insert(twoMembers.end(), second.begin(), second.end());
  fx::Bytes both = data;
  both.insert(both.end(), tail.begin(), tail.end());
  const struct {
    const char* name;
    fx::Bytes stream;
    fx::Bytes inflated;  // empty: refused
  } kCases[] = {
      {"claims the map cap", withSize(fx::GzipForTest(data), kMaxMapBytes), {}},
      {"claims 4 GB", withSize(fx::GzipForTest(data), 0xFFFFFFFFu), {}},
      {"claims less", withSize(fx::GzipForTest(data), 1000), {}},
      {"last member's size", twoMembers, both},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
      // What the process maps now, and 64 MB more.
      fx::LimitAddressSpaceToNowPlus(rlim_t{64} << 20);
#endif
      int code = 1;
      try {
        code = GunzipBytes(c.stream) == c.inflated ? 0 : 2;
      } catch (const Stop& s) {
        code = c.inflated.empty() && s.message == "GZIP Error: incorrect length check\n" ? 0 : 4;
      } catch (const std::bad_alloc&) {
        code = 3;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(ReadWholeFileTest, AFileLargerThanTheCapIsRefusedBeforeItIsRead) {
  fx::TempDir dir;
  const std::string name = dir.File("huge.h4c");
  const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // A sparse file: no disk space, and reading it would take 600 MB.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(600) << 20), 0);
  ::close(fd);
  const Stop s = fx::StopOf([&] { ReadWholeFile(name); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.message, "\n*** Error *** File \"" + name + "\" is larger than 512 MB");
}

}  // namespace
}  // namespace mw
