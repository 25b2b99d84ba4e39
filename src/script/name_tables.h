// The name tables of the generated script source.
//
// The source writes game values by name (P_RED, SKILL_MAGIC_RESISTANCE,
// ANGEL) and the include file defines every name with #define, so that the
// source compiles again. Each table lists its names in value order; where a
// name's value is its position, the row carries the value as well, so the
// table reads like the include file it produces and a row out of place fails
// to compile (see CountsUp below). Spells and object types carry their own
// numbers, which have gaps; both end with a row without a name, the end mark
// that the walks stop at.
#pragma once

#include <cstddef>
#include <iterator>

namespace mw::names {

// A name whose value is its position in the table.
struct NameRow {
  int value;
  const char* name;
};

// A spell and its spell number.
struct SpellRow {
  const char* name;
  int number;
};

// An EVENT_OBJECT name and its object type in the 1.x layout (format version
// below 29) and the 2.x layout (29 and above).
struct ObjectTypeRow {
  const char* name;
  int type1x;
  int type2x;
};

// A primary skill and its three secondary skills.
struct SkillGroupRow {
  int group;
  const char* primary;
  const char* secondary[3];
};

template <std::size_t N>
constexpr bool CountsUp(const NameRow (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].value != static_cast<int>(i)) return false;
  }
  return true;
}

// clang-format off

// Colour indexes; also the colour bits (bit i for colour i) and players 3..9.
inline constexpr NameRow kColors[] = {
  // value  name
  {0, "RED"},
  {1, "BLUE"},
  {2, "GREEN"},
  {3, "ORANGE"},
  {4, "PURPLE"},
  {5, "TEAL"},
  {6, "NO_ONE"},
};

// The players before the colours; players 3..9 are the colours in order.
inline constexpr NameRow kRelativePlayers[] = {
  // value  name
  {0, "THIS_OWNER"},
  {1, "CURRENT"},
  {2, "OPPOSITE"},
};

// Human/AI bit sets: bit 0 and bit 1.
inline constexpr NameRow kHumanAIBits[] = {
  // bit  name
  {0, "HUMAN"},
  {1, "AI"},
};

inline constexpr NameRow kArmyHeroSelectors[] = {
  // value  name
  { 0, "THIS_ARMY"},
  { 1, "FIRST_HERO_IN_THIS_ARMY"},
  { 2, "FIRST_HERO_IN_GARRISON"},
  { 3, "ANY_HERO_IN_OPPOSING_ARMY"},
  { 4, "MOST_POWERFUL_HERO_IN_THIS_ARMY"},
  { 5, "MOST_POWERFUL_HERO_IN_GARRISON"},
  { 6, "MOST_POWERFUL_HERO_IN_OPPOSING_ARMY"},
  { 7, "LEAST_POWERFUL_HERO_IN_THIS_ARMY"},
  { 8, "LEAST_POWERFUL_HERO_IN_GARRISON"},
  { 9, "LEAST_POWERFUL_HERO_IN_OPPOSING_ARMY"},
};

// Skill numbers 0..8 are the primaries of groups 0..8; a number s from 9 on
// is secondary (s - 9) mod 3 of group (s - 9) div 3.
inline constexpr SkillGroupRow kSkillGroups[] = {
  // group  primary          secondary 1      secondary 2     secondary 3
  {0, "TACTICS",      {"OFFENSE",     "DEFENSE",      "LEADERSHIP"}},
  {1, "COMBAT",       {"MELEE",       "ARCHERY",      "MAGIC_RESISTANCE"}},
  {2, "SCOUTING",     {"PATHFINDING", "SEAMANSHIP",   "STEALTH"}},
  {3, "NOBILITY",     {"ESTATES",     "MINING",       "DIPLOMACY"}},
  {4, "LIFE_MAGIC",   {"HEALING",     "SPIRITUALITY", "RESURRECTION"}},
  {5, "ORDER_MAGIC",  {"ENCHANTMENT", "WIZARDRY",     "CHARM"}},
  {6, "DEATH_MAGIC",  {"OCCULTISM",   "DEMONOLOGY",   "NECROMANCY"}},
  {7, "CHAOS_MAGIC",  {"CONJURATION", "PYROMANCY",    "SORCERY"}},
  {8, "NATURE_MAGIC", {"HERBALISM",   "MEDITATION",   "SUMMONING"}},
};

inline constexpr NameRow kSkillLevels[] = {
  // value  name
  {0, "BASIC"},
  {1, "ADVANCED"},
  {2, "EXPERT"},
  {3, "MASTER"},
  {4, "GRANDMASTER"},
};

