// Pooled names: equal bytes share one pooled copy, whatever the bytes are
// and however they arrive, and threads interning at once get the same copy.
#include "base/pooled_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mw {
namespace {

// Each byte string is interned by two routes, construction from a view and assignment from a
// separate string, and the result is then compared with the whole list, itself included, so both
// false matches and missed matches show up.
TEST(PooledNameTest, EqualBytesShareOneCopyAndKeepEveryByte) {
  using namespace std::string_literals;
  // Names that a C string or a shortened compare would lose or merge.
  const std::string cases[] = {
      "Editor.Event Trigger",
      "a\0b"s,
      "a\0c"s,
      "\0"s,
      "\x80\xFF\xC3"s,
      "\x80\xFF\xC4"s,
      std::string(300, 'x'),
      std::string(300, 'x') + "y",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    const std::string copy = bytes;  // other storage than `bytes`
    PooledName fromView(std::string_view{bytes});
    PooledName assigned;
    assigned = copy;
    EXPECT_EQ(std::string_view(fromView), bytes);
    EXPECT_EQ(fromView.size(), bytes.size());
    // Comparing addresses is stricter than comparing text: two separate copies with equal bytes
    // would pass == but fail here.
    EXPECT_EQ(fromView.data(), assigned.data()) << "equal names share storage";
    EXPECT_EQ(fromView.Number(), assigned.Number()) << "equal names share their number";
    EXPECT_NE(fromView.Number(), 0u) << "0 is the empty name's";
    EXPECT_TRUE(fromView == assigned);
    EXPECT_TRUE(fromView == std::string_view{copy});
    for (const std::string& other : cases) {
      const PooledName o(other);
      EXPECT_EQ(fromView == o, bytes == other) << other;
      EXPECT_EQ(fromView.Number() == o.Number(), bytes == other) << other;
      // The order must be that of string_view, which compares bytes as unsigned and puts a prefix
      // first: "\x80\xFF\xC3" sorts after "Editor.Event Trigger", and 300 x's sort before the same
      // with a "y" added.
      EXPECT_EQ(fromView <=> o, std::string_view(bytes) <=> std::string_view(other)) << other;
    }
  }
}

TEST(PooledNameTest, EmptyAndReassignedNames) {
  PooledName empty;
  PooledName name("decorative");
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, PooledName(""));
  EXPECT_EQ(empty.Number(), 0u);
  EXPECT_EQ(empty.c_str()[0], '\0');
  // Assigning an empty text must lead back to the same state as default construction, not to a
  // pooled entry of its own.
  name = "";
  EXPECT_EQ(name, empty);
  name = std::string("trees.Oak 01");
  EXPECT_EQ(name, "trees.Oak 01");
  EXPECT_NE(name, "trees.Oak 0");
  EXPECT_LT(name, "trees.Oak 02");
  const PooledName copy = name;
  name = "other";
  EXPECT_EQ(copy, "trees.Oak 01") << "a copy keeps its name when the original changes";
  EXPECT_EQ(std::string(copy.begin(), copy.end()), "trees.Oak 01");
}

TEST(PooledNameTest, ThreadsInterningAtOnceGetOneCopy) {
  constexpr int kThreads = 4;
  constexpr int kNames = 2000;
  std::vector<std::vector<const char*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      // Each thread walks all names in another order (steps prime to kNames).
      constexpr int kSteps[kThreads] = {1, 3, 7, 9};
      const int step = kSteps[t];
      // A slot that a thread never filled stays null and fails the comparison after the join. Each
      // thread writes only its own inner vector, so no lock is needed.
      seen[t].assign(kNames, nullptr);
      for (int i = 0; i < kNames; ++i) {
        // Thread 1 starts at 7, then takes 10, 13 and so on, wrapping at 2000.
        const int k = (i * step + t * 7) % kNames;
        const PooledName name("threaded name " + std::to_string(k));
        // The pointer outlives this PooledName, so the final comparison relies on the pooled copy
        // staying in place.
        seen[t][static_cast<size_t>(k)] = name.data();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int k = 0; k < kNames; ++k) {
    const PooledName name("threaded name " + std::to_string(k));
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(seen[t][static_cast<size_t>(k)], name.data()) << "thread " << t << " name " << k;
    }
  }
}

}  // namespace
}  // namespace mw
