// The variable table and the triggerable-script list: declarations and
// prototypes written from registration sequences, the hash index checked
// against a plain first-match walk, and both capacity limits.
#include "script/bookkeeping.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "fixture/text_capture.h"

namespace mw {
namespace {

using namespace std::string_literals;

// Feeds registration calls to the two containers and compares either the complete text they write
// or their entries and return values with what is expected. The table-driven tests build a fresh
// container for each case, replay its calls in order, let it write into an in-memory capture and
// compare the whole string, so order, spacing and newlines all count. The other tests drive one
// container through a longer sequence, up to its limit in two of them. The console is the one
// piece of state outside a test's own objects, and a fixture sets and resets it.
std::string Declarations(const VariableTable& table) {
  fx::TextCapture include;
  table.WriteVariableDeclarations(include);
  return include.str();
}

TEST(VariableTable, DeclarationsFollowKindsAndFirstRegistration) {
  const struct {
    const char* what;
    // Kind 0 is a plain read and never replaces a kind already held, while 1 and 2 do, so the last
    // non-zero kind wins: 0 then 2 declares bool, 2 then 1 declares int. Names are compared before
    // conversion to identifiers, which is why "my var" and "my-var" give two lines with the same
    // declared name. The s suffix keeps the zero byte in the string's length, making "ab\0" a
    // three-byte name written as ab_.
    std::vector<std::pair<LString, int>> registrations;  // name, kind
    std::string declarations;
  } kCases[] = {
      {"nothing registered", {}, ""},
      {"read only", {{"x", 0}}, "\nint  x;"},
      {"read, then set_bool", {{"x", 0}, {"x", 2}}, "\nbool x;"},
      {"set_bool, then read", {{"b", 2}, {"b", 0}}, "\nbool b;"},
      {"set_bool, then set_num", {{"b", 2}, {"b", 1}}, "\nint  b;"},
      {"set_num, then read", {{"n", 1}, {"n", 0}}, "\nint  n;"},
      {"first registration order", {{"b", 0}, {"a", 2}, {"b", 1}}, "\nint  b;\nbool a;"},
      {"space and hyphen: two entries, one declared name",
       {{"my var", 0}, {"my-var", 2}},
       "\nint  my_var;\nbool my_var;"},
      {"same bytes but one longer", {{"ab", 0}, {"ab\0"s, 0}}, "\nint  ab;\nint  ab_;"},
      {"identifier form", {{"2nd wave", 1}}, "\nint  _2nd_wave;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    VariableTable table;
    for (const auto& [name, kind] : c.registrations) table.RegisterVariable(name, kind);
    EXPECT_EQ(Declarations(table), c.declarations);
  }
}

TEST(VariableTable, FindVariableUpdatesKindOnlyWhenGiven) {
  VariableTable table;
  table.RegisterVariable("a", 1);
  table.RegisterVariable("b", 0);
  EXPECT_EQ(table.FindVariable("b", 0), 1);
  EXPECT_EQ(table.Entries()[1].kind, 0);
  EXPECT_EQ(table.FindVariable("b", 2), 1);
  EXPECT_EQ(table.Entries()[1].kind, 2);
  EXPECT_EQ(table.FindVariable("a", 0), 0);
  EXPECT_EQ(table.Entries()[0].kind, 1);
  EXPECT_EQ(table.FindVariable("c", 2), -1);
  EXPECT_EQ(table.Entries().size(), 2u);  // a lookup never adds
}

// Registering a name many times over, with kinds in any order, must leave the
// table as a first-match walk over the same calls would: one entry per name
// in first-seen order, each with the last non-zero kind given to it.
TEST(VariableTable, IndexAgreesWithFirstMatchWalk) {
  struct Reference {
    std::vector<std::pair<LString, int>> entries;
    // Changes the stored kind as a side effect when the name is found, so it must be called
    // exactly once per step to stay level with the table.
    int Find(const LString& name, int kind) {
      for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].first == name) {
          if (kind != 0) entries[i].second = kind;
          return static_cast<int>(i);
        }
      }
      return -1;
    }
  } reference;
  VariableTable table;
  unsigned seed = 12345;
  for (int step = 0; step < 3000; ++step) {
    // Unsigned arithmetic wraps, and the fixed starting seed makes a failure repeatable. The draws
    // below shift the seed right first because the lowest bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    // At most 400 different names over 3000 steps, so most steps meet a name already present.
    const LString name = LString("v").append(std::to_string((seed >> 8) % 400));
    const int kind = static_cast<int>((seed >> 20) % 3);
    if ((seed >> 4) % 4 == 0) {
      ASSERT_EQ(table.FindVariable(name, kind), reference.Find(name, kind)) << name;
    } else {
      table.RegisterVariable(name, kind);
      // Finding the name has already applied the kind; only a result of -1 appends, and then the
      // kind is stored even when it is 0.
      if (reference.Find(name, kind) < 0) reference.entries.emplace_back(name, kind);
    }
  }
  // A fatal check, since the loop below indexes both lists by the reference's size.
  ASSERT_EQ(table.Entries().size(), reference.entries.size());
  for (size_t i = 0; i < reference.entries.size(); ++i) {
    EXPECT_EQ(table.Entries()[i].name, reference.entries[i].first);
    EXPECT_EQ(table.Entries()[i].kind, reference.entries[i].second);
  }
}

