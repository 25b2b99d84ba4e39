// Expected texts of the dump tests, written out from the format of the files
// rather than produced by the writers under test.
//
// The events of the fixtures keep the builder's default fields (ID 0x20000,
// whom 0x3F, human/AI 3, day 1, period 0, no resources, no message), so each
// event's block in the source and its lines in the dump depend only on its
// kind, its name and whether its script is empty or the one-command body
// `Live()` gives it.
#pragma once

#include <string>

#include "fixture/builder.h"

namespace mw::fx::expect {

// A script of one command: a "seq" holding "no_op".
inline Script LiveBody() { return sc::Seq({sc::NoOp()}); }
inline Event Live(std::string name = {}) { return Event().Name(std::move(name)).Body(LiveBody()); }
inline Event Empty(std::string name = {}) { return Event().Name(std::move(name)); }

// ---- Source file ------------------------------------------------------------

inline const std::string kWhom =
    "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
    "\n#define EVENT_HUMANAI    HUMAN + AI";
inline const std::string kResources =
    "\n#define EVENT_GOLD       0\n#define EVENT_WOOD       0\n#define EVENT_ORE        0"
    "\n#define EVENT_CRYSTAL    0\n#define EVENT_SULFUR     0\n#define EVENT_MERCURY    0"
    "\n#define EVENT_GEMS       0";
inline const std::string kMessage = "\n#define EVENT_MESSAGE    \"\"";
inline const std::string kFirstDay = "\n#define EVENT_FIRST_DAY  1\n#define EVENT_PERIOD     0";

inline std::string NameLine(const std::string& id) {
  return "\n#define EVENT_NAME       \"" + id + "\"";
}
inline std::string NumberLine(int n) { return "\n#define EVENT_NUMBER     " + std::to_string(n); }
// The function of an event block; `live` selects the body of LiveBody().
inline std::string Function(const std::string& header, bool live = true) {
  return "\n/*********************************/\n" + header + "(){" +
         (live ? "\n    f_NoOperation();" : "") + "\n}";
}

// Object events.
inline std::string StdBlock(const std::string& kind, bool live = true) {
  return "\n/*** Standard Object Event ***/\n#define EVENT_TYPE       " + kind + kWhom +
         kResources + kMessage + Function("ScriptBody", live);
}
inline std::string TrigBlock(const std::string& id, bool live = true) {
  return "\n/*** Triggerable Object Event ***/\n#define EVENT_TYPE       ARMY_TRIGGERED" +
         NameLine(id) + kWhom + kResources + kMessage + Function(id, live);
}
inline std::string TimedBlock(const std::string& object, int n, const std::string& id,
                              bool live = true) {
  return "\n/*** Timed Object Event ***/\n#define EVENT_TYPE       ARMY_TIMED"
         "\n#define EVENT_OBJECT     " +
         object + NumberLine(n) + NameLine(id) + kWhom + kFirstDay + kResources + kMessage +
         Function(id, live);
}
inline std::string ContBlock(const std::string& id, bool live = true) {
  return "\n/*** Continuous Object Event ***/\n#define EVENT_TYPE       ARMY_CONTINUOUS" +
         NameLine(id) + kWhom + "\n#define EVENT_OWNER_TURN NO" + Function(id, live);
}
// The EVENT_NUMBER line an object's list writes before each of its events.
inline std::string ListNumber(int n) { return std::string("\n").append(NumberLine(n)); }

// Map events.
inline std::string MapTimedBlock(int n, const std::string& id) {
  return "\n#define EVENT_TYPE       MAP_TIMED" + NumberLine(n) + NameLine(id) + kWhom + kFirstDay +
         kResources + kMessage + Function(id);
}
inline std::string MapTrigBlock(int n, const std::string& id) {
  return "\n#define EVENT_TYPE       MAP_TRIGGERED" + NumberLine(n) + NameLine(id) + kResources +
         kMessage + Function(id);
}
inline std::string MapContBlock(int n, const std::string& id) {
  return "\n#define EVENT_TYPE       MAP_CONTINUOUS" + NumberLine(n) + NameLine(id) + Function(id);
}
inline std::string MapPlacedBlock(int n, const std::string& id) {
  return "\n#define EVENT_TYPE       MAP_PLACED" + NumberLine(n) + NameLine(id) + kWhom +
         kResources + kMessage + Function(id);
}

// The head of an object's block.
inline std::string Head(const std::string& title, int x, int y, int level,
                        const std::string& object) {
  return "\n\n#undef EVENT_...\n#undef POSITION_...\n/********** " + title +
         " **********/\n#define POSITION_X       " + std::to_string(x + 1) +
         "\n#define POSITION_Y       " + std::to_string(y + 1) + "\n#define POSITION_L       " +
         std::to_string(level) + "\n#define EVENT_OBJECT     " + object;
}
inline std::string Host(const std::string& object) {
  return "\n\n#define EVENT_HOST       " + object;
}
inline std::string SlotLine(int s) { return "\n\n#define EVENT_ARMY_SLOT  " + std::to_string(s); }
inline std::string SlotLines(int from, int to) {
  std::string out;
  for (int s = from; s <= to; ++s) out += SlotLine(s);
  return out;
}
inline const std::string kHeroTitle =
    "\n\n/********** Hero in Army or Prizon **********/\n#define EVENT_OBJECT     HERO";

// ---- Dump file --------------------------------------------------------------

inline const std::string kSeparator =
    "\n-----------------------------------------------------------";
inline const std::string kDumpResources = "\n  Resources: 0, 0, 0, 0, 0, 0, 0";
inline const std::string kDumpWhom = ", 2Whom : 3f, 2HAI : 03";
inline std::string Outline(bool live) {
  return live ? "\n    Command : seq\n     Command : no_op" : "\n    Command : seq";
}
inline std::string ScriptName(const std::string& name) {
  return "\n  Script Name : " + name + ", ID : 00020000";
}
// Kinds 1 and 5.
inline std::string DumpTimed(const std::string& name, bool live = true) {
  return ScriptName(name) + ", First Day : 1, Period : 0" + kDumpWhom + kDumpResources +
         "\n  Message: " + Outline(live);
}
// Kind 2.
inline std::string DumpMapTrig(const std::string& name, bool live = true) {
  return ScriptName(name) + kDumpResources + "\n  Message: " + Outline(live);
}
// Kind 3.
inline std::string DumpMapCont(const std::string& name, bool live = true) {
  return ScriptName(name) + Outline(live);
}
// Kinds 4 and 6.
inline std::string DumpPlacedOrTrig(const std::string& name, bool live = true) {
  return ScriptName(name) + kDumpWhom + kDumpResources + "\n  Message: " + Outline(live);
}
// Kind 7.
inline std::string DumpCont(const std::string& name, bool live = true) {
  return ScriptName(name) + kDumpWhom + Outline(live);
}
// Kinds 11 to 16.
inline std::string DumpStd(bool live = true) {
  return "\n  Name is not available, ID : 00020000" + kDumpWhom + kDumpResources +
         "\n  Message: " + Outline(live);
}

inline const std::string kObjectRule = "\n########################################################";
inline std::string ObjectAt(int x, int y, int level) {
  return kObjectRule + "\nObject at " + std::to_string(x + 1) + "*" + std::to_string(y + 1) + "/" +
         std::to_string(level);
}

}  // namespace mw::fx::expect
