// Named constants: the tables that turn game values into the names the
// generated source uses (P_RED, SKILL_MAGIC_RESISTANCE, ANGEL, ...), the name
// writers, and the include file that defines every such name.
#pragma once

#include <string>

#include "base/text_out.h"
#include "campaign/object_tables.h"

namespace mw {

// What a writer writes for a value that has no name: nothing (the dump,
// which shows the range message instead), or the value as a decimal number
// (the script source, which must compile back to the same value).
enum Unnamed : int { kUnnamedNothing = 0, kUnnamedNumber = 1 };

// Each writer writes the value's name into `out` (nothing else); for a value
// outside its table it prints its range message on the console and writes
// what `unnamed` says. None of them stops the run.
void WriteSkillName(TextOut& out, int skill,
                    Unnamed unnamed = kUnnamedNothing);  // "SKILL_%s", 0..35
void WriteSkillLevelName(TextOut& out, int level, Unnamed unnamed = kUnnamedNothing);  // 0..4
void WriteBaseClassName(TextOut& out, int baseClass);                                  // 0..11
void WriteGenderName(TextOut& out, int gender);                                        // 0..2
// 0..3, "HUMAN + AI"; 0 names no bit, and is written as the number 0 when
// numbers are asked for.
void WriteHumanAIName(TextOut& out, int bits, Unnamed unnamed = kUnnamedNothing);
void WriteArmyHeroName(TextOut& out, int selector, Unnamed unnamed = kUnnamedNothing);  // 0..9
void WriteDurationName(TextOut& out, int duration, Unnamed unnamed = kUnnamedNothing);  // 0..1
void WriteCreatureName(TextOut& out, int creature, Unnamed unnamed = kUnnamedNothing);  // 0..66

enum ColorNameMode : int { kColorIndex = 0, kColorBits = 1, kColorPlayer = 2 };
// Mode 1: colour bits 1..0x7F as "B_RED + B_GREEN"; mode 2: players 0..9 as
// "P_%s"; any other mode: colours 0..6 as "S_%s".
void WriteColorName(TextOut& out, int value, int mode, Unnamed unnamed = kUnnamedNothing);

// A skill's name without the SKILL_ prefix, or nullptr outside 0..35.
const char* SkillName(int skill);

// The i-th spell of the table: its name (nullptr past the end) and number.
const char* SpellNameAt(int i);
int SpellNumberAt(int i);

// The EVENT_OBJECT name of an object type in a map of `formatVersion`
// (tables for versions below 29 and from 29), or nullptr.
const char* ObjectTypeName(int formatVersion, int type);
// The same for a type code of a numbering: ObjectTypeName(Numbering, int)
// of object_tables.h.

// The include part of one map: two lines into the source file (a heading and
// "#include <includeName>"), and into the include file the definitions of
// every named constant for a map of `formatVersion`, its object types in the
// map's numbering (by default the one of its format version).
void WriteIncludeFile(TextOut& source, TextOut& include, const std::string& includeName,
                      int formatVersion);
void WriteIncludeFile(TextOut& source, TextOut& include, const std::string& includeName,
                      Numbering numbering);

}  // namespace mw
