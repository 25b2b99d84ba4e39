// The name writers and the include file.
//
// A writer looks its value up by position in its table (name_tables.h) and
// writes the bare name; a value outside the table is reported on the console
// with the writer's own range message and written as nothing (in the dump)
// or as its number (in the script source, which must compile back to the
// value it was written from), and the run goes on. The messages are fixed
// texts, including the "(0...2)" of skill levels and base classes.
//
// The include file is written once per map, right after the map is read, with
// the object-type numbers of that map's numbering: a campaign mixing 1.x, 2.x
// and newest-editor maps gets each copy with its own numbers, and the
// compiler, reading the copies in order, holds the last ones.
#include "source/names.h"

#include <ostream>
#include <string_view>

#include "base/console.h"
#include "script/name_tables.h"

namespace mw {
namespace {

using namespace names;

template <std::size_t N>
const char* NameAt(const NameRow (&rows)[N], int value) {
  if (value < 0 || value >= static_cast<int>(N)) return nullptr;
  return rows[value].name;
}

void WriteUnnamed(TextOut& out, int value, Unnamed unnamed) {
  if (unnamed == kUnnamedNumber) out.Decimal(value);
}

// Writes the name of `value`, or prints `message` with the value.
template <std::size_t N>
void WriteNameOrReport(TextOut& out, const NameRow (&rows)[N], int value, const char* message,
                       Unnamed unnamed = kUnnamedNothing) {
  if (const char* name = NameAt(rows, value)) {
    out << name;
  } else {
    Console() << Format(message, value);
    WriteUnnamed(out, value, unnamed);
  }
}

const char* PlayerName(int player) {
  if (player >= 0 && player < static_cast<int>(std::size(kRelativePlayers))) {
    return kRelativePlayers[player].name;
  }
  return NameAt(kColors, player - static_cast<int>(std::size(kRelativePlayers)));
}

void WriteColorBits(TextOut& out, int bits, Unnamed unnamed) {
  if (bits < 1 || bits > 0x7F) {
    Console() << Format("\n *** Error *** Color bits is out of range (1...0x7F) : %02x",
                        static_cast<unsigned>(bits));
    WriteUnnamed(out, bits, unnamed);
    return;
  }
  if (!out.On()) return;
  std::string_view separator = "B_";
  for (const NameRow& color : kColors) {
    if (bits & (1 << color.value)) {
      out << separator << color.name;
      separator = " + B_";
    }
  }
}

// "\n#define NAME value" for every row whose value lies in first..last.
template <std::size_t N>
void DefineRows(TextOut& include, const NameRow (&rows)[N], int first, int last,
                const char* prefix = "") {
  for (const NameRow& row : rows) {
    if (row.value < first || row.value > last) continue;
    include << "\n#define " << prefix << row.name << ' ' << row.value;
  }
}

template <std::size_t N>
void DefineAll(TextOut& include, const NameRow (&rows)[N]) {
  DefineRows(include, rows, 0, static_cast<int>(N) - 1);
}

}  // namespace

const char* SkillName(int skill) {
  if (skill < 0 || skill >= kSkillCount) return nullptr;
  constexpr int kGroups = static_cast<int>(std::size(kSkillGroups));
  if (skill < kGroups) return kSkillGroups[skill].primary;
  const int secondary = skill - kGroups;
  return kSkillGroups[secondary / 3].secondary[secondary % 3];
}

void WriteSkillName(TextOut& out, int skill, Unnamed unnamed) {
  if (const char* name = SkillName(skill)) {
    out << "SKILL_" << name;
  } else {
    Console() << Format("\n *** Error *** Skill is out of range : %i", skill);
    WriteUnnamed(out, skill, unnamed);
  }
}

void WriteSkillLevelName(TextOut& out, int level, Unnamed unnamed) {
  WriteNameOrReport(out, kSkillLevels, level,
                    "\n *** Error *** SkillLevel is out of range (0...2) : %i", unnamed);
}

void WriteBaseClassName(TextOut& out, int baseClass) {
  WriteNameOrReport(out, kBaseClasses, baseClass,
                    "\n *** Error *** BaseClass is out of range (0...2) : %i");
}

void WriteGenderName(TextOut& out, int gender) {
  WriteNameOrReport(out, kGenders, gender, "\n *** Error *** Gender is out of range (0...2) : %i");
}

void WriteHumanAIName(TextOut& out, int bits, Unnamed unnamed) {
  if (bits < 0 || bits > 3) {
    Console() << Format("\n *** Error *** Human/AI bits is out of range (0...3) : %i", bits);
    WriteUnnamed(out, bits, unnamed);
    return;
  }
  if (!out.On()) return;
  if (bits == 0) {
    WriteUnnamed(out, bits, unnamed);
    return;
  }
  const char* separator = "";
  for (const NameRow& bit : kHumanAIBits) {
    if (bits & (1 << bit.value)) {
      out << separator << bit.name;
      separator = " + ";
    }
  }
}

void WriteArmyHeroName(TextOut& out, int selector, Unnamed unnamed) {
  WriteNameOrReport(out, kArmyHeroSelectors, selector,
                    "\n *** Error *** Army/Hero is out of range (0...9) : %i", unnamed);
}

void WriteDurationName(TextOut& out, int duration, Unnamed unnamed) {
  WriteNameOrReport(out, kDurations, duration,
                    "\n *** Error *** Duration is out of range (0...1) : %i", unnamed);
}

void WriteCreatureName(TextOut& out, int creature, Unnamed unnamed) {
  WriteNameOrReport(out, kCreatures, creature,
                    "\n *** Error *** Creature is out of range (0...66) : %i", unnamed);
}

void WriteColorName(TextOut& out, int value, int mode, Unnamed unnamed) {
  if (mode == kColorBits) {
    WriteColorBits(out, value, unnamed);
  } else if (mode == kColorPlayer) {
    if (const char* name = PlayerName(value)) {
      out << "P_" << name;
    } else {
      Console() << Format("\n *** Error *** Color index is out of range (0...9) : %i", value);
      WriteUnnamed(out, value, unnamed);
    }
  } else if (const char* name = NameAt(kColors, value)) {
    out << "S_" << name;
  } else {
    Console() << Format("\n *** Error *** Color index is out of range (0...6) : %i", value);
    WriteUnnamed(out, value, unnamed);
  }
}

const char* SpellNameAt(int i) {
  if (i < 0 || i >= kSpellCount) return nullptr;
  return kSpells[i].name;
}

int SpellNumberAt(int i) {
  if (i < 0 || i >= kSpellCount) return kSpells[kSpellCount].number;
  return kSpells[i].number;
}

const char* ObjectTypeName(int formatVersion, int type) {
  return ObjectTypeName(NumberingOf(formatVersion), type);
}

void WriteIncludeFile(TextOut& source, TextOut& include, const std::string& includeName,
                      int formatVersion) {
  WriteIncludeFile(source, include, includeName, NumberingOf(formatVersion));
}

void WriteIncludeFile(TextOut& source, TextOut& include, const std::string& includeName,
                      Numbering numbering) {
  source << "\n\n/********** Common Include Part and Local Variables **********/";
  source << "\n#include " << includeName << '\n';

  // Every value below lies in its table: no writer reports anything, and an
  // include file that is off needs none of it.
  if (!include.On()) return;

  include << "\n/********** Common Include Part **********/";

  include << "\n/********** EVENT_TYPE **********/";
  DefineRows(include, kEventTypes, 1, 21);

  include << "\n/********** EVENT_OBJECT **********/";
  for (const ObjectTypeRow* row = kObjectTypes; row->name != nullptr; ++row) {
    include << "\n#define " << row->name << ' '
            << EventObjectCode(numbering, row->type1x, row->type2x);
  }

  include << "\n/********** EVENT_WANDER (for armies and monsters) **********/";
  DefineRows(include, kWanderModes, 1, 3);

  include << "\n/********** Color Bits **********/";
  for (const NameRow& color : kColors) {
    include << "\n#define ";
    WriteColorName(include, 1 << color.value, kColorBits);
    include << ' ' << (1 << color.value);
  }

  // Players 0..9, the last one P_NO_ONE: every name the player writer
  // writes.
  include << "\n/********** Players **********/";
  for (int player = 0; player <= 9; ++player) {
    include << "\n#define ";
    WriteColorName(include, player, kColorPlayer);
    include << ' ' << player;
  }

  include << "\n/********** Colors **********/";
  DefineRows(include, kColors, 0, kColorCount - 1, "S_");

  include << "\n/********** Human AI Bits **********/";
  for (const NameRow& bit : kHumanAIBits) {
    include << "\n#define " << bit.name << ' ' << (1 << bit.value);
  }

  include << "\n/********** Garrizons / Towns /Army / Hero **********/";
  DefineAll(include, kArmyHeroSelectors);

  include << "\n/********** Secondary Skills **********/";
  for (int skill = 0; skill < kSkillCount; ++skill) {
    include << "\n#define ";
    WriteSkillName(include, skill);
    include << ' ' << skill;
  }

  include << "\n/********** Secondary Skill Levels **********/";
  DefineAll(include, kSkillLevels);
  include << "\n/********** Hero Base Classes **********/";
  DefineAll(include, kBaseClasses);
  include << "\n/********** Gender **********/";
  DefineAll(include, kGenders);
  include << "\n/********** Duration **********/";
  DefineAll(include, kDurations);
  include << "\n/********** Creatures **********/";
  DefineAll(include, kCreatures);

  include << "\n/********** Spells **********/";
  for (const SpellRow* spell = kSpells; spell->name != nullptr; ++spell) {
    include << "\n#define " << spell->name << ' ' << spell->number;
  }

  include << "\n/********** Others **********/"
          << "\n#define TRUE  f_True()"
          << "\n#define FALSE f_False()"
          << "\n#define YES   1"
          << "\n#define NO    0"
          << "\n#define BOMB  char";
  include << "\n\n/********** Campaign/Map Specific Include Part **********/";
  include << "\n/********** Local Variables **********/\n";
}

}  // namespace mw
