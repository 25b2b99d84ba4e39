// The name tables and the name writers: each table walked once for its
// invariants, then every writer with values inside and outside its range,
// checking both what goes into the file and what the console shows.
#include "source/names.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "base/console.h"
#include "fixture/text_capture.h"
#include "script/name_tables.h"

namespace mw {
namespace {

using namespace names;

// Names of a value-ordered table: none empty, none twice.
template <std::size_t N>
void ExpectUniqueNames(const NameRow (&rows)[N]) {
  // Holds strings rather than pointers, so two separate literals with the same text count as a
  // duplicate.
  std::set<std::string> seen;
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Ends the check of this table, because the next line reads the first character and would go
    // through a null pointer.
    ASSERT_NE(row.name, nullptr);
    EXPECT_NE(row.name[0], '\0');
    EXPECT_TRUE(seen.insert(row.name).second) << "duplicate name";
  }
}

// Names must be unique within a table, not across tables: each call starts with an empty set. MAGE
// is both a base class and a creature, and RANDOM both a base class and a gender.
TEST(NameTables, ValueOrderedTablesHaveUniqueNames) {
  ExpectUniqueNames(kColors);
  ExpectUniqueNames(kRelativePlayers);
  ExpectUniqueNames(kHumanAIBits);
  ExpectUniqueNames(kArmyHeroSelectors);
  ExpectUniqueNames(kSkillLevels);
  ExpectUniqueNames(kBaseClasses);
  ExpectUniqueNames(kGenders);
  ExpectUniqueNames(kDurations);
  ExpectUniqueNames(kCreatures);
  ExpectUniqueNames(kEventTypes);
  ExpectUniqueNames(kWanderModes);
}

// One set is shared by all groups, so a secondary skill may not repeat a primary or a skill of
// another group. Nine primaries with three secondaries each make 36.
TEST(NameTables, SkillGroupsHoldThirtySixDistinctSkills) {
  std::set<std::string> seen;
  for (const SkillGroupRow& group : kSkillGroups) {
    SCOPED_TRACE(group.primary);
    EXPECT_TRUE(seen.insert(group.primary).second);
    for (const char* secondary : group.secondary) EXPECT_TRUE(seen.insert(secondary).second);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kSkillCount));
}

TEST(NameTables, SpellsHaveUniqueNamesAscendingNumbersAndAnEndRow) {
  std::set<std::string> names;
  // Starting at 0 requires the first number to be positive. Each number must then be strictly
  // greater than the last, which rules out duplicates as well.
  int previous = 0;
  int rows = 0;
  // The table is walked by its null-named end row and not by its size, so losing that row would
  // send the loop past the end. The row count is compared with kSpellCount afterwards.
  for (const SpellRow* spell = kSpells; spell->name != nullptr; ++spell, ++rows) {
    SCOPED_TRACE(spell->name);
    EXPECT_TRUE(names.insert(spell->name).second);
    EXPECT_GT(spell->number, previous);
    previous = spell->number;
  }
  EXPECT_EQ(rows, kSpellCount);
  // After the loop this holds the number of the last spell, SUMMON_WASPWORT.
  EXPECT_EQ(previous, 187);
}

TEST(NameTables, ObjectTypesAreUniquePerLayoutAndRenumbered) {
  std::set<std::string> names;
  // One set for each layout, because a number may mean different types in the two: 21 is BOMBA in
  // 1.x and DWELLING in 2.x.
  std::set<int> types1x, types2x;
  int rows = 0;
  for (const ObjectTypeRow* row = kObjectTypes; row->name != nullptr; ++row, ++rows) {
    SCOPED_TRACE(row->name);
    EXPECT_TRUE(names.insert(row->name).second);
    EXPECT_TRUE(types1x.insert(row->type1x).second);
    EXPECT_TRUE(types2x.insert(row->type2x).second);
    // Map object codes above 16 moved up by two in the 2.x layout; HERO (500)
    // is no map object and keeps its number.
    if (row->type1x != 500) {
      // For example TOWN goes from 92 to 94, while CARRYOVER_HERO at 13 stays where it is.
      EXPECT_EQ(row->type2x, row->type1x > 16 ? row->type1x + 2 : row->type1x);
    } else {
      EXPECT_EQ(row->type2x, 500);
    }
  }
  EXPECT_EQ(rows, kObjectTypeCount);
}

