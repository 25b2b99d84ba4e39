// The arena hands out memory from many blocks and keeps it in place: arrays
// that grow past their block move with all their items, however the
// requests of others interleave with theirs; a request too big for a block
// gets one of its own and leaves the current block in use.
#include "base/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace mw {
namespace {

TEST(ArenaTest, ArraysKeepTheirItemsAcrossManyBlocks) {
  Arena arena;
  // Arrays grown in turns, so that none stays the newest allocation of its
  // block and each growth moves it; texts of every length between them.
  std::vector<ArenaArray<int32_t>> arrays(64);
  std::vector<std::pair<char*, size_t>> texts;
  for (int32_t round = 0; round < 2000; ++round) {
    for (size_t i = 0; i < arrays.size(); ++i) {
      arrays[i].Append(arena, round * 100 + static_cast<int32_t>(i));
    }
    const size_t length = static_cast<size_t>(round % 97) + 1;
    char* text = static_cast<char*>(arena.Allocate(length, 1));
    std::memset(text, round % 251, length);
    texts.emplace_back(text, length);
  }
  EXPECT_GT(arena.BlockCount(), 5u);
  for (size_t i = 0; i < arrays.size(); ++i) {
    ASSERT_EQ(arrays[i].size(), 2000u);
    for (int32_t round = 0; round < 2000; ++round) {
      ASSERT_EQ(arrays[i][static_cast<size_t>(round)], round * 100 + static_cast<int32_t>(i));
    }
  }
  for (size_t round = 0; round < texts.size(); ++round) {
    for (size_t k = 0; k < texts[round].second; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(texts[round].first[k]), round % 251);
    }
  }
}

TEST(ArenaTest, ABigRequestGetsABlockOfItsOwn) {
  Arena arena;
  auto* first = static_cast<char*>(arena.Allocate(16, 8));
  const size_t blocks = arena.BlockCount();
  auto* big = static_cast<uint64_t*>(arena.Allocate(Arena::kMaxBlockBytes * 3, 8));
  EXPECT_EQ(arena.BlockCount(), blocks + 1);
  // The small block stays current: the next small request follows the first.
  auto* second = static_cast<char*>(arena.Allocate(16, 8));
  EXPECT_EQ(second, first + 16);
  EXPECT_EQ(arena.BlockCount(), blocks + 1);
  const size_t words = Arena::kMaxBlockBytes * 3 / sizeof(uint64_t);
  for (size_t i = 0; i < words; ++i) big[i] = i;
  std::memset(first, 1, 16);
  std::memset(second, 2, 16);
  for (size_t i = 0; i < words; ++i) ASSERT_EQ(big[i], i);
  for (size_t align : {1, 2, 4, 8, 16}) {
    arena.Allocate(1, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.Allocate(3, align)) % align, 0u) << align;
  }
}

}  // namespace
}  // namespace mw
