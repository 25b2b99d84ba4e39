// The inflater's caps: a map beyond what its campaign may still take is
// refused while it inflates, stored maps alike; a campaign whose maps add up
// beyond the total cap is refused at the map that crosses it; a file larger
// than the cap is refused before it is read.
#include "base/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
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
