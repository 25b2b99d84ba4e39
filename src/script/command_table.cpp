// The script command table and the library-function table.
//
// A map stores each script command by name; the table gives the command's
// code (what the rest of the tool switches on), its kind (action, numeric,
// boolean, variable) and its field signature, which drives both the reader and
// the writer of the encoding. The library-function table maps the functions of
// the C-like script language onto the same commands, row for row.
//
// Lookups go through indexes built once on first use: a hash map from name to
// table entry and an array from code to table entry. Names are unique, so the
// result is the same as a walk of the table.
#include "script/command_table.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "script/lstring.h"

namespace mw {

// clang-format off
constexpr CommandInfo ScriptCommandTable[kCommandCount + 1] = {
  // code  kind       name                 fields
  {   0, kAction,   "ask",               "scc"      },
  {   1, kAction,   "text",              "sL"       },
  {   2, kAction,   "no_op",             ""         },
  {   3, kAction,   "give_material",     "bddddddd" },
  {   4, kAction,   "take_material",     "bddddddd" },
  {   5, kAction,   "seq",               "L"        },
  {   6, kAction,   "change_owner",      "b"        },
  {   7, kAction,   "give_creature",     "bww"      },
  {   8, kAction,   "gosub",             "s"        },
  {   9, kAction,   "clear_lc_text",     "b"        },
  {  10, kAction,   "clear_l_msg",       "b"        },
  {  11, kAction,   "clear_vc_text",     "b"        },
  {  12, kAction,   "clear_v_msg",       "b"        },
  {  13, kAction,   "if",                "ccc"      },
  {  14, kAction,   "detonate",          "s"        },
  {  15, kAction,   "disable_vc",        "b"        },
  {  16, kAction,   "enable_vc",         "b"        },
  {  17, kAction,   "lose",              "b"        },
  {  18, kAction,   "rem_event",         ""         },
  {  19, kAction,   "set_lc_text",       "bs"       },
  {  20, kAction,   "set_l_msg",         "bs"       },
  {  21, kAction,   "set_vc_text",       "bs"       },
  {  22, kAction,   "set_v_msg",         "bs"       },
  {  23, kBoolean,  "set_bool",          "sc"       },
  {  24, kNumeric,  "set_num",           "sc"       },
  {  25, kAction,   "win",               "b"        },
  {  26, kAction,   "combat",            "bbbKcc"   },
  {  27, kAction,   "rem_this",          ""         },
  {  28, kAction,   "give_artifact",     "bA"       },
  {  29, kAction,   "rem_artifact",      "bA"       },
  {  30, kAction,   "give_skill?",       "bbb"      },
  {  31, kAction,   "give_skill",        "bbb"      },
  {  32, kAction,   "build",             "b"        },
  { 100, kBoolean,  "and",               "cc"       },
  { 101, kBoolean,  "==",                "cc"       },
  { 102, kBoolean,  ">",                 "cc"       },
  { 103, kNumeric,  "/",                 "cc"       },
  { 104, kNumeric,  "*",                 "cc"       },
  { 105, kBoolean,  "is_dead",           "s"        },
  { 106, kBoolean,  "is_imprisoned",     "s"        },
  { 107, kBoolean,  "has_artifact",      "bbH"      },
  { 108, kBoolean,  "is_alignment",      "bb"       },
  { 109, kBoolean,  "is_color",          "bb"       },
  { 110, kBoolean,  "is_computer",       "b"        },
  { 111, kBoolean,  "is_eliminated",     "b"        },
  { 112, kBoolean,  "is_human",          "b"        },
  { 113, kBoolean,  "owns_hero",         "bs"       },
  { 114, kBoolean,  "owns_town",         "bs"       },
  { 115, kBoolean,  "not",               "c"        },
  { 116, kNumeric,  "+",                 "cc"       },
  { 117, kNumeric,  "-",                 "cc"       },
  { 118, kBoolean,  ">=",                "cc"       },
  { 119, kBoolean,  "<=",                "cc"       },
  { 120, kBoolean,  "<",                 "cc"       },
  { 121, kBoolean,  "or",                "cc"       },
  { 122, kBoolean,  "has_hero",          "bs"       },
  { 123, kNumeric,  "dow",               ""         },
  { 200, kVariable, "var",               "s"        },
  { 201, kNumeric,  "day",               ""         },
  { 202, kNumeric,  "lit",               "d"        },
  { 203, kBoolean,  "false",             ""         },
  { 204, kBoolean,  "true",              ""         },
  { 205, kNumeric,  "month",             ""         },
  { 206, kNumeric,  "materials",         "bb"       },
  { 207, kNumeric,  "creatures",         "bw"       },
  { 208, kNumeric,  "player",            "b"        },
  { 209, kNumeric,  "total_heroes",      "b"        },
  { 210, kNumeric,  "total_creatures",   "b"        },
  { 211, kNumeric,  "exp_level",         "b"        },
  { 212, kAction,   "inc_level",         "bb"       },
  { 213, kAction,   "take_creature",     "bww"      },
  { 214, kBoolean,  "mastery",           "bb"       },
  { 215, kAction,   "inc_skill",         "bbb"      },
  { 216, kAction,   "dec_morale",        "bb"       },
  { 217, kAction,   "inc_max_mana",      "bwb"      },
  { 218, kAction,   "inc_damage",        "bwb"      },
  { 219, kAction,   "inc_max_hp",        "bwb"      },
  { 220, kAction,   "inc_exp",           "bd"       },
  { 221, kNumeric,  "rand",              "dd"       },
  { 222, kAction,   "give_spell",        "bw"       },
  { 223, kAction,   "inc_morale",        "bb"       },
  { 224, kAction,   "inc_luck",          "bb"       },
  { 225, kAction,   "inc_mana",          "bw"       },
  { 226, kAction,   "dec_luck",          "bb"       },
  { 227, kBoolean,  "has_alignment",     "bb"       },
  { 228, kAction,   "dec_mana",          "bw"       },
  { 229, kAction,   "inc_speed",         "bwb"      },
  { 230, kAction,   "dec_speed",         "bwb"      },
  { 231, kAction,   "inc_attack",        "bwb"      },
  { 232, kAction,   "dec_attack",        "bwb"      },
  { 233, kAction,   "inc_defense",       "bwb"      },
  { 234, kAction,   "dec_defense",       "bwb"      },
  { 236, kAction,   "dec_damage",        "bwb"      },
  { 237, kAction,   "dec_max_hp",        "bwb"      },
  { 238, kAction,   "dec_max_mana",      "bwb"      },
  { 239, kAction,   "inc_move",          "bb"       },
  { 240, kAction,   "inc_pop",           "bw"       },
  { 241, kNumeric,  "week",              ""         },
  { 242, kAction,   "dec_pop",           "bw"       },
  { 243, kNumeric,  "%",                 "cc"       },
  { 500, kAction,   "krt_string",        "s"        },
  {  -1, kAction,   "",                  ""         },
};

constexpr StdFunctionInfo StdFunctionTable[kCommandCount + 1] = {
  // code  function                         variadic  params  kinds
  {   0, "f_Ask",                           0,   1, "2"        },
  {   1, "f_Text",                          0,   1, "2"        },
  {   2, "f_NoOperation",                   0,   0, ""         },
  {   3, "f_GiveMaterial",                  0,   8, "11111111" },
  {   4, "f_TakeMaterial",                  0,   8, "11111111" },
  {   5, nullptr,                           0,   0, ""         },
  {   6, "f_ChangeOwner",                   0,   1, "1"        },
  {   7, "f_GiveCreature",                  0,   3, "111"      },
  {   8, nullptr,                           0,   0, ""         },
  {   9, "f_ClearLossConditionText",        0,   1, "1"        },
  {  10, "f_ClearLossMessage",              0,   1, "1"        },
  {  11, "f_ClearVictoryConditionText",     0,   1, "1"        },
  {  12, "f_ClearVictoryMessage",           0,   1, "1"        },
  {  13, nullptr,                           0,   0, ""         },
  {  14, "f_Detonate",                      0,   1, "3"        },
  {  15, "f_DisableVictoryCondition",       0,   1, "1"        },
  {  16, "f_EnableVictoryCondition",        0,   1, "1"        },
  {  17, "f_Lose",                          0,   1, "1"        },
  {  18, "f_RemoveThisEvent",               0,   0, ""         },
  {  19, "f_SetLossConditionText",          0,   2, "12"       },
  {  20, "f_SetLossMessage",                0,   2, "12"       },
  {  21, "f_SetVictoryConditionText",       0,   2, "12"       },
  {  22, "f_SetVictoryMessage",             0,   2, "12"       },
  {  23, nullptr,                           0,   0, ""         },
  {  24, nullptr,                           0,   0, ""         },
  {  25, "f_Win",                           0,   1, "1"        },
  {  26, "f_Fight",                         1,  22, ""         },
  {  27, "f_RemoveThisScript",              0,   0, ""         },
  {  28, "f_GiveArtifact",                  1, 999, ""         },
  {  29, "f_RemArtifact",                   1, 999, ""         },
  {  30, "f_CanGiveSkill",                  0,   3, "111"      },
  {  31, "f_GiveSkill",                     0,   3, "111"      },
  {  32, "f_Build",                         0,   1, "1"        },
  { 100, nullptr,                           0,   0, ""         },
  { 101, nullptr,                           0,   0, ""         },
  { 102, nullptr,                           0,   0, ""         },
  { 103, nullptr,                           0,   0, ""         },
  { 104, nullptr,                           0,   0, ""         },
  { 105, "f_IsDead",                        0,   1, "2"        },
  { 106, "f_IsImprizoned",                  0,   1, "2"        },
  { 107, "f_HasArtifact",                   0,   2, "11"       },
  { 108, "f_IsAlignment",                   0,   2, "11"       },
  { 109, "f_IsColor",                       0,   2, "11"       },
  { 110, "f_IsComputer",                    0,   1, "1"        },
  { 111, "f_IsEliminated",                  0,   1, "1"        },
  { 112, "f_IsHuman",                       0,   1, "1"        },
  { 113, "f_OwnsHero",                      0,   2, "12"       },
  { 114, "f_OwnsTown",                      0,   2, "12"       },
  { 115, nullptr,                           0,   0, ""         },
  { 116, nullptr,                           0,   0, ""         },
  { 117, nullptr,                           0,   0, ""         },
  { 118, nullptr,                           0,   0, ""         },
  { 119, nullptr,                           0,   0, ""         },
  { 120, nullptr,                           0,   0, ""         },
  { 121, nullptr,                           0,   0, ""         },
  { 122, "f_ArmyHasHero",                   0,   2, "12"       },
  { 123, "f_CurDayOfWeek",                  0,   0, ""         },
  { 200, nullptr,                           0,   0, ""         },
  { 201, "f_CurDay",                        0,   0, ""         },
  { 202, nullptr,                           0,   0, ""         },
  { 203, "f_False",                         0,   0, ""         },
  { 204, "f_True",                          0,   0, ""         },
  { 205, "f_CurMonth",                      0,   0, ""         },
  { 206, "f_Materials",                     0,   2, "11"       },
  { 207, "f_Creatures",                     0,   2, "11"       },
  { 208, "f_PlayerID",                      0,   1, "1"        },
  { 209, "f_TotalHeroes",                   0,   1, "1"        },
  { 210, "f_TotalCreatures",                0,   1, "1"        },
  { 211, "f_ExpLevel",                      0,   1, "1"        },
  { 212, "f_IncLevel",                      0,   2, "11"       },
  { 213, "f_TakeCreatures",                 0,   3, "111"      },
  { 214, "f_IsMasterOf",                    0,   2, "11"       },
  { 215, "f_IncSkill",                      0,   3, "111"      },
  { 216, "f_DecMoral",                      0,   2, "11"       },
  { 217, "f_IncMaxMana",                    0,   3, "111"      },
  { 218, "f_IncDamage",                     0,   3, "111"      },
  { 219, "f_IncMaxHP",                      0,   3, "111"      },
  { 220, "f_IncExp",                        0,   2, "11"       },
  { 221, "f_Rand",                          0,   2, "11"       },
  { 222, "f_GiveSpell",                     0,   2, "11"       },
  { 223, "f_IncMoral",                      0,   2, "11"       },
  { 224, "f_IncLuck",                       0,   2, "11"       },
  { 225, "f_IncCurMana",                    0,   2, "11"       },
  { 226, "f_DecLuck",                       0,   2, "11"       },
  { 227, "f_HasAlignment",                  0,   2, "11"       },
  { 228, "f_DecCurMana",                    0,   2, "11"       },
  { 229, "f_IncSpeed",                      0,   3, "111"      },
  { 230, "f_DecSpeed",                      0,   3, "111"      },
  { 231, "f_IncAttack",                     0,   3, "111"      },
  { 232, "f_DecAttack",                     0,   3, "111"      },
  { 233, "f_IncDefense",                    0,   3, "111"      },
  { 234, "f_DecDefense",                    0,   3, "111"      },
  { 236, "f_DecDamage",                     0,   3, "111"      },
  { 237, "f_DecMaxHP",                      0,   3, "111"      },
  { 238, "f_DecMaxMana",                    0,   3, "111"      },
  { 239, "f_IncCurMove",                    0,   2, "11"       },
  { 240, "f_IncDwellPop",                   0,   2, "11"       },
  { 241, "f_CurWeek",                       0,   0, ""         },
  { 242, "f_DecDwellPop",                   0,   2, "11"       },
  { 243, nullptr,                           0,   0, ""         },
  { 500, nullptr,                           0,   0, ""         },
  {  -1, nullptr,                           0,   0, ""         },
};
// clang-format on

static_assert(sizeof(ScriptCommandTable) / sizeof(ScriptCommandTable[0]) == kCommandCount + 1);
static_assert(sizeof(StdFunctionTable) / sizeof(StdFunctionTable[0]) == kCommandCount + 1);

// The library functions stand row for row beside the commands they build: a
// function's number is the position of its command.
constexpr bool FunctionRowsMatchCommandRows() {
  for (int i = 0; i <= kCommandCount; ++i) {
    if (StdFunctionTable[i].code != ScriptCommandTable[i].code) return false;
  }
  return true;
}
static_assert(FunctionRowsMatchCommandRows(), "a library-function row is out of step");

// The named codes are the codes of the commands of those names.
constexpr bool CodeNames(int32_t code, std::string_view name) {
  for (const CommandInfo& c : ScriptCommandTable) {
    if (c.code == code) return std::string_view(c.name) == name;
  }
  return false;
}
static_assert(CodeNames(kCodeAsk, "ask") && CodeNames(kCodeText, "text") &&
              CodeNames(kCodeSeq, "seq") && CodeNames(kCodeGosub, "gosub") &&
              CodeNames(kCodeCombat, "combat") && CodeNames(kCodeGiveArtifact, "give_artifact") &&
              CodeNames(kCodeRemArtifact, "rem_artifact") &&
              CodeNames(kCodeHasArtifact, "has_artifact") && CodeNames(kCodeVar, "var") &&
              CodeNames(kCodeLit, "lit"));

// A function of fixed parameters lists exactly as many parameter kinds as it
// has parameters (variadic ones check their arguments themselves).
constexpr bool ParameterKindsMatchCounts() {
  for (const StdFunctionInfo& f : StdFunctionTable) {
    if (f.variadic) continue;
    int n = 0;
    while (f.paramKinds[n] != '\0') ++n;
    if (n != f.paramCount) return false;
  }
  return true;
}
static_assert(ParameterKindsMatchCounts(), "a library function's kinds and count differ");

namespace {

constexpr int kMaxCode = kCodeKrtString;

// The indexes cover the entries before the end entry (the first with an empty name).
//
// The reader looks up the name of every command it meets, so the name index
// is an open-addressed table with a hash of the length and the first and
// last bytes, which tells nearly all of the hundred names apart at once; a
// slot keeps its name's length, so that a probe compares lengths first and
// the bytes only of a name of the same length (the table's names are C
// strings, whose length would otherwise be counted at every probe).
constexpr size_t kNameSlots = 512;  // a power of two, several times the command count

size_t NameHash(std::string_view name) {
  const size_t n = name.size();
  if (n == 0) return 0;
  const auto byte = [&](size_t i) {
    return static_cast<size_t>(static_cast<unsigned char>(name[i]));
  };
  return (n * 131 + byte(0) * 31 + byte(n - 1) * 7 + byte(n / 2)) & (kNameSlots - 1);
}

// A slot keeps the name's bytes and length beside the entry, so that a probe
// reads the name without going through the entry first.
struct NameSlot {
  const CommandInfo* entry = nullptr;
  const char* name = nullptr;
  size_t length = 0;
};

struct Indexes {
  std::array<NameSlot, kNameSlots> names{};
  std::array<const CommandInfo*, kMaxCode + 1> codes{};
  // The names as node texts, by table position; their bytes last as long as
  // the process.
  Arena lasting;
  std::array<ScriptText, kCommandCount> texts{};

