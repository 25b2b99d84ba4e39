// A map cut short anywhere must be refused with a clean stop (status 1 and a
// message), never read past its end. Every prefix of the example maps is tried
// through the header, the event lists and the first objects, where each byte
// may begin a different field; the remaining objects are cut at a stride of 3
// (so cuts fall on every alignment of their 1-, 2- and 4-byte fields), the
// long and regular terrain at a wider stride, and the last bytes of the row
// block one by one again.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/example.h"
#include "fixture/newest_map.h"

namespace mw {
namespace {

class TruncationTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  // Reads `bytes` as a whole map; the stop it raised, if any.
  std::optional<Stop> Read(const fx::Bytes& bytes) {
    MapData map;
    map.bytes = bytes;
    map.decompressedSize = static_cast<int32_t>(bytes.size());
    console_.str({});
    errors_.str({});
    try {
      ReadMap(map);
    } catch (const Stop& stop) {
      return stop;
    }
    return std::nullopt;
  }

  std::ostringstream console_, errors_;
};

TEST_F(TruncationTest, EveryPrefixOfTheExampleMapsIsRefused) {
  for (int version : {fx::kExampleVersion1x, fx::kExampleVersion2x}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    const fx::MapImage image = fx::ExampleMap(version).Assemble();
    const fx::Bytes& full = image.bytes;
    ASSERT_FALSE(Read(full).has_value()) << "the whole map must load";

    const size_t exhaustiveUpTo = image.objectCountAt + 2000;
    const size_t objectsEnd = image.terrainAt + 64;
    const size_t tailFrom = full.size() - 64;
    ASSERT_LT(exhaustiveUpTo, objectsEnd);
    ASSERT_LT(objectsEnd, tailFrom);
    auto step = [&](size_t length) -> size_t {
      if (length < exhaustiveUpTo || length >= tailFrom) return 1;
      return length < objectsEnd ? 3 : 29;
    };
    size_t tried = 0;
    for (size_t length = 0; length < full.size(); length += step(length)) {
      const auto stop =
          Read(fx::Bytes(full.begin(), full.begin() + static_cast<ptrdiff_t>(length)));
      ++tried;
      ASSERT_TRUE(stop.has_value())
          << "prefix of " << length << " of " << full.size() << " bytes was accepted";
      ASSERT_EQ(stop->status, 1) << "prefix of " << length << ": " << stop->message;
      ASSERT_FALSE(stop->message.empty()) << "prefix of " << length;
    }
    EXPECT_GT(tried, exhaustiveUpTo);
  }
}

// A newest-editor map with counted blocks of other counts than the editor's
// and every versioned record: each prefix through its objects is refused.
TEST_F(TruncationTest, EveryPrefixOfANewestEditorMapIsRefused) {
  fx::MapBuilder b = fx::WithNewestEditorObjects(fx::MapBuilder(29).Newest());
  b.BlockACounted(0, 250, {0xFF}).BlockBCounted(fx::Bytes(40, 7)).BlockDCounted(185, {1});
  b.ArtifactSets({3, 9, {1, 1}}, {4, 20, {2}}).AiArtifact(5, 1);
  b.AiSpellTables(0, {{12, 1}}, 0, {{13, 2}, {14, 1}});
  b.Add(fx::ConservatoryObject({4, 20, 0}, std::array<std::array<uint8_t, 25>, 2>{}));
  const fx::MapImage image = b.Assemble();
  const fx::Bytes& full = image.bytes;
  ASSERT_FALSE(Read(full).has_value()) << "the whole map must load";
  for (size_t length = 0; length < full.size(); length += length < image.terrainAt ? 1 : 97) {
    const auto stop = Read(fx::Bytes(full.begin(), full.begin() + static_cast<ptrdiff_t>(length)));
    ASSERT_TRUE(stop.has_value()) << "prefix of " << length << " bytes was accepted";
    ASSERT_EQ(stop->status, 1) << "prefix of " << length << ": " << stop->message;
  }
}

TEST_F(TruncationTest, WholeExampleMapsLoadAndWriteBackUnchanged) {
  for (int version : {fx::kExampleVersion1x, fx::kExampleVersion2x}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    MapData map;
    map.bytes = fx::ExampleMap(version).Build();
    map.decompressedSize = static_cast<int32_t>(map.bytes.size());
    ASSERT_NO_THROW(ReadMap(map));
    EXPECT_EQ(map.version, version);
    EXPECT_EQ(map.objects.size(), fx::ExampleMap(version).Assemble().objectAt.size());
    EXPECT_EQ(WriteMapBytes(map), map.bytes);
  }
}

TEST_F(TruncationTest, LeftoverBytesAfterTheRowBlockAreRefused) {
  for (int version : {fx::kExampleVersion1x, fx::kExampleVersion2x}) {
    SCOPED_TRACE(testing::Message() << "version " << version);
    const auto stop = Read(fx::ExampleMap(version).Trailing({0}).Build());
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->status, 1);
    EXPECT_FALSE(stop->message.empty());
  }
}

}  // namespace
}  // namespace mw