// The primaries take 0 to 8 and the secondaries follow in threes, group by group. Skill 14 is 5
// past the first secondary, and 5 / 3 gives group 1 with remainder 2: the third secondary of
// COMBAT, MAGIC_RESISTANCE. The cases sit at the edges of groups, where an offset wrong by one
// shows, and just outside the range on both sides.
TEST(Names, SkillName) {
  const struct {
    int skill;
    const char* name;
  } kCases[] = {
      {0, "TACTICS"},      {8, "NATURE_MAGIC"}, {9, "OFFENSE"},
      {11, "LEADERSHIP"},  {12, "MELEE"},       {14, "MAGIC_RESISTANCE"},
      {15, "PATHFINDING"}, {33, "HERBALISM"},   {35, "SUMMONING"},
      {36, nullptr},       {-1, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.skill);
    if (c.name == nullptr) {
      EXPECT_EQ(SkillName(c.skill), nullptr);
    } else {
      EXPECT_STREQ(SkillName(c.skill), c.name);
    }
  }
}

// The position in the table and the spell's number are different things: position 61 holds number
// 81. Positions run from 0 to 141, and one step outside either end gives a null name.
TEST(Names, SpellsByPosition) {
  const struct {
    int i;
    const char* name;
    int number;
  } kCases[] = {
      {0, "ANIMATE_DEAD", 2},
      {5, "BIND_WOUND", 8},
      {61, "MASS_CANCELATION", 81},
      {141, "SUMMON_WASPWORT", 187},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.i);
    EXPECT_STREQ(SpellNameAt(c.i), c.name);
    EXPECT_EQ(SpellNumberAt(c.i), c.number);
  }
  EXPECT_EQ(SpellNameAt(142), nullptr);
  EXPECT_EQ(SpellNameAt(-1), nullptr);
}

// The same number is looked up in both layouts to show that the version picks the column. 30 is
// GARRIZON in version 28 but nothing in 29, where GARRIZON is 32.
TEST(Names, ObjectTypeNameByLayout) {
  const struct {
    int version, type;
    const char* name;
  } kCases[] = {
      {28, 30, "GARRIZON"},
      {29, 32, "GARRIZON"},
      {28, 32, nullptr},
      {29, 30, nullptr},
      {28, 1, nullptr},
      {29, 1, nullptr},
      {28, 0, "ABANDONED_MINE"},
      {29, 13, "CARRYOVER_HERO"},
      {28, 500, "HERO"},
      {29, 500, "HERO"},
      {28, 21, "BOMBA"},
      {29, 21, "DWELLING"},
      {0, 100, "MATERIAL_GENERATOR_3"},
      {40, 102, "MATERIAL_GENERATOR_3"},
      {28, -1, nullptr},
      {29, -1, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type);
    if (c.name == nullptr) {
      EXPECT_EQ(ObjectTypeName(c.version, c.type), nullptr);
    } else {
      EXPECT_STREQ(ObjectTypeName(c.version, c.type), c.name);
    }
  }
}

// Sends console messages to a string for the length of each test, so a test can check what a
// writer reports as well as what it writes.
class NameWriters : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  // The console must let go of the stream before the fixture, which owns it, is destroyed.
  void TearDown() override { SetConsole(nullptr); }
  std::ostringstream console_;
};

using Writer = std::function<void(TextOut&, int)>;

// Fixes the colour mode so that WriteColorName fits the two-argument Writer shape. The mode is
// captured by value because the returned function outlives this call.
Writer ColorAs(int mode) {
  return [mode](TextOut& out, int value) { WriteColorName(out, value, mode); };
}

