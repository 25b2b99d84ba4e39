// The include file of one map, compared as a whole with text built here from
// a listing of the names of its own, typed apart from the production tables:
// a name missing, misspelt or out of place in either shows as a difference.
// Also the source-file lines, the copies of a campaign with maps of both
// layouts, the names defined twice, and the custom-function section.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixture/text_capture.h"
#include "source/include_tail.h"
#include "source/names.h"

namespace mw {
namespace {

// The listing: names in value order, separated by ", "; spells with their
// numbers; object types with their 1.x and 2.x numbers.
constexpr const char* kEventTypes =
    "MAP_TIMED, MAP_TRIGGERED, MAP_CONTINUOUS, MAP_PLACED, ARMY_TIMED, ARMY_TRIGGERED, "
    "ARMY_CONTINUOUS, OBJECT_TRIGGERED_EVENT, OBJECT_TIMED_EVENT, OBJECT_CONTINUOUS_EVENT, "
    "OBJECT_STD_ATTACKED_EVENT, OBJECT_STD_CAPTURED_EVENT, OBJECT_STD_VICTORIOUS_EVENT, "
    "OBJECT_STD_ENTERED_EVENT, OBJECT_STD_ENCOUNTERED_EVENT, OBJECT_STD_DEFEATED_EVENT, "
    "OBJECT_STD_TRIGGERED_SCRIPT, OBJECT_STD_QUESTREQUEST_SCRIPT, OBJECT_STD_COMPLETEON_SCRIPT, "
    "PLACEDEVENT_ACTION, BOMB_PLACEHOLDER";
// The rows stand in the order of the output, which is not the order of the numbers. The first
// number holds for format versions below 29 and the second from 29 on: TOWN is 92 and then 94,
// while ARMY is 9 in both.
constexpr const char* kObjectTypes =
    "ARMY 9 9, GARRIZON 30 32, PRIZON 54 56, SHIPYARD 78 80, BOMBA 21 23, PLACEDEVENT 23 25, "
    "DWELLING 19 21, GATE 55 57, QUEST 56 58, SEER 74 76, PANDORA 50 52, LIGHTHOUSE 36 38, "
    "GATEWAY_1 31 33, GATEWAY_2 87 89, GATEWAY_3 88 90, RANDOM_DWELLING 59 61, MINE 42 44, "
    "ABANDONED_MINE 0 0, MATERIAL_GENERATOR_1 70 72, MATERIAL_GENERATOR_2 99 101, "
    "MATERIAL_GENERATOR_3 100 102, TOWN 92 94, CARRYOVER_HERO 13 13, RANDOM_STACK_1 61 63, "
    "RANDOM_STACK_2 63 65, RANDOM_TOWN 69 71, HERO 500 500";
// Numbered from 1, unlike most of the plain lists below, so WANDER_UNDEFINED is 1.
constexpr const char* kWanderModes = "WANDER_UNDEFINED, WANDER_GUARD, WANDER_RUN";
// Used twice with different values: as bits with the prefix B_ and as indices with S_. NO_ONE, the
// seventh name, gives B_NO_ONE 64 and S_NO_ONE 6.
constexpr const char* kColors = "RED, BLUE, GREEN, ORANGE, PURPLE, TEAL, NO_ONE";
// Three relative players come before the colours, so a colour's P_ value is its S_ value plus 3:
// S_RED is 0 and P_RED is 3.
constexpr const char* kPlayers =
    "THIS_OWNER, CURRENT, OPPOSITE, RED, BLUE, GREEN, ORANGE, PURPLE, TEAL, NO_ONE";
// The position is the value, so inserting a name in the middle would renumber those after it.
constexpr const char* kArmyHero =
    "THIS_ARMY, FIRST_HERO_IN_THIS_ARMY, FIRST_HERO_IN_GARRISON, ANY_HERO_IN_OPPOSING_ARMY, "
    "MOST_POWERFUL_HERO_IN_THIS_ARMY, MOST_POWERFUL_HERO_IN_GARRISON, "
    "MOST_POWERFUL_HERO_IN_OPPOSING_ARMY, LEAST_POWERFUL_HERO_IN_THIS_ARMY, "
    "LEAST_POWERFUL_HERO_IN_GARRISON, LEAST_POWERFUL_HERO_IN_OPPOSING_ARMY";
// Skills by number: the nine primaries, then the secondaries group by group.
constexpr const char* kSkills =
    "TACTICS, COMBAT, SCOUTING, NOBILITY, LIFE_MAGIC, ORDER_MAGIC, DEATH_MAGIC, CHAOS_MAGIC, "
    "NATURE_MAGIC, "
    "OFFENSE, DEFENSE, LEADERSHIP, MELEE, ARCHERY, MAGIC_RESISTANCE, "
    "PATHFINDING, SEAMANSHIP, STEALTH, ESTATES, MINING, DIPLOMACY, "
    "HEALING, SPIRITUALITY, RESURRECTION, ENCHANTMENT, WIZARDRY, CHARM, "
    "OCCULTISM, DEMONOLOGY, NECROMANCY, CONJURATION, PYROMANCY, SORCERY, "
    "HERBALISM, MEDITATION, SUMMONING";
constexpr const char* kSkillLevels = "BASIC, ADVANCED, EXPERT, MASTER, GRANDMASTER";
// The spelling counts as much as the order. A name such as NEROMANCER must read the same here and
// in the production table, or the whole-file comparison fails.
constexpr const char* kBaseClasses =
    "KNIGHT, PRIEST, LORD, MAGE, DEATH_KNIGHT, NEROMANCER, THIEF, SORCERER, ARCHER, DRUID, "
    "BARBARIAN, RANDOM";
// RANDOM is 2 here but 11 among the base classes above. Both defines go into the file.
constexpr const char* kGenders = "FEMALE, MALE, RANDOM";
constexpr const char* kDurations = "UNTIL_NEXT_BATTLE, PERMANENT";
// Values run from 0 (AIR_ELEMENTAL) to 66 (WASPWORT). MAGE at 35 shares its name with base class
// 3.
constexpr const char* kCreatures =
    "AIR_ELEMENTAL, ANGEL, BALLISTA, BANDIT, BEHEMOTH, EVIL_EYE, BLACK_DRAGON, BONE_DRAGON, "
    "CENTAUR, CERBERUS, CHAMPION, CROSSBOWMAN, CRUSADER, CYCLOPS, VENOM_SPAWN, DEVIL, "
    "DRAGON_GOLEM, DWARF, EARTH_ELEMENTAL, EFREET, ELF, FAERIE_DRAGON, FIRE_ELEMENTAL, GARGOYLE, "
    "GENIE, GHOST, BERSERKER, GOLD_GOLEM, GRIFFIN, HALFLING, HARPY, HYDRA, ICE_DEMON, IMP, "
    "LEPRECHAUN, MAGE, MANTIS, MEDUSA, MERMAIDS, MINOTAUR, MONK, MUMMY, NAGA, NIGHTMARE, NOMAD, "
    "OGRE_MAGE, ORC, PEASANT, PHOENIX, PIKEMAN, PIRATE, SATYR, SEA_MONSTERS, SKELETON, SQUIRE, "
    "SPRITE, THUNDERBIRD, TITAN, TROGLODITE, TROLL, UNICORN, VAMPIRE, WATER_ELEMENTAL, "
    "WHITE_TIGER, WOLF, ZOMBIE, WASPWORT";
// Spell numbers have gaps, for example from 6 to 8 after BERSERK, so a position in the list cannot
// stand for the value and each number is written out.
constexpr const char* kSpells =
    "ANIMATE_DEAD 2, ANTI_MAGIC 3, ARMAGEDDON 4, BANISH 5, BERSERK 6, BIND_WOUND 8, BLESS 10, "
    "BLIND 11, BLOOD_FRENZY 12, BLOODLUST 13, SPARKS 14, CANCELLATION 15, HEAVENLY_SHIELD 16, "
    "CHAIN_LIGHTNING 17, PHANTOM_IMAGE 18, CLOUD_OF_CONFUSION 19, CONFUSION 21, COWARDICE 22, "
    "CURSE 23, DEATH_CALL 24, DISINTEGRATE 26, DISPEL 27, DISPLACEMENT 28, CELESTIAL_ARMOR 29, "
    "DIVINE_INTERVENTION 30, DEFENDER 31, HOLY_SHOUT 32, DRAGON_STRENGTH 33, UNHOLY_SONG 34, "
    "EXCORTISM 35, AURA_OF_FEAR 36, FIRE_BOLT 39, FIRE_RING 41, FIREBALL 43, FIRE_AURA 44, "
    "FIRST_STRIKE 45, FLIGHT 46, FORGETFULNESS 47, FORTUNE 48, GIANT_STRENGTH 51, "
    "GUARDIAN_ANGEL 53, HAND_OF_DEATH 54, HASTE 55, HEAL 56, SPIRITUAL_ARMOR 58, RETRIBUTION 59, "
    "HOLY_WORD 61, HYPNOTIZE 62, ICE_BOLT 63, CREATE_ILLUSION 64, IMPLOSION 65, INFERNO 66, "
    "LIFE_DRAIN 68, LIGHTNING 69, MAGIC_ARROW 71, MAGIC_FIST 72, MAGIC_LEECH 73, "
    "MAGIC_MIRROR 74, MANA_FLARE 77, MARTYR 79, MASS_BLESS 80, MASS_CANCELATION 81, "
    "MASS_CURSE 82, MASS_DISPEL 83, MASS_EXORTISM 84, MASS_FIRST_STRIKE 85, MASS_FORTUNE 86, "
    "MASS_SPEED 87, MASS_HEALING 88, MASS_MISFORTUNE 89, MASS_PRECISION 90, MASS_CHAOS_WARD 91, "
    "MASS_DEATH_WARD 92, MASS_NATURE_WARD 93, MASS_ORDER_WARD 94, MASS_SLAYER 95, MASS_SLOW 96, "
    "MASS_SNAKE_STRIKE 97, MASS_SORROW 98, MASS_FERVOR 99, MASS_WEAKNESS 100, MIRE 101, "
    "MISFORTUNE 102, SPEED 104, SLOW 105, PAIN_MIRROR 106, PATHFINDING 108, BLUR 109, "
    "PLAGUE 110, POISON 111, POWER_DRAIN 113, PRAYER 114, PRECISION 115, CHAOS_WARD 117, "
    "DEATH_WARD 118, NATURE_WARD 120, ORDER_WARD 121, QUICKSAND 123, RAISE_GHOST 124, "
    "RAISE_SCELETONS 125, RAISE_VAMPIRES 126, MASS_BLUR 127, DISRUPTING_RAY 128, "
    "CAT_REFLEXES 130, REGENERATION 131, NECROMANCY_WARD 135, SACRIFICE 136, SANCTUARY 137, "
    "SLAYER 140, FATIGUE 141, SNAKE_STRIKE 143, SONG_OF_PEACE 144, SORROW 145, "
    "SPELL_SHACKLE 147, MIRTH 148, STEAL_ALL_ENCHANTMENTS 149, STEAL_ENCHANTMENT 150, "
    "STONESKIN 151, SUMMON_ELF 155, SUMMON_WHITE_TIGER 156, SUMMON_AIR_ELEMENTAL 157, "
    "SUMMON_SHIP 158, SUMMON_EARTH_ELEMENTAL 163, SUMMON_FAERIE_DRAGON 164, "
    "SUMMON_FIRE_ELEMENTAL 165, SUMMON_GRIFFIN 166, SUMMON_LEPRECHAUN 169, SUMMON_MANTIS 170, "
    "SUMMON_PHOENIX 171, SUMMON_SATIR 172, SUMMON_SPRITE 173, WASP_SWARM 174, "
    "SUMMON_UNICORN 175, SUMMON_WATER_ELEMENTAL 176, SUMMON_WOLF 177, TELEPORT 178, "
    "TERRAIN_WALK 179, TOWN_GATE 181, VAMPIRIC_TOUCH 182, VISIONS 183, WEAKNESS 185, "
    "SUMMON_WASPWORT 187";

// Cuts a listing at its commas and drops the blanks before each name. Blanks after a name would
// stay.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    // Every item needs at least one character that is not a space. For a blank item, such as one
    // left by a comma and space at the end of a list, find_first_not_of gives npos and substr
    // throws.
    items.push_back(item.substr(item.find_first_not_of(' ')));
  }
  return items;
}

