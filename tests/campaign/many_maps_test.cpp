// Memory in proportion to the data: a campaign of many small maps holds the
// views of its maps' own cells, not a grid of the largest map per level.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "campaign/writer.h"
#include "fixture/builder.h"
#include "fixture/child_process.h"

namespace mw::fx {
namespace {

// 4,000 one-level maps of 36 x 36 cells: loaded in a child under an
// address-space limit of a few times their inflated size, which grids of
// the largest map's 305 x 305 views (744 KB a level, 2.9 GB in all) break;
// every map keeps its cells, and a position off its diamond has none.
// (Sanitizer builds reserve address space of their own and cannot run under
// an address-space limit.)
TEST(ManyMapsTest, FourThousandSmallMapsLoadWithinAFewTimesTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
#else
  constexpr int kMaps = 4000;
  const Bytes map = MapBuilder(29).Size(36).Levels(1).Build();
  const Bytes stream = GzipForTest(map);
  CampaignBuilder builder;
  for (int i = 0; i < kMaps; ++i) builder.Stream(stream);
  TempDir dir;
  const std::string name = dir.File("many.h4c");
  WriteFile(name, builder.Build());
  const size_t inflated = map.size() * kMaps;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LimitAddressSpaceToNowPlus(static_cast<rlim_t>(6 * inflated) + (rlim_t{64} << 20));
    std::ostringstream console;
    SetConsole(&console, &console);
    int code = 1;
    try {
      CampaignFile campaign;
      LoadCampaign(campaign, name);
      bool read = campaign.maps.size() == kMaps;
      for (const MapData& m : campaign.maps) {
        read = read && m.size == 36 && !m.Cell(0, 1, 18).empty() && !m.Cell(0, 18, 1).empty() &&
               m.Cell(0, 1, 17).empty();
      }
      code = read ? 0 : 2;
    } catch (const Stop&) {
      code = 4;
    } catch (const std::bad_alloc&) {
      code = 3;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4,000 maps of " << map.size() << " bytes";
#endif
}

// Writing compresses maps on threads of their own; where the process may not
// start one (an address-space limit leaves no room for a thread's stack and
// heap), the maps are compressed on the writing thread instead, and the
// result is the same file. The limit is set after the load, a little above
// what the process then holds.
TEST(ManyMapsTest, MapsAreWrittenWhereNoThreadCanStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
#else
  constexpr int kMaps = 8;
  CampaignBuilder builder;
  for (int i = 0; i < kMaps; ++i) builder.Map(MapBuilder(29).Size(36).Levels(1).Build());
  TempDir dir;
  const std::string name = dir.File("some.h4c");
  WriteFile(name, builder.Build());
  std::ostringstream console;
  SetConsole(&console, &console);
  {
    CampaignFile campaign;
    LoadCampaign(campaign, name);
    SaveCampaign(campaign, dir.File("free1.h4c"), 0);
  }
  SetConsole(nullptr);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetConsole(&console, &console);
    int code = 1;
    try {
      CampaignFile campaign;
      LoadCampaign(campaign, name);
      LimitAddressSpaceToNowPlus(rlim_t{4} << 20);
      SaveCampaign(campaign, dir.File("held1.h4c"), 0);
      code = 0;
    } catch (const Stop&) {
      code = 4;
    } catch (const std::bad_alloc&) {
      code = 3;
    } catch (...) {
      code = 5;  // a thread that could not start
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the writer ended with signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(dir.File("held1.h4c")), ReadFile(dir.File("free1.h4c")));
#endif
}

}  // namespace
}  // namespace mw::fx