  Indexes() {
    for (const CommandInfo* e = ScriptCommandTable; e->name[0] != '\0'; ++e) {
      const std::string_view name(e->name);
      size_t slot = NameHash(name);
      bool known = false;
      while (names[slot].entry != nullptr &&
             !(known = std::string_view(names[slot].entry->name) == name))
        slot = (slot + 1) & (kNameSlots - 1);
      if (!known) names[slot] = {e, e->name, name.size()};  // the first entry of a name wins
      if (e->code >= 0 && e->code <= kMaxCode && codes[e->code] == nullptr) codes[e->code] = e;
      texts[static_cast<size_t>(e - ScriptCommandTable)].Assign(lasting, name);
    }
  }
};

// Built on first use and never destroyed: the name texts are shared by the
// nodes of every pool, including those of static objects.
const Indexes& TheIndexes() {
  static const Indexes* const indexes = new Indexes;
  return *indexes;
}

// The names are a few bytes long: compared in place, without a call, in
// two loads from each side that between them cover all `n` bytes (they
// overlap when n is not twice the load's width), and never read past either.
template <class Word>
Word Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

bool SameBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (n <= 16) {
      return Load<uint64_t>(a) == Load<uint64_t>(b) &&
             Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
    }
    return std::memcmp(a, b, n) == 0;
  }
  if (n >= 4) {
    return Load<uint32_t>(a) == Load<uint32_t>(b) &&
           Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
  }
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

const CommandInfo* FindCommandByName(std::string_view name) {
  const auto& index = TheIndexes().names;
  for (size_t slot = NameHash(name);; slot = (slot + 1) & (kNameSlots - 1)) {
    const NameSlot& s = index[slot];
    if (s.entry == nullptr) return nullptr;
    if (s.length == name.size() && SameBytes(s.name, name.data(), s.length)) return s.entry;
  }
}

ScriptText CommandNameText(const CommandInfo& entry) {
  return TheIndexes().texts[static_cast<size_t>(&entry - ScriptCommandTable)];
}

int32_t FindCommandCode(std::string_view name) {
  const CommandInfo* e = FindCommandByName(name);
  return e == nullptr ? -1 : e->code;
}

const CommandInfo* FindCommand(int32_t code) {
  if (code < 0 || code > kMaxCode) return nullptr;
  return TheIndexes().codes[static_cast<size_t>(code)];
}

std::optional<LString> CommandNameOf(int32_t code) {
  const CommandInfo* e = FindCommand(code);
  if (e == nullptr) return std::nullopt;
  return MakeLString(e->name);
}

int CommandKindOf(int32_t code) {
  const CommandInfo* e = FindCommand(code);
  return e == nullptr ? 0 : e->kind;
}

bool IsArtifactWithExtra(int32_t artifact) { return artifact == 124 || artifact == 166; }

}  // namespace mw