// "\n#define <prefix><name> <value>" for each name, valued from `first` on.
std::string Defines(const char* list, int first, const std::string& prefix = "") {
  std::string text;
  int value = first;
  for (const std::string& name : Split(list)) {
    // The newline goes before the define, as in the production output, so the text ends without
    // one and the next heading supplies its own. With kWanderModes and 1 as the first value, the
    // result starts with WANDER_UNDEFINED 1 and ends with WANDER_RUN 3.
    text += "\n#define " + prefix + name + " " + std::to_string(value++);
  }
  return text;
}

// Items of the form "NAME n" or "NAME n1 n2": the name and the number of
// column `column` (0 the first number).
std::string NumberedDefines(const char* list, int column) {
  std::string text;
  for (const std::string& item : Split(list)) {
    std::istringstream fields(item);
    std::string name, number;
    fields >> name;
    // Reads one number too many on purpose and keeps the last. For "GARRIZON 30 32", column 0
    // reads once and leaves 30, while column 1 reads twice and leaves 32. The number stays text,
    // so it is written exactly as listed.
    for (int i = 0; i <= column; ++i) fields >> number;
    text += "\n#define " + name + " " + number;
  }
  return text;
}

// Builds the complete expected text for one map. The format version affects the object types and
// nothing else. The order of the sections is part of what is tested, since the result is compared
// as a single string.
std::string ExpectedInclude(int formatVersion) {
  std::string text = "\n/********** Common Include Part **********/";
  text += "\n/********** EVENT_TYPE **********/" + Defines(kEventTypes, 1);
  text += "\n/********** EVENT_OBJECT **********/";
  // The layout changes at 29: version 28 takes the first column and version 29 the second.
  text += NumberedDefines(kObjectTypes, formatVersion < 29 ? 0 : 1);
  text += "\n/********** EVENT_WANDER (for armies and monsters) **********/";
  text += Defines(kWanderModes, 1);
  text += "\n/********** Color Bits **********/";
  // Doubled after each colour, so the seven names get 1, 2, 4, 8, 16, 32 and 64, which add up to
  // the 0x7F that the colour writer accepts as its maximum.
  int bit = 1;
  for (const std::string& color : Split(kColors)) {
    text += "\n#define B_" + color + " " + std::to_string(bit);
    bit <<= 1;
  }
  text += "\n/********** Players **********/" + Defines(kPlayers, 0, "P_");
  text += "\n/********** Colors **********/" + Defines(kColors, 0, "S_");
  text += "\n/********** Human AI Bits **********/\n#define HUMAN 1\n#define AI 2";
  text += "\n/********** Garrizons / Towns /Army / Hero **********/" + Defines(kArmyHero, 0);
  // The prefix keeps skills apart from spells: PATHFINDING and HEALING-like names could clash
  // otherwise, and PATHFINDING is indeed in both lists, as SKILL_PATHFINDING 15 and as spell 108.
  text += "\n/********** Secondary Skills **********/" + Defines(kSkills, 0, "SKILL_");
  text += "\n/********** Secondary Skill Levels **********/" + Defines(kSkillLevels, 0);
  // Base classes come before genders and creatures, which fixes the order of the repeated names
  // RANDOM and MAGE.
  text += "\n/********** Hero Base Classes **********/" + Defines(kBaseClasses, 0);
  text += "\n/********** Gender **********/" + Defines(kGenders, 0);
  text += "\n/********** Duration **********/" + Defines(kDurations, 0);
  text += "\n/********** Creatures **********/" + Defines(kCreatures, 0);
  text += "\n/********** Spells **********/" + NumberedDefines(kSpells, 0);
  // These values are not numbers from a listing, so the lines are typed in full. TRUE and FALSE
  // stand for function calls, while YES and NO are plain numbers, as the EVENT_OWNER_TURN lines
  // use them. The text ends with a newline after the last heading, so whatever is written next
  // starts on a fresh line.
  text +=
      "\n/********** Others **********/"
      "\n#define TRUE  f_True()"
      "\n#define FALSE f_False()"
      "\n#define YES   1"
      "\n#define NO    0"
      "\n#define BOMB  char"
      "\n\n/********** Campaign/Map Specific Include Part **********/"
      "\n/********** Local Variables **********/\n";
  return text;
}