inline constexpr NameRow kBaseClasses[] = {
  // value  name
  { 0, "KNIGHT"},
  { 1, "PRIEST"},
  { 2, "LORD"},
  { 3, "MAGE"},
  { 4, "DEATH_KNIGHT"},
  { 5, "NEROMANCER"},
  { 6, "THIEF"},
  { 7, "SORCERER"},
  { 8, "ARCHER"},
  { 9, "DRUID"},
  {10, "BARBARIAN"},
  {11, "RANDOM"},
};

inline constexpr NameRow kGenders[] = {
  // value  name
  {0, "FEMALE"},
  {1, "MALE"},
  {2, "RANDOM"},
};

inline constexpr NameRow kDurations[] = {
  // value  name
  {0, "UNTIL_NEXT_BATTLE"},
  {1, "PERMANENT"},
};

inline constexpr NameRow kCreatures[] = {
  // value  name
  { 0, "AIR_ELEMENTAL"},
  { 1, "ANGEL"},
  { 2, "BALLISTA"},
  { 3, "BANDIT"},
  { 4, "BEHEMOTH"},
  { 5, "EVIL_EYE"},
  { 6, "BLACK_DRAGON"},
  { 7, "BONE_DRAGON"},
  { 8, "CENTAUR"},
  { 9, "CERBERUS"},
  {10, "CHAMPION"},
  {11, "CROSSBOWMAN"},
  {12, "CRUSADER"},
  {13, "CYCLOPS"},
  {14, "VENOM_SPAWN"},
  {15, "DEVIL"},
  {16, "DRAGON_GOLEM"},
  {17, "DWARF"},
  {18, "EARTH_ELEMENTAL"},
  {19, "EFREET"},
  {20, "ELF"},
  {21, "FAERIE_DRAGON"},
  {22, "FIRE_ELEMENTAL"},
  {23, "GARGOYLE"},
  {24, "GENIE"},
  {25, "GHOST"},
  {26, "BERSERKER"},
  {27, "GOLD_GOLEM"},
  {28, "GRIFFIN"},
  {29, "HALFLING"},
  {30, "HARPY"},
  {31, "HYDRA"},
  {32, "ICE_DEMON"},
  {33, "IMP"},
  {34, "LEPRECHAUN"},
  {35, "MAGE"},
  {36, "MANTIS"},
  {37, "MEDUSA"},
  {38, "MERMAIDS"},
  {39, "MINOTAUR"},
  {40, "MONK"},
  {41, "MUMMY"},
  {42, "NAGA"},
  {43, "NIGHTMARE"},
  {44, "NOMAD"},
  {45, "OGRE_MAGE"},
  {46, "ORC"},
  {47, "PEASANT"},
  {48, "PHOENIX"},
  {49, "PIKEMAN"},
  {50, "PIRATE"},
  {51, "SATYR"},
  {52, "SEA_MONSTERS"},
  {53, "SKELETON"},
  {54, "SQUIRE"},
  {55, "SPRITE"},
  {56, "THUNDERBIRD"},
  {57, "TITAN"},
  {58, "TROGLODITE"},
  {59, "TROLL"},
  {60, "UNICORN"},
  {61, "VAMPIRE"},
  {62, "WATER_ELEMENTAL"},
  {63, "WHITE_TIGER"},
  {64, "WOLF"},
  {65, "ZOMBIE"},
  {66, "WASPWORT"},
};

