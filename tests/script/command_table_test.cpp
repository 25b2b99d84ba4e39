// The command and library-function tables: their invariants, and the indexed
// lookups checked against a plain walk of the table.
#include "script/command_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mw {
namespace {

// The reference lookup: walk to the end entry, first exact match wins.
int32_t LinearFindCode(std::string_view name) {
  for (const CommandInfo* e = ScriptCommandTable; e->name[0] != '\0'; ++e) {
    if (name == e->name) return e->code;
  }
  return -1;
}

TEST(CommandTableTest, CommandTableInvariants) {
  std::set<std::string> names;
  int previous = -1;
  int rows = 0;
  for (const CommandInfo* e = ScriptCommandTable; e->name[0] != '\0'; ++e, ++rows) {
    SCOPED_TRACE(e->name);
    EXPECT_GT(e->code, previous) << "codes must ascend";
    previous = e->code;
    EXPECT_NE(e->code, 235);
    EXPECT_GE(e->kind, kAction);
    EXPECT_LE(e->kind, kVariable);
    EXPECT_TRUE(names.insert(e->name).second) << "duplicate name";
    EXPECT_EQ(std::strspn(e->fields, "bwdscLAHK"), std::strlen(e->fields)) << e->fields;
  }
  EXPECT_EQ(rows, kCommandCount);
  EXPECT_EQ(ScriptCommandTable[kCommandCount].code, -1);
  EXPECT_STREQ(ScriptCommandTable[kCommandCount].name, "");
  EXPECT_EQ(ScriptCommandTable[kCommandCount - 1].code, kCodeKrtString);
}

// The argument layouts grouped the way the format documentation groups them;
// a second transcription, so a slip in one row of the table shows up here.
TEST(CommandTableTest, FieldSignaturesByGroup) {
  const struct {
    const char* fields;
    std::vector<const char*> names;
  } kGroups[] = {
      {"", {"no_op", "rem_event", "rem_this", "dow", "day", "false", "true", "month", "week"}},
      {"b",
       {"change_owner", "clear_lc_text", "clear_l_msg", "clear_vc_text", "clear_v_msg",
        "disable_vc", "enable_vc", "lose", "win", "build", "is_computer", "is_eliminated",
        "is_human", "player", "total_heroes", "total_creatures", "exp_level"}},
      {"s", {"gosub", "detonate", "is_dead", "is_imprisoned", "var", "krt_string"}},
      {"bs",
       {"set_lc_text", "set_l_msg", "set_vc_text", "set_v_msg", "owns_hero", "owns_town",
        "has_hero"}},
      {"bb",
       {"is_alignment", "is_color", "materials", "inc_level", "dec_morale", "inc_morale",
        "inc_luck", "dec_luck", "has_alignment", "inc_move", "mastery"}},
      {"bw", {"creatures", "give_spell", "inc_mana", "dec_mana", "inc_pop", "dec_pop"}},
      {"bww", {"give_creature", "take_creature"}},
      {"bwb",
       {"inc_damage", "dec_damage", "inc_max_mana", "inc_max_hp", "inc_speed", "dec_speed",
        "inc_attack", "dec_attack", "inc_defense", "dec_defense", "dec_max_hp", "dec_max_mana"}},
      {"bbb", {"give_skill?", "give_skill", "inc_skill"}},
      {"bd", {"inc_exp"}},
      {"dd", {"rand"}},
      {"d", {"lit"}},
      {"bddddddd", {"give_material", "take_material"}},
      {"cc", {"and", "==", ">", "/", "*", "+", "-", ">=", "<=", "<", "or", "%"}},
      {"c", {"not"}},
      {"ccc", {"if"}},
      {"sc", {"set_bool", "set_num"}},
      {"scc", {"ask"}},
      {"sL", {"text"}},
      {"L", {"seq"}},
      {"bA", {"give_artifact", "rem_artifact"}},
      {"bbH", {"has_artifact"}},
      {"bbbKcc", {"combat"}},
  };
  std::set<std::string> covered;
  for (const auto& g : kGroups) {
    for (const char* name : g.names) {
      SCOPED_TRACE(name);
      const CommandInfo* e = FindCommand(FindCommandCode(name));
      ASSERT_NE(e, nullptr);
      EXPECT_STREQ(e->fields, g.fields);
      EXPECT_TRUE(covered.insert(name).second);
    }
  }
  EXPECT_EQ(covered.size(), static_cast<size_t>(kCommandCount));
}

TEST(CommandTableTest, FunctionTableFollowsCommandTableRowForRow) {
  std::set<std::string> functions;
  std::set<std::string> variadic;
  for (int i = 0; i < kCommandCount; ++i) {
    const StdFunctionInfo& f = StdFunctionTable[i];
    SCOPED_TRACE(ScriptCommandTable[i].name);
    EXPECT_EQ(f.code, ScriptCommandTable[i].code) << "function number " << i;
    if (f.function == nullptr) {
      EXPECT_EQ(f.paramCount, 0);
      EXPECT_EQ(f.variadic, 0);
      continue;
    }
    EXPECT_TRUE(functions.insert(f.function).second) << "duplicate function " << f.function;
    if (f.variadic) {
      variadic.insert(std::string(f.function) + "/" + std::to_string(f.paramCount));
      EXPECT_STREQ(f.paramKinds, "");
    } else {
      EXPECT_EQ(static_cast<int32_t>(std::strlen(f.paramKinds)), f.paramCount);
      EXPECT_EQ(std::strspn(f.paramKinds, "123"), std::strlen(f.paramKinds));
    }
  }
  EXPECT_EQ(StdFunctionTable[kCommandCount].code, -1);
  EXPECT_EQ(variadic,
            (std::set<std::string>{"f_Fight/22", "f_GiveArtifact/999", "f_RemArtifact/999"}));
}

TEST(CommandTableTest, IndexedLookupsAgreeWithTheTable) {
  for (const CommandInfo* e = ScriptCommandTable; e->name[0] != '\0'; ++e) {
    SCOPED_TRACE(e->name);
    EXPECT_EQ(FindCommandCode(e->name), LinearFindCode(e->name));
    EXPECT_EQ(FindCommand(e->code), e);
    EXPECT_EQ(CommandKindOf(e->code), e->kind);
    EXPECT_EQ(CommandNameOf(e->code), std::optional<LString>(e->name));
  }
}

TEST(CommandTableTest, FindCommandCodeMatchesWholeNameExactly) {
  const struct {
    std::string_view name;
    int32_t code;
  } kCases[] = {
      {"give_skill?", 30}, {"give_skill", 31}, {"ask", 0}, {"Ask", -1},
      {"as", -1},          {"asks", -1},       {"", -1},   {"krt_string", 500},
      {"%", 243},          {"==", 101},        {"=", -1},  {std::string_view("seq\0", 4), -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(FindCommandCode(c.name), c.code);
    EXPECT_EQ(FindCommandCode(c.name), LinearFindCode(c.name));
  }
}

TEST(CommandTableTest, UnknownCodesHaveNoEntry) {
  for (int32_t code : {235, -1, 33, 99, 124, 199, 244, 499, 501, 100000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(FindCommand(code), nullptr);
    EXPECT_EQ(CommandKindOf(code), 0);
    EXPECT_FALSE(CommandNameOf(code).has_value());
  }
}

TEST(CommandTableTest, ArtifactsWithExtraValue) {
  for (int32_t a = -1; a < 400; ++a) {
    EXPECT_EQ(IsArtifactWithExtra(a), a == 124 || a == 166) << a;
  }
}

}  // namespace
}  // namespace mw