TEST(VariableTable, FullTableStopsTheRunWithStatusOne) {
  VariableTable table;
  for (int i = 0; i < kMaxVariables; ++i)
    table.RegisterVariable(LString("v").append(std::to_string(i)), 0);
  // Names already there are still found and re-kinded.
  table.RegisterVariable("v9999", 2);
  // The last entry is v9999 only while the limit is 10000, so this name has to change along with
  // kMaxVariables.
  EXPECT_EQ(table.Entries().back().kind, 2);
  try {
    table.RegisterVariable("one_more", 1);
    FAIL() << "a full table must stop the run";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, "*** Error *** No room for a new variable.");
    EXPECT_FALSE(stop.toErrorStream);
  }
  // The refused name leaves no trace, either as an entry or in the lookup.
  EXPECT_EQ(table.Entries().size(), static_cast<size_t>(kMaxVariables));
  EXPECT_EQ(table.FindVariable("one_more", 0), -1);
}

constexpr const char* kTriggerableHeading = "\n/********** Triggerable Scripts **********/\n";

std::string Prototypes(const TriggerableList& list) {
  fx::TextCapture include;
  list.WriteTriggerablePrototypes(include);
  return include.str();
}

TEST(TriggerableList, PrototypesGroupedUnderMapNumbers) {
  const struct {
    const char* what;
    // A new define appears whenever the map differs from that of the previously listed event,
    // without sorting: maps 0, 1, 0 give three defines. A dropped duplicate doesn't count, so A in
    // 2, A in 3, B in 2 stay under one define. The first event gets its define even for map -1.
    std::vector<std::pair<LString, int>> events;  // name, map number
    std::string prototypes;
  } kCases[] = {
      {"no event: heading only", {}, ""},
      {"same name in maps 0 and 1: first wins",
       {{"Foo", 0}, {"Foo", 1}},
       "\n#define MAP_NUMBER 0\nFoo();"},
      {"maps 0, 0, 1",
       {{"A", 0}, {"B", 0}, {"C", 1}},
       "\n#define MAP_NUMBER 0\nA();\nB();\n#define MAP_NUMBER 1\nC();"},
      {"maps 0, 1, 0: every change of map",
       {{"A", 0}, {"B", 1}, {"C", 0}},
       "\n#define MAP_NUMBER 0\nA();\n#define MAP_NUMBER 1\nB();\n#define MAP_NUMBER 0\nC();"},
      {"current map not set yet", {{"Early", -1}}, "\n#define MAP_NUMBER -1\nEarly();"},
      {"a dropped duplicate does not break the group",
       {{"A", 2}, {"A", 3}, {"B", 2}},
       "\n#define MAP_NUMBER 2\nA();\nB();"},
      {"names as identifiers",
       {{"Gate 1-open", 0}, {"7th", 0}},
       "\n#define MAP_NUMBER 0\nGate_1_open();\n_7th();"},
      {"space and hyphen are two events",
       {{"a b", 0}, {"a-b", 0}},
       "\n#define MAP_NUMBER 0\na_b();\na_b();"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TriggerableList list;
    for (const auto& [name, map] : c.events) list.AddTriggerable(name, map);
    EXPECT_EQ(Prototypes(list), kTriggerableHeading + c.prototypes);
  }
}

class TriggerableListFull : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  // Detaches the stream before the fixture, which owns it, is destroyed.
  void TearDown() override { SetConsole(nullptr); }
  std::ostringstream console_;
};

TEST_F(TriggerableListFull, DropsNewEventsWithAMessage) {
  TriggerableList list;
  for (int i = 0; i < kMaxTriggerables; ++i)
    list.AddTriggerable(LString("e").append(std::to_string(i)), 0);
  EXPECT_EQ(console_.str(), "");
  // A name already listed is not new: nothing to say even when full.
  list.AddTriggerable("e0", 1);
  EXPECT_EQ(console_.str(), "");
  list.AddTriggerable("late", 1);
  // The stream is never cleared, so equality also shows that the message was written just once.
  EXPECT_EQ(console_.str(), "too many triggerable scripts");
  ASSERT_EQ(list.Entries().size(), static_cast<size_t>(kMaxTriggerables));
  EXPECT_EQ(list.Entries().back().name, "e9999");
  const std::string prototypes = Prototypes(list);
  EXPECT_EQ(prototypes.find("late"), std::string::npos);
  // Both calls with map 1 were dropped: e0 keeps map 0, and "late" was never listed.
  EXPECT_EQ(prototypes.find("MAP_NUMBER 1"), std::string::npos);
}

}  // namespace
}  // namespace mw