inline constexpr SpellRow kSpells[] = {
  // name                    number
  {"ANIMATE_DEAD",              2},
  {"ANTI_MAGIC",                3},
  {"ARMAGEDDON",                4},
  {"BANISH",                    5},
  {"BERSERK",                   6},
  {"BIND_WOUND",                8},
  {"BLESS",                    10},
  {"BLIND",                    11},
  {"BLOOD_FRENZY",             12},
  {"BLOODLUST",                13},
  {"SPARKS",                   14},
  {"CANCELLATION",             15},
  {"HEAVENLY_SHIELD",          16},
  {"CHAIN_LIGHTNING",          17},
  {"PHANTOM_IMAGE",            18},
  {"CLOUD_OF_CONFUSION",       19},
  {"CONFUSION",                21},
  {"COWARDICE",                22},
  {"CURSE",                    23},
  {"DEATH_CALL",               24},
  {"DISINTEGRATE",             26},
  {"DISPEL",                   27},
  {"DISPLACEMENT",             28},
  {"CELESTIAL_ARMOR",          29},
  {"DIVINE_INTERVENTION",      30},
  {"DEFENDER",                 31},
  {"HOLY_SHOUT",               32},
  {"DRAGON_STRENGTH",          33},
  {"UNHOLY_SONG",              34},
  {"EXCORTISM",                35},
  {"AURA_OF_FEAR",             36},
  {"FIRE_BOLT",                39},
  {"FIRE_RING",                41},
  {"FIREBALL",                 43},
  {"FIRE_AURA",                44},
  {"FIRST_STRIKE",             45},
  {"FLIGHT",                   46},
  {"FORGETFULNESS",            47},
  {"FORTUNE",                  48},
  {"GIANT_STRENGTH",           51},
  {"GUARDIAN_ANGEL",           53},
  {"HAND_OF_DEATH",            54},
  {"HASTE",                    55},
  {"HEAL",                     56},
  {"SPIRITUAL_ARMOR",          58},
  {"RETRIBUTION",              59},
  {"HOLY_WORD",                61},
  {"HYPNOTIZE",                62},
  {"ICE_BOLT",                 63},
  {"CREATE_ILLUSION",          64},
  {"IMPLOSION",                65},
  {"INFERNO",                  66},
  {"LIFE_DRAIN",               68},
  {"LIGHTNING",                69},
  {"MAGIC_ARROW",              71},
  {"MAGIC_FIST",               72},
  {"MAGIC_LEECH",              73},
  {"MAGIC_MIRROR",             74},
  {"MANA_FLARE",               77},
  {"MARTYR",                   79},
  {"MASS_BLESS",               80},
  {"MASS_CANCELATION",         81},
  {"MASS_CURSE",               82},
  {"MASS_DISPEL",              83},
  {"MASS_EXORTISM",            84},
  {"MASS_FIRST_STRIKE",        85},
  {"MASS_FORTUNE",             86},
  {"MASS_SPEED",               87},
  {"MASS_HEALING",             88},
  {"MASS_MISFORTUNE",          89},
  {"MASS_PRECISION",           90},
  {"MASS_CHAOS_WARD",          91},
  {"MASS_DEATH_WARD",          92},
  {"MASS_NATURE_WARD",         93},
  {"MASS_ORDER_WARD",          94},
  {"MASS_SLAYER",              95},
  {"MASS_SLOW",                96},
  {"MASS_SNAKE_STRIKE",        97},
  {"MASS_SORROW",              98},
  {"MASS_FERVOR",              99},
  {"MASS_WEAKNESS",           100},
  {"MIRE",                    101},
  {"MISFORTUNE",              102},
  {"SPEED",                   104},
  {"SLOW",                    105},
  {"PAIN_MIRROR",             106},
  {"PATHFINDING",             108},
  {"BLUR",                    109},
  {"PLAGUE",                  110},
  {"POISON",                  111},
  {"POWER_DRAIN",             113},
  {"PRAYER",                  114},
  {"PRECISION",               115},
  {"CHAOS_WARD",              117},
  {"DEATH_WARD",              118},
  {"NATURE_WARD",             120},
  {"ORDER_WARD",              121},
  {"QUICKSAND",               123},
  {"RAISE_GHOST",             124},
  {"RAISE_SCELETONS",         125},
  {"RAISE_VAMPIRES",          126},
  {"MASS_BLUR",               127},
  {"DISRUPTING_RAY",          128},
  {"CAT_REFLEXES",            130},
  {"REGENERATION",            131},
  {"NECROMANCY_WARD",         135},
  {"SACRIFICE",               136},
  {"SANCTUARY",               137},
  {"SLAYER",                  140},
  {"FATIGUE",                 141},
  {"SNAKE_STRIKE",            143},
  {"SONG_OF_PEACE",           144},
  {"SORROW",                  145},
  {"SPELL_SHACKLE",           147},
  {"MIRTH",                   148},
  {"STEAL_ALL_ENCHANTMENTS",  149},
  {"STEAL_ENCHANTMENT",       150},
  {"STONESKIN",               151},
  {"SUMMON_ELF",              155},
  {"SUMMON_WHITE_TIGER",      156},
  {"SUMMON_AIR_ELEMENTAL",    157},
  {"SUMMON_SHIP",             158},
  {"SUMMON_EARTH_ELEMENTAL",  163},
  {"SUMMON_FAERIE_DRAGON",    164},
  {"SUMMON_FIRE_ELEMENTAL",   165},
  {"SUMMON_GRIFFIN",          166},
  {"SUMMON_LEPRECHAUN",       169},
  {"SUMMON_MANTIS",           170},
  {"SUMMON_PHOENIX",          171},
  {"SUMMON_SATIR",            172},
  {"SUMMON_SPRITE",           173},
  {"WASP_SWARM",              174},
  {"SUMMON_UNICORN",          175},
  {"SUMMON_WATER_ELEMENTAL",  176},
  {"SUMMON_WOLF",             177},
  {"TELEPORT",                178},
  {"TERRAIN_WALK",            179},
  {"TOWN_GATE",               181},
  {"VAMPIRIC_TOUCH",          182},
  {"VISIONS",                 183},
  {"WEAKNESS",                185},
  {"SUMMON_WASPWORT",         187},
  {nullptr,                   -1},
};