TEST_F(NameWriters, WriteNamesOrReportTheRange) {
  const Writer skill = [](TextOut& o, int v) { WriteSkillName(o, v); };
  const Writer level = [](TextOut& o, int v) { WriteSkillLevelName(o, v); };
  const Writer base = WriteBaseClassName, gender = WriteGenderName;
  const Writer humanAI = [](TextOut& o, int v) { WriteHumanAIName(o, v); };
  const Writer army = [](TextOut& o, int v) { WriteArmyHeroName(o, v); };
  const Writer duration = [](TextOut& o, int v) { WriteDurationName(o, v); };
  const Writer creature = [](TextOut& o, int v) { WriteCreatureName(o, v); };
  // In the rows below, mode 7 gives the same S_ names and the same range message as kColorIndex.
  const Writer bits = ColorAs(kColorBits), player = ColorAs(kColorPlayer),
               color = ColorAs(kColorIndex), otherMode = ColorAs(7);
  const struct {
    const char* what;
    // Refers to the named writers above, which live until the end of the test, so many rows can
    // share one.
    const Writer& writer;
    int value;
    // An out-of-range value writes nothing to the file and one message to the console, so a caller
    // that needs some text there must supply it, as the event block does with a plain number.
    // Human/AI 0 is the odd case: it is in range, and yet both outputs stay empty. Colour bits are
    // joined from the lowest up: 0x05 has bits 0 and 2 set and gives B_RED + B_GREEN.
    const char* written;
    const char* console;
  } kCases[] = {
      {"skill", skill, 9, "SKILL_OFFENSE", ""},
      {"skill", skill, 8, "SKILL_NATURE_MAGIC", ""},
      {"skill", skill, 35, "SKILL_SUMMONING", ""},
      {"skill", skill, 36, "", "\n *** Error *** Skill is out of range : 36"},
      {"skill", skill, -1, "", "\n *** Error *** Skill is out of range : -1"},
      {"level", level, 4, "GRANDMASTER", ""},
      {"level", level, 5, "", "\n *** Error *** SkillLevel is out of range (0...2) : 5"},
      {"class", base, 3, "MAGE", ""},
      {"class", base, 11, "RANDOM", ""},
      {"class", base, 12, "", "\n *** Error *** BaseClass is out of range (0...2) : 12"},
      {"gender", gender, 0, "FEMALE", ""},
      {"gender", gender, 2, "RANDOM", ""},
      {"gender", gender, 3, "", "\n *** Error *** Gender is out of range (0...2) : 3"},
      {"bits", bits, 0x05, "B_RED + B_GREEN", ""},
      {"bits", bits, 0x01, "B_RED", ""},
      {"bits", bits, 0x40, "B_NO_ONE", ""},
      {"bits", bits, 0x7F, "B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL + B_NO_ONE",
       ""},
      {"bits", bits, 0, "", "\n *** Error *** Color bits is out of range (1...0x7F) : 00"},
      {"bits", bits, 0x80, "", "\n *** Error *** Color bits is out of range (1...0x7F) : 80"},
      {"player", player, 0, "P_THIS_OWNER", ""},
      {"player", player, 2, "P_OPPOSITE", ""},
      {"player", player, 3, "P_RED", ""},
      {"player", player, 9, "P_NO_ONE", ""},
      {"player", player, 10, "", "\n *** Error *** Color index is out of range (0...9) : 10"},
      {"player", player, -1, "", "\n *** Error *** Color index is out of range (0...9) : -1"},
      {"color", color, 0, "S_RED", ""},
      {"color", color, 6, "S_NO_ONE", ""},
      {"color", color, 7, "", "\n *** Error *** Color index is out of range (0...6) : 7"},
      {"color", otherMode, 5, "S_TEAL", ""},
      {"color", otherMode, 9, "", "\n *** Error *** Color index is out of range (0...6) : 9"},
      {"human/AI", humanAI, 0, "", ""},
      {"human/AI", humanAI, 1, "HUMAN", ""},
      {"human/AI", humanAI, 2, "AI", ""},
      {"human/AI", humanAI, 3, "HUMAN + AI", ""},
      {"human/AI", humanAI, 4, "", "\n *** Error *** Human/AI bits is out of range (0...3) : 4"},
      {"human/AI", humanAI, -1, "", "\n *** Error *** Human/AI bits is out of range (0...3) : -1"},
      {"army", army, 0, "THIS_ARMY", ""},
      {"army", army, 9, "LEAST_POWERFUL_HERO_IN_OPPOSING_ARMY", ""},
      {"army", army, 10, "", "\n *** Error *** Army/Hero is out of range (0...9) : 10"},
      {"duration", duration, 1, "PERMANENT", ""},
      {"duration", duration, 2, "", "\n *** Error *** Duration is out of range (0...1) : 2"},
      {"creature", creature, 0, "AIR_ELEMENTAL", ""},
      {"creature", creature, 35, "MAGE", ""},
      {"creature", creature, 66, "WASPWORT", ""},
      {"creature", creature, 67, "", "\n *** Error *** Creature is out of range (0...66) : 67"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.value);
    // The console stream is shared by all rows and has to be emptied, while the file capture is
    // new for each row.
    console_.str("");
    fx::TextCapture file;
    c.writer(file, c.value);
    EXPECT_EQ(file.str(), c.written);
    EXPECT_EQ(console_.str(), c.console);
  }
}

}  // namespace
}  // namespace mw