// The lines that go into the source file rather than the include file. The include name appears as
// it was passed, without quotes or brackets.
constexpr const char* kSourceLines =
    "\n\n/********** Common Include Part and Local Variables **********/"
    "\n#include castle.h\n";

// Versions 28 and 29 sit on either side of the layout change. 0 and 40 lie far from it and show
// that the version is compared as a range, not matched against known numbers.
TEST(IncludeFile, WholeFileOfEachLayout) {
  // The GARRIZON line pins the layout column on both sides of the comparison.
  const struct {
    int formatVersion;
    // Both newlines belong to the pattern, so it matches a whole line and not the start of a
    // longer number.
    const char* garrizonLine;
  } kCases[] = {
      {28, "\n#define GARRIZON 30\n"},
      {29, "\n#define GARRIZON 32\n"},
      {0, "\n#define GARRIZON 30\n"},
      {40, "\n#define GARRIZON 32\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "version " << c.formatVersion);
    // One capture for each output, so text sent to the wrong one fails both comparisons. They are
    // new for each row, since the writer appends.
    fx::TextCapture source, include;
    WriteIncludeFile(source, include, "castle.h", c.formatVersion);
    EXPECT_EQ(source.str(), kSourceLines);
    EXPECT_EQ(include.str(), ExpectedInclude(c.formatVersion));
    EXPECT_NE(include.str().find(c.garrizonLine), std::string::npos);
  }
}

TEST(IncludeFile, CampaignOfBothLayoutsGetsOneCopyPerMap) {
  fx::TextCapture source, include;
  // The two calls stand for two maps of one campaign that share the same outputs. The second call
  // repeats the full text in its own layout instead of leaving out what is already defined.
  WriteIncludeFile(source, include, "two.h", 28);
  WriteIncludeFile(source, include, "two.h", 29);
  EXPECT_EQ(include.str(), ExpectedInclude(28) + ExpectedInclude(29));
  const std::string oneSource =
      "\n\n/********** Common Include Part and Local Variables **********/\n#include two.h\n";
  // The source gets its include line once per call too, even though the file name is the same.
  EXPECT_EQ(source.str(), oneSource + oneSource);
}

TEST(IncludeFile, MageAndRandomAreDefinedTwiceInOrder) {
  fx::TextCapture source, include;
  WriteIncludeFile(source, include, "castle.h", 28);
  const std::string text = include.str() + "\n";
  // The newline at the end of each pattern matters: without it "MAGE 3" would also be found inside
  // "MAGE 35", and the check for a single occurrence would fail.
  const struct {
    const char* first;
    const char* second;
  } kCases[] = {
      {"\n#define MAGE 3\n", "\n#define MAGE 35\n"},      // base class, then creature
      {"\n#define RANDOM 11\n", "\n#define RANDOM 2\n"},  // base class, then gender
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    const size_t first = text.find(c.first);
    const size_t second = text.find(c.second);
    // Both positions must be real before they are compared, because npos is the largest size_t and
    // would pass as "later" for a missing second define.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Searching on from one past the first hit proves that each of the two lines occurs exactly
    // once.
    EXPECT_EQ(text.find(c.first, first + 1), std::string::npos);
    EXPECT_EQ(text.find(c.second, second + 1), std::string::npos);
  }
  // Every player name the source writes is defined, P_NO_ONE too.
  EXPECT_NE(text.find("\n#define P_NO_ONE 9\n"), std::string::npos);
}

TEST(CustomFunctionSection, HeadingEntriesAndClosingNewline) {
  const std::string kHeading =
      "\n/********** Custom Functions (in triggerable events) **********/\n";
  const std::vector<CustomFunctionEntry> noEntries;
  // Each entry holds a map number, a function name and its parameter names. Map 0 returns after
  // map 1 to show that entries keep their order: a MAP_NUMBER line is written when the number
  // differs from the entry before, so map 0 gets its line twice, while Reward and Tick share one.
  const std::vector<CustomFunctionEntry> grouped = {
      {0, "Reward", {"amount", "who"}},
      {0, "Tick", {}},
      {1, "Open", {"gate"}},
      {0, "Again", {}},
  };
  // A negative first number would expose a writer that starts from a reserved "no map yet" value
  // and so leaves out the first MAP_NUMBER line.
  const std::vector<CustomFunctionEntry> startsAtMinusTwo = {{-2, "Odd", {}}};
  const struct {
    const char* what;
    // Held by reference, so the vectors are named variables declared before the table and outlive
    // it.
    const std::vector<CustomFunctionEntry>& entries;
    std::string expected;
  } kCases[] = {
      {"no entries", noEntries, kHeading + "\n"},
      {"grouped by map", grouped,
       kHeading + "\n#define MAP_NUMBER 0\nReward(amount,who);\nTick();"
                  "\n#define MAP_NUMBER 1\nOpen(gate);"
                  "\n#define MAP_NUMBER 0\nAgain();\n"},
      // The first entry writes its map number whatever the number is.
      {"any first map", startsAtMinusTwo, kHeading + "\n#define MAP_NUMBER -2\nOdd();\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fx::TextCapture include;
    WriteCustomFunctionSection(include, c.entries);
    EXPECT_EQ(include.str(), c.expected);
  }
  fx::TextCapture plain;
  // Called without a list, the function must give the same text as with an empty one: the heading
  // and the closing newline.
  WriteCustomFunctionSection(plain);
  EXPECT_EQ(plain.str(), kHeading + "\n");
}

}  // namespace
}  // namespace mw