// Event kinds; 0 and 22 stand for kinds outside 1..21 and get no #define.
inline constexpr NameRow kEventTypes[] = {
  // value  name
  { 0, "--- not defined ---"},
  { 1, "MAP_TIMED"},
  { 2, "MAP_TRIGGERED"},
  { 3, "MAP_CONTINUOUS"},
  { 4, "MAP_PLACED"},
  { 5, "ARMY_TIMED"},
  { 6, "ARMY_TRIGGERED"},
  { 7, "ARMY_CONTINUOUS"},
  { 8, "OBJECT_TRIGGERED_EVENT"},
  { 9, "OBJECT_TIMED_EVENT"},
  {10, "OBJECT_CONTINUOUS_EVENT"},
  {11, "OBJECT_STD_ATTACKED_EVENT"},
  {12, "OBJECT_STD_CAPTURED_EVENT"},
  {13, "OBJECT_STD_VICTORIOUS_EVENT"},
  {14, "OBJECT_STD_ENTERED_EVENT"},
  {15, "OBJECT_STD_ENCOUNTERED_EVENT"},
  {16, "OBJECT_STD_DEFEATED_EVENT"},
  {17, "OBJECT_STD_TRIGGERED_SCRIPT"},
  {18, "OBJECT_STD_QUESTREQUEST_SCRIPT"},
  {19, "OBJECT_STD_COMPLETEON_SCRIPT"},
  {20, "PLACEDEVENT_ACTION"},
  {21, "BOMB_PLACEHOLDER"},
  {22, "+++ not defined +++"},
};

// Wander modes of armies and monsters; 0 gets no #define.
inline constexpr NameRow kWanderModes[] = {
  // value  name
  {0, "--- not defined ---"},
  {1, "WANDER_UNDEFINED"},
  {2, "WANDER_GUARD"},
  {3, "WANDER_RUN"},
};

// Searched in row order. HERO is no map object: it stands for a hero's own
// events and keeps 500 in both layouts.
inline constexpr ObjectTypeRow kObjectTypes[] = {
  // name                   1.x   2.x
  {"ARMY",                    9,    9},
  {"GARRIZON",               30,   32},
  {"PRIZON",                 54,   56},
  {"SHIPYARD",               78,   80},
  {"BOMBA",                  21,   23},
  {"PLACEDEVENT",            23,   25},
  {"DWELLING",               19,   21},
  {"GATE",                   55,   57},
  {"QUEST",                  56,   58},
  {"SEER",                   74,   76},
  {"PANDORA",                50,   52},
  {"LIGHTHOUSE",             36,   38},
  {"GATEWAY_1",              31,   33},
  {"GATEWAY_2",              87,   89},
  {"GATEWAY_3",              88,   90},
  {"RANDOM_DWELLING",        59,   61},
  {"MINE",                   42,   44},
  {"ABANDONED_MINE",          0,    0},
  {"MATERIAL_GENERATOR_1",   70,   72},
  {"MATERIAL_GENERATOR_2",   99,  101},
  {"MATERIAL_GENERATOR_3",  100,  102},
  {"TOWN",                   92,   94},
  {"CARRYOVER_HERO",         13,   13},
  {"RANDOM_STACK_1",         61,   63},
  {"RANDOM_STACK_2",         63,   65},
  {"RANDOM_TOWN",            69,   71},
  {"HERO",                  500,  500},
  {nullptr,                  -1,   -1},
};

// clang-format on

inline constexpr int kColorCount = 7;
inline constexpr int kPlayerCount = 10;  // 3 relative players and the 7 colours
inline constexpr int kSkillCount = 36;
inline constexpr int kSpellCount = 142;  // rows with a name
inline constexpr int kObjectTypeCount = 27;

static_assert(std::size(kColors) == kColorCount && CountsUp(kColors));
static_assert(std::size(kRelativePlayers) == 3 && CountsUp(kRelativePlayers));
static_assert(std::size(kHumanAIBits) == 2 && CountsUp(kHumanAIBits));
static_assert(std::size(kArmyHeroSelectors) == 10 && CountsUp(kArmyHeroSelectors));
static_assert(std::size(kSkillGroups) * 4 == kSkillCount);
static_assert(std::size(kSkillLevels) == 5 && CountsUp(kSkillLevels));
static_assert(std::size(kBaseClasses) == 12 && CountsUp(kBaseClasses));
static_assert(std::size(kGenders) == 3 && CountsUp(kGenders));
static_assert(std::size(kDurations) == 2 && CountsUp(kDurations));
static_assert(std::size(kCreatures) == 67 && CountsUp(kCreatures));
static_assert(std::size(kSpells) == kSpellCount + 1);
static_assert(std::size(kEventTypes) == 23 && CountsUp(kEventTypes));
static_assert(std::size(kWanderModes) == 4 && CountsUp(kWanderModes));
static_assert(std::size(kObjectTypes) == kObjectTypeCount + 1);

}  // namespace mw::names
