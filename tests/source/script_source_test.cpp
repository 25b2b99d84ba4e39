// The script source generator: every command's rule rendered from a small
// tree read from its bytes and compared with the exact text, indentation by
// depth, variables recorded with their kinds, names out of range left as
// empty arguments, commands without a rule, built trees (chains, depth 0) and
// the skipping of empty scripts.
#include "source/script_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/builder.h"
#include "fixture/small_stack.h"
#include "fixture/stops.h"
#include "fixture/text_capture.h"
#include "script/command_table.h"
#include "script/script_io.h"

namespace mw {
namespace {

using fx::StopOf;

using fx::Bytes;
using fx::ByteWriter;
using fx::CombatSlot;
using fx::Script;
namespace sc = fx::sc;

// Packs the arguments of commands made up of single bytes. Each value is cut to one byte and read
// back with its sign: 0xFD in the "build" case comes out as -3.
Bytes I8s(std::initializer_list<int> values) {
  ByteWriter w;
  for (int v : values) w.I8(v);
  return w.Take();
}

// The tree of an encoded script, read as the map reader reads it, its root at `depth`.
const ScriptNode* ReadTree(const Script& script, int depth) {
  ScriptNode* node = NewScriptNode();
  ReadIO io(script.Encoded());
  // Must be set before the read, because the nodes take their depth from the reader as they are
  // read, and the indentation later follows from it.
  io.scriptDepth = depth;
  ReadScriptNode(*node, io);
  return node;
}

// A node built by hand, as the builders leave it (depth 0).
ScriptNode* Built(const char* name, std::vector<int32_t> values = {}) {
  // No bytes are involved, so a test can make nodes a reader would not produce: without values,
  // with an unknown name, or with a count that does not fit.
  ScriptNode* n = NewScriptNode();
  n->name.Assign(mw::ScriptArena(), name);
  // An unknown name gives code -1, which a later test asserts before relying on it.
  n->code = FindCommandCode(name);
  n->values.Assign(mw::ScriptArena(), values);
  return n;
}

// Hangs `items` under `parent` as a chain, with the given child count.
ScriptNode* WithChain(ScriptNode* parent, std::vector<ScriptNode*> items, int16_t count) {
  // The count is stored as given and not checked against the items; the tests of broken trees pass
  // one that is too high. A node can be in only one chain, since the link is kept in the node
  // itself.
  parent->childrenInList = true;
  parent->count = count;
  parent->SetChain(mw::ScriptArena(), items.empty() ? nullptr : items.front());
  // Comparing i + 1 with the size keeps the loop from running on an empty list, where size() - 1
  // would wrap around to a huge number.
  for (size_t i = 0; i + 1 < items.size(); ++i) items[i]->SetNext(mw::ScriptArena(), items[i + 1]);
  return parent;
}

// Renders single trees into a captured text. The variable table in the context is not cleared
// between renders, so a test that checks declarations has to reset it itself.
class ScriptSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Range messages go to this stream, which lets a test check that a script rendered without
    // complaint as well as what it rendered to.
    SetConsole(&console_);
    context_.source = &source_;
  }
  void TearDown() override { SetConsole(nullptr); }

  std::string Render(const ScriptNode* node) {
    // Only the text is cleared; console output and recorded variables remain from earlier calls.
    source_.str("");
    WriteScriptSource(context_, node);
    return source_.str();
  }
  std::string Render(const Script& script, int depth) { return Render(ReadTree(script, depth)); }

  std::ostringstream console_;
  fx::TextCapture source_;
  OutputContext context_;
};

// Every command's rule. The roots are read at depth 1, so a statement starts
// with a newline and one blank and its children sit one level deeper; an
// expression starts with no newline even at the root.
TEST_F(ScriptSourceTest, EveryCommandRendersByItsRule) {
  // Covers the forms a slot can take. Empty gives -1. A filled one gives name, amount, number of
  // extra values and the values: 10 angels without extras end in 10,0, while {7, -8} gives
  // 3,2,7,-8. The single extra value 0 in the last slot must still be counted, giving 1,1,0.
  // Creature 66 is the highest with a name.
  const std::array<CombatSlot, 7> kMixedArmy = {
      CombatSlot::Filled(1, 10),
      CombatSlot::Empty(),
      CombatSlot::Filled(66, 3, {7, -8}),
      CombatSlot::Empty(),
      CombatSlot::Empty(),
      CombatSlot::Empty(),
      CombatSlot::Filled(35, 1, {0}),
  };
  const struct {
    const char* what;
    // Only the root decides which command a case counts for in the coverage check below; commands
    // used as children do not count.
    Script script;
    // Whether an argument is a name or a number depends on the command: inc_damage writes a hero
    // name and PERMANENT, while inc_max_hp writes plain numbers for the same kind of bytes. A
    // sequence prints no line of its own and only pushes its children one level deeper. The
    // branches of an if are such sequences, so a win inside an if at depth 1 gets three blanks.
    std::string source;
  } kCases[] = {
      // ---- statements
      {"ask", sc::Ask("Fight?", sc::Seq({sc::Win(3)}), sc::Seq({sc::Lose(4)})),
       "\n if(f_Ask(\"Fight?\")){\n   f_Win(P_RED);\n }else{\n   f_Lose(P_BLUE);\n }"},
      {"text", sc::Text("Hi", {sc::NoOp(), sc::Win(9)}),
       "\n {f_Text(\"Hi\");\n  f_NoOperation();\n  f_Win(P_NO_ONE);\n }"},
      {"no_op", sc::NoOp(), "\n f_NoOperation();"},
      {"give_material", sc::GiveMaterial(3, {1, 2, 3, 4, 5, 6, -7}),
       "\n f_GiveMaterial(P_RED, 1,2,3,4,5,6,-7); "
       "/* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */"},
      {"take_material",
       sc::Cmd("take_material",
               ByteWriter().I8(0).I32(10).I32(0).I32(0).I32(0).I32(0).I32(0).I32(100000).Take()),
       "\n f_TakeMaterial(P_THIS_OWNER, 10,0,0,0,0,0,100000); "
       "/* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */"},
      {"seq", sc::Seq({sc::NoOp(), sc::Win(5)}), "\n  f_NoOperation();\n  f_Win(P_GREEN);"},
      {"change_owner", sc::Cmd("change_owner", I8s({6})), "\n f_ChangeOwner(S_NO_ONE);"},
      {"give_creature", sc::GiveCreature(1, 1, 12),
       "\n f_GiveCreature(FIRST_HERO_IN_THIS_ARMY,ANGEL,12);"},
      {"gosub", sc::Gosub("2nd wave"), "\n _2nd_wave(); /*  Call a Custom Script */"},
      {"clear_lc_text", sc::Cmd("clear_lc_text", I8s({0})),
       "\n f_ClearLossConditionText(P_THIS_OWNER);"},
      {"clear_l_msg", sc::Cmd("clear_l_msg", I8s({1})), "\n f_ClearLossMessage(P_CURRENT);"},
      {"clear_vc_text", sc::Cmd("clear_vc_text", I8s({2})),
       "\n f_ClearVictoryConditionText(P_OPPOSITE);"},
      {"clear_v_msg", sc::Cmd("clear_v_msg", I8s({6})), "\n f_ClearVictoryMessage(P_ORANGE);"},
      {"if", sc::If(sc::IsHuman(1), sc::Seq({sc::Win(3)}), sc::Seq({sc::NoOp()})),
       "\n if(f_IsHuman(1)){\n   f_Win(P_RED);\n }else{\n   f_NoOperation();\n }"},
      {"detonate", sc::Cmd("detonate", ByteWriter().Str("bomb 1").Take()),
       "\n f_Detonate(bomb_1);"},
      {"disable_vc", sc::Cmd("disable_vc", I8s({7})), "\n f_DisableVictoryCondition(P_PURPLE);"},
      {"enable_vc", sc::Cmd("enable_vc", I8s({8})), "\n f_EnableVictoryCondition(P_TEAL);"},
      {"lose", sc::Lose(4), "\n f_Lose(P_BLUE);"},
      {"rem_event", sc::Cmd("rem_event"), "\n f_RemoveThisEvent();"},
      {"set_lc_text", sc::Cmd("set_lc_text", ByteWriter().I8(3).Str("Hold \"it\"").Take()),
       "\n f_SetLossConditionText(P_RED,\"Hold \\\"it\\\"\");"},
      {"set_l_msg", sc::Cmd("set_l_msg", ByteWriter().I8(4).Str("Lost").Take()),
       "\n f_SetLossMessage(P_BLUE,\"Lost\");"},
      {"set_vc_text", sc::Cmd("set_vc_text", ByteWriter().I8(5).Str("Win it").Take()),
       "\n f_SetVictoryConditionText(P_GREEN,\"Win it\");"},
      {"set_v_msg", sc::Cmd("set_v_msg", ByteWriter().I8(1).Str("").Take()),
       "\n f_SetVictoryMessage(P_CURRENT,\"\");"},
      {"set_bool", sc::SetBool("flag", sc::True()), "\n flag=TRUE;"},
      {"set_num", sc::SetNum("n", sc::Op("+", sc::Var("n"), sc::Lit(1))), "\n n=(n) + (1);"},
      {"win", sc::Win(3), "\n f_Win(P_RED);"},
      {"combat: army/hero name, slots, the two int8 not written",
       sc::Combat(2, kMixedArmy, sc::Seq({sc::Win(3)}), sc::Seq({sc::Lose(3)}), 5, 6),
       "\n if(f_Fight(FIRST_HERO_IN_GARRISON"
       "\n ,ANGEL,10,0  /* army slot number 0 */"
       "\n ,-1  /* army slot number 1 */"
       "\n ,WASPWORT,3,2,7,-8  /* army slot number 2 */"
       "\n ,-1  /* army slot number 3 */"
       "\n ,-1  /* army slot number 4 */"
       "\n ,-1  /* army slot number 5 */"
       "\n ,MAGE,1,1,0  /* army slot number 6 */"
       ")){\n   f_Win(P_RED);\n }else{\n   f_Lose(P_RED);\n }"},
      {"rem_this", sc::Cmd("rem_this"), "\n f_RemoveThisScript();"},
      {"give_artifact: extra values marked", sc::GiveArtifact(0, {{124, 45}, {7}, {166, 124}}),
       "\n f_GiveArtifact(THIS_ARMY,3,124,/*s*/45,7,166,/*s*/124);"},
      {"rem_artifact", sc::RemArtifact(9, {{3}}),
       "\n f_RemArtifact(LEAST_POWERFUL_HERO_IN_OPPOSING_ARMY,1,3);"},
      {"give_skill", sc::Cmd("give_skill", I8s({0, 9, 0})),
       "\n f_GiveSkill(THIS_ARMY,SKILL_OFFENSE,BASIC);"},
      {"build: int8 read sign-extended", sc::Cmd("build", I8s({0xFD})), "\n f_Build(-3);"},
      {"inc_level", sc::Cmd("inc_level", I8s({1, 2})), "\n f_IncLevel(1,2);"},
      {"take_creature", sc::Cmd("take_creature", ByteWriter().I8(2).I16(35).I16(300).Take()),
       "\n f_TakeCreatures(2,MAGE,300);"},
      {"inc_skill", sc::Cmd("inc_skill", I8s({0, 1, 35})), "\n f_IncSkill(0,1,SKILL_SUMMONING);"},
      {"dec_morale", sc::Cmd("dec_morale", I8s({3, -1})), "\n f_DecMoral(3,-1);"},
      {"inc_max_mana", sc::Cmd("inc_max_mana", ByteWriter().I8(1).I16(-20).I8(1).Take()),
       "\n f_IncMaxMana(1,-20,1);"},
      {"inc_damage", sc::Cmd("inc_damage", ByteWriter().I8(3).I16(5).I8(1).Take()),
       "\n f_IncDamage(ANY_HERO_IN_OPPOSING_ARMY,5,PERMANENT);"},
      {"inc_max_hp", sc::Cmd("inc_max_hp", ByteWriter().I8(0).I16(1000).I8(0).Take()),
       "\n f_IncMaxHP(0,1000,0);"},
      {"inc_exp: int32 second", sc::Cmd("inc_exp", ByteWriter().I8(0).I32(1000000).Take()),
       "\n f_IncExp(0,1000000);"},
      {"give_spell", sc::Cmd("give_spell", ByteWriter().I8(5).I16(187).Take()),
       "\n f_GiveSpell(MOST_POWERFUL_HERO_IN_GARRISON,187);"},
      {"inc_morale", sc::Cmd("inc_morale", I8s({1, 3})), "\n f_IncMoral(1,3);"},
      {"inc_luck", sc::Cmd("inc_luck", I8s({2, 4})), "\n f_IncLuck(2,4);"},
      {"inc_mana", sc::Cmd("inc_mana", ByteWriter().I8(0).I16(-300).Take()),
       "\n f_IncCurMana(0,-300);"},
      {"dec_luck", sc::Cmd("dec_luck", I8s({3, 5})), "\n f_DecLuck(3,5);"},
      {"dec_mana", sc::Cmd("dec_mana", ByteWriter().I8(1).I16(500).Take()),
       "\n f_DecCurMana(1,500);"},
      {"inc_speed", sc::Cmd("inc_speed", ByteWriter().I8(1).I16(2).I8(3).Take()),
       "\n f_IncSpeed(1,2,3);"},
      {"dec_speed", sc::Cmd("dec_speed", ByteWriter().I8(4).I16(5).I8(6).Take()),
       "\n f_DecSpeed(4,5,6);"},
      {"inc_attack", sc::Cmd("inc_attack", ByteWriter().I8(7).I16(8).I8(9).Take()),
       "\n f_IncAttack(7,8,9);"},
      {"dec_attack", sc::Cmd("dec_attack", ByteWriter().I8(0).I16(-1).I8(1).Take()),
       "\n f_DecAttack(0,-1,1);"},
      {"inc_defense", sc::Cmd("inc_defense", ByteWriter().I8(2).I16(30000).I8(0).Take()),
       "\n f_IncDefense(2,30000,0);"},
      {"dec_defense", sc::Cmd("dec_defense", ByteWriter().I8(3).I16(4).I8(5).Take()),
       "\n f_DecDefense(3,4,5);"},
      {"dec_damage", sc::Cmd("dec_damage", ByteWriter().I8(0).I16(9).I8(0).Take()),
       "\n f_DecDamage(THIS_ARMY,9,UNTIL_NEXT_BATTLE);"},
      {"dec_max_hp", sc::Cmd("dec_max_hp", ByteWriter().I8(6).I16(7).I8(8).Take()),
       "\n f_DecMaxHP(6,7,8);"},
      {"dec_max_mana", sc::Cmd("dec_max_mana", ByteWriter().I8(9).I16(10).I8(11).Take()),
       "\n f_DecMaxMana(9,10,11);"},
      {"inc_move", sc::Cmd("inc_move", I8s({1, 100})), "\n f_IncCurMove(1,100);"},
      {"inc_pop", sc::Cmd("inc_pop", ByteWriter().I8(0).I16(25).Take()), "\n f_IncDwellPop(0,25);"},
      {"dec_pop", sc::Cmd("dec_pop", ByteWriter().I8(1).I16(-2).Take()), "\n f_DecDwellPop(1,-2);"},
      // ---- expressions
      {"give_skill? is inline even as a statement", sc::Cmd("give_skill?", I8s({4, 14, 4})),
       "f_CanGiveSkill(MOST_POWERFUL_HERO_IN_THIS_ARMY,SKILL_MAGIC_RESISTANCE,GRANDMASTER)"},
      {"and", sc::Op("and", sc::Lit(1), sc::Var("x")), "(1) && (x)"},
      {"==", sc::Op("==", sc::Lit(1), sc::Lit(2)), "(1) == (2)"},
      {">", sc::Op(">", sc::Lit(1), sc::Lit(2)), "(1) > (2)"},
      {"/", sc::Op("/", sc::Lit(1), sc::Lit(2)), "(1) / (2)"},
      {"*", sc::Op("*", sc::Lit(1), sc::Lit(2)), "(1) * (2)"},
      {"+", sc::Op("+", sc::Lit(1), sc::Lit(2)), "(1) + (2)"},
      {"-", sc::Op("-", sc::Lit(1), sc::Lit(-2)), "(1) - (-2)"},
      {">=", sc::Op(">=", sc::Lit(1), sc::Lit(2)), "(1) >= (2)"},
      {"<=", sc::Op("<=", sc::Lit(1), sc::Lit(2)), "(1) <= (2)"},
      {"<", sc::Op("<", sc::Lit(1), sc::Lit(2)), "(1) < (2)"},
      {"or", sc::Op("or", sc::True(), sc::False()), "(TRUE) || (FALSE)"},
      {"%", sc::Op("%", sc::Lit(7), sc::Lit(3)), "(7) % (3)"},
      {"nested operators keep both parentheses on each level",
       sc::Op("*", sc::Op("+", sc::Lit(1), sc::Lit(2)), sc::Op("/", sc::Var("a"), sc::Lit(4))),
       "((1) + (2)) * ((a) / (4))"},
      {"not", sc::Not(sc::Op("==", sc::Var("v"), sc::Lit(0))), "!((v) == (0))"},
      {"is_dead", sc::Cmd("is_dead", ByteWriter().Str("Sir \"X\"").Take()),
       "f_IsDead(\"Sir \\\"X\\\"\")"},
      {"is_imprisoned", sc::Cmd("is_imprisoned", ByteWriter().Str("Yorick").Take()),
       "f_IsImprizoned(\"Yorick\")"},
      {"has_artifact: flag byte not written", sc::HasArtifact(1, {3}, 7), "f_HasArtifact(1,3)"},
      {"has_artifact: scroll", sc::HasArtifact(2, {124, 45}), "f_HasArtifact(2,124,45 /*Scroll*/)"},
      {"has_artifact: spell book", sc::HasArtifact(0, {166, -1}),
       "f_HasArtifact(0,166,-1 /*Scroll*/)"},
      {"is_alignment", sc::Cmd("is_alignment", I8s({1, 2})), "f_IsAlignment(1,2)"},
      {"is_color", sc::Cmd("is_color", I8s({3, 4})), "f_IsColor(3,4)"},
      {"is_computer", sc::Cmd("is_computer", I8s({5})), "f_IsComputer(5)"},
      {"is_eliminated", sc::Cmd("is_eliminated", I8s({6})), "f_IsEliminated(6)"},
      {"is_human", sc::IsHuman(7), "f_IsHuman(7)"},
      {"owns_hero", sc::Cmd("owns_hero", ByteWriter().I8(3).Str("Bob").Take()),
       "f_OwnsHero(3,\"Bob\")"},
      {"owns_town", sc::Cmd("owns_town", ByteWriter().I8(4).Str("Hill Fort").Take()),
       "f_OwnsTown(4,\"Hill Fort\")"},
      {"has_hero", sc::Cmd("has_hero", ByteWriter().I8(0).Str("Al").Take()),
       "f_ArmyHasHero(0,\"Al\")"},
      {"dow", sc::Cmd("dow"), "f_CurDayOfWeek()"},
      {"var", sc::Var("my var"), "my_var"},
      {"day", sc::Cmd("day"), "f_CurDay()"},
      {"lit", sc::Lit(-2147483647 - 1), "-2147483648"},
      {"false", sc::False(), "FALSE"},
      {"true", sc::True(), "TRUE"},
      {"month", sc::Cmd("month"), "f_CurMonth()"},
      {"materials", sc::Cmd("materials", I8s({1, 6})), "f_Materials(1,6)"},
      {"creatures", sc::Cmd("creatures", ByteWriter().I8(1).I16(64).Take()), "f_Creatures(1,WOLF)"},
      {"player", sc::Cmd("player", I8s({2})), "f_PlayerID(2)"},
      {"total_heroes", sc::Cmd("total_heroes", I8s({3})), "f_TotalHeroes(3)"},
      {"total_creatures", sc::Cmd("total_creatures", I8s({4})), "f_TotalCreatures(4)"},
      {"exp_level", sc::Cmd("exp_level", I8s({5})), "f_ExpLevel(5)"},
      {"mastery", sc::Cmd("mastery", I8s({0, 8})), "f_IsMasterOf(0,SKILL_NATURE_MAGIC)"},
      {"rand", sc::Cmd("rand", ByteWriter().I32(1).I32(100).Take()), "f_Rand(1,100)"},
      {"has_alignment", sc::Cmd("has_alignment", I8s({2, 3})), "f_HasAlignment(2,3)"},
      {"week", sc::Cmd("week"), "f_CurWeek()"},
  };

  // Collects the codes of the roots, so that a command added to the table without a case here
  // makes the test fail.
  std::set<int32_t> covered;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const ScriptNode* root = ReadTree(c.script, 1);
    covered.insert(root->code);
    EXPECT_EQ(Render(root), c.source);
    // The console is not cleared in this loop, so one unexpected message also fails the cases
    // after it; the first failing label is the one to look at.
    EXPECT_EQ(console_.str(), "");
  }
  // Every command of the table is among the cases, except the compiler-only one.
  for (const CommandInfo& command : ScriptCommandTable) {
    // Entries with code -1 and the compiler's own string command have no script form to render and
    // are passed over.
    if (command.code == -1 || command.code == kCodeKrtString) continue;
    EXPECT_TRUE(covered.count(command.code)) << "no case for " << command.name;
  }
}

TEST_F(ScriptSourceTest, ReadTreeIsIndentedByTheDepthItWasReadAt) {
  // A "seq" at depth 3 holding an "if" at depth 4: the win inside the
  // then-branch is two levels deeper than the if.
  const Script script = sc::Seq({sc::If(sc::IsHuman(1), sc::Seq({sc::Win(3)}), sc::Seq())});
  // The sequence at depth 3 shows only in the indentation. The if has four blanks, the branch
  // sequence takes depth 5 silently, and the win lands at six. Both closing braces return to the
  // depth of the if, also for the empty else-branch.
  EXPECT_EQ(Render(script, 3), "\n    if(f_IsHuman(1)){\n      f_Win(P_RED);\n    }else{\n    }");
}

TEST_F(ScriptSourceTest, TextsAndSlotsOnTheirOwnLines) {
  // Slots that are only value-initialised must render like CombatSlot::Empty(), as -1.
  const std::array<CombatSlot, 7> kEmptyArmy{};
  const struct {
    const char* what;
    Script script;
    // Depth 2 in the first case shows that the closing brace of a text is indented like its
    // opening one; the others use 0 to keep the expected text short.
    int depth;
    // A newline inside a message becomes a backslash, a real line break and then the two
    // characters \n. The compiler joins the two lines again and still sees the newline in the
    // string.
    std::string source;
  } kCases[] = {
      {"text without children: closing brace on the next line at the same indent",
       sc::Text("Hello"), 2, "\n  {f_Text(\"Hello\");\n  }"},
      {"message with a quote and a newline spans two lines joined by a backslash",
       sc::Text("Say \"go\"\nnow"), 0, "\n{f_Text(\"Say \\\"go\\\"\\\n\\nnow\");\n}"},
      {"combat with every slot empty: seven lines between the name and the branches",
       sc::Combat(0, kEmptyArmy), 0,
       "\nif(f_Fight(THIS_ARMY"
       "\n,-1  /* army slot number 0 */"
       "\n,-1  /* army slot number 1 */"
       "\n,-1  /* army slot number 2 */"
       "\n,-1  /* army slot number 3 */"
       "\n,-1  /* army slot number 4 */"
       "\n,-1  /* army slot number 5 */"
       "\n,-1  /* army slot number 6 */"
       ")){\n}else{\n}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Render(c.script, c.depth), c.source);
  }
}

// Rendering has a side effect that this test is about: each variable met is entered in the
// context's table, from which the declarations are written.
TEST_F(ScriptSourceTest, VariablesAreRecordedWithTheKindOfTheirUse) {
  const struct {
    const char* what;
    Script script;
    // Declarations come in the order of first use. In a=c the target is entered before the value
    // is walked, so a stands before c. An assignment sets the kind, even over an earlier
    // assignment, whereas a read gives int only to a variable not yet known. The extra blank after
    // int lines the names up with those after bool.
    std::string declarations;
  } kCases[] = {
      {"set_num numeric, its value read, set_bool boolean, detonate numeric",
       sc::Seq({sc::SetNum("a", sc::Var("c")), sc::SetBool("b", sc::False()),
                sc::Cmd("detonate", ByteWriter().Str("d").Take())}),
       "\nint  a;\nint  c;\nbool b;\nint  d;"},
      {"read first, then assigned a boolean: declared once, boolean",
       sc::Seq({sc::If(sc::Var("e"), sc::Seq(), sc::Seq()), sc::SetBool("e", sc::True())}),
       "\nbool e;"},
      {"a later read never changes the kind",
       sc::Seq({sc::SetBool("f", sc::True()), sc::SetNum("g", sc::Var("f"))}),
       "\nbool f;\nint  g;"},
      {"a later assignment does",
       sc::Seq({sc::SetBool("h", sc::True()), sc::SetNum("h", sc::Lit(0))}), "\nint  h;"},
      {"custom script names are not variables", sc::Gosub("helper"), ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The table lives in the context, so without a fresh one each case would also declare the
    // variables of the cases before it.
    context_.variables = VariableTable();
    // The rendered text is dropped; only the entries made along the way matter here.
    Render(c.script, 0);
    fx::TextCapture include;
    context_.variables.WriteVariableDeclarations(include);
    EXPECT_EQ(include.str(), c.declarations);
  }
}

// A value outside its name table is reported and written as its number: the
// source compiles back to the same value.
TEST_F(ScriptSourceTest, NamesOutOfRangeAreWrittenAsNumbers) {
  const struct {
    const char* what;
    // Most values lie just past the end of their table: skill 36 after 35, creature 67 after 66.
    // Colours and players have different limits, so 7 is refused by change_owner although win
    // accepts it.
    Script script;
    std::string source;
    // Messages come in the order of the arguments: for a creature gift first the hero, then the
    // creature. The value is printed and writing goes on, so one command can report several times.
    std::string console;
  } kCases[] = {
      {"skill 36", sc::Cmd("give_skill", I8s({0, 36, 1})), "\nf_GiveSkill(THIS_ARMY,36,ADVANCED);",
       "\n *** Error *** Skill is out of range : 36"},
      {"player 10", sc::Win(10), "\nf_Win(10);",
       "\n *** Error *** Color index is out of range (0...9) : 10"},
      {"colour 7", sc::Cmd("change_owner", I8s({7})), "\nf_ChangeOwner(7);",
       "\n *** Error *** Color index is out of range (0...6) : 7"},
      {"creature 67 and army/hero 10", sc::GiveCreature(10, 67, 1), "\nf_GiveCreature(10,67,1);",
       "\n *** Error *** Army/Hero is out of range (0...9) : 10"
       "\n *** Error *** Creature is out of range (0...66) : 67"},
      {"duration 2", sc::Cmd("inc_damage", ByteWriter().I8(0).I16(1).I8(2).Take()),
       "\nf_IncDamage(THIS_ARMY,1,2);", "\n *** Error *** Duration is out of range (0...1) : 2"},
      {"skill level 5 in the inline form", sc::Cmd("give_skill?", I8s({0, 0, 5})),
       "f_CanGiveSkill(THIS_ARMY,SKILL_TACTICS,5)",
       "\n *** Error *** SkillLevel is out of range (0...2) : 5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case has its own messages, so those of the one before must go first.
    console_.str("");
    EXPECT_EQ(Render(c.script, 0), c.source);
    EXPECT_EQ(console_.str(), c.console);
  }
}

// Such nodes are passed over without text, message or stop, and the siblings after them are still
// written.
TEST_F(ScriptSourceTest, CommandsWithoutARuleWriteNothing) {
  ScriptNode* unknown = Built("no_such_command");
  ScriptNode* compilerOnly = Built("krt_string");
  // The text is there to show that it does not leak into the source either.
  compilerOnly->text.Assign(mw::ScriptArena(), "pending");
  ScriptNode* gap = Built("no_op");
  // The node keeps the name "no_op", so an empty result proves that the writer chooses the rule by
  // code and not by name.
  gap->code = 235;  // no command has this code
  ScriptNode* last = Built("no_op");
  // The count of 4 matches the chain exactly. All the nodes without a rule come before the last
  // one, so its line appears only if the walk gets past each of them.
  ScriptNode* seq = WithChain(Built("seq"), {unknown, compilerOnly, gap, last}, 4);
  // Checked first because the expectations below would prove little if these nodes had turned out
  // to be ordinary commands.
  ASSERT_EQ(unknown->code, -1);
  ASSERT_EQ(compilerOnly->code, kCodeKrtString);

  EXPECT_EQ(Render(unknown), "");
  EXPECT_EQ(Render(compilerOnly), "");
  EXPECT_EQ(Render(seq), "\nf_NoOperation();");
  // A null root is allowed and gives no text, unlike a null found where a node's count promises a
  // child.
  EXPECT_EQ(Render(nullptr), "");
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ScriptSourceTest, BuiltTreesHaveNewlinesButNoIndentation) {
  // if (f_IsHuman(1)) { f_Text("Hi") { win } } else { n = 5 } as the builders
  // leave it: depth 0 everywhere, counted children chained.
  ScriptNode* text = Built("text");
  text->text.Assign(mw::ScriptArena(), "Hi");
  // The children of a text hang in a chain, whereas the value of set_num and the three parts of
  // the if below are given as arrays. The expected text thus covers both ways of holding children
  // in one tree.
  WithChain(text, {Built("win", {3})}, 1);
  ScriptNode* set = Built("set_num");
  set->text.Assign(mw::ScriptArena(), "n");
  set->children.Assign(mw::ScriptArena(), {Built("lit", {5})});
  set->childrenInList = true;
  ScriptNode* ifNode = Built("if");
  // The order in the array is fixed: condition, then-branch, else-branch.
  ifNode->children.Assign(mw::ScriptArena(),
                          {Built("is_human", {1}), WithChain(Built("seq"), {text}, 1),
                           WithChain(Built("seq"), {set}, 1)});
  ifNode->childrenInList = true;

  // Every statement still starts on a new line, but with depth 0 throughout no blanks follow. The
  // first closing brace belongs to the text, the second to the then-branch.
  EXPECT_EQ(Render(ifNode),
            "\nif(f_IsHuman(1)){\n{f_Text(\"Hi\");\nf_Win(P_RED);\n}\n}else{\nn=5;\n}");
}

// Each tree lacks something its own count or command calls for. The writer has to stop there with
// the same status and message in every case, not follow a null pointer or leave a part out.
TEST_F(ScriptSourceTest, BrokenTreesStop) {
  const struct {
    const char* what;
    // A function and not a finished node, so each broken tree is built inside the loop under its
    // own label.
    std::function<ScriptNode*()> make;
  } kCases[] = {
      {"chain shorter than its count",
       [] {
         // Two nodes are linked and three are promised, so the walk finds the end of the chain on
         // the third step.
         return WithChain(Built("seq"), {Built("no_op"), Built("no_op")}, 3);
       }},
      {"text chain shorter than its count",
       [] {
         ScriptNode* text = Built("text");
         return WithChain(text, {}, 1);
       }},
      {"array shorter than its count",
       [] {
         ScriptNode* seq = Built("seq");
         // The same mismatch for children held in an array: the second one would lie past its end.
         seq->count = 2;
         seq->children.Assign(mw::ScriptArena(), {Built("no_op")});
         return seq;
       }},
      {"if without its else-branch",
       [] {
         ScriptNode* ifNode = Built("if");
         // Only the condition and the then-branch are there; the else-branch is expected at index
         // 2.
         ifNode->children.Assign(mw::ScriptArena(), {Built("true"), Built("no_op")});
         return ifNode;
       }},
      {"value field missing", [] { return Built("win"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptNode* node = c.make();
    // The stop ends the rendering as an exception; StopOf catches it and hands it back for
    // comparison.
    const Stop s = StopOf([&] { Render(node); });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.message, "\n *** Error *** Null Pointer.");
  }
}

// A run without the source file still walks every script for its checks: a
// source that is off prints the same range messages, stops at the same broken
// node after the same messages, and registers the same variables as one that
// is written.
TEST_F(ScriptSourceTest, ASourceThatIsOffMakesTheSameChecks) {
  std::array<CombatSlot, 7> army{};
  // Creature 70 lies beyond the table and slot 1 is not the first, so the message must come from
  // the walk over the slots. Slot 4 holds a valid creature with extra values for contrast.
  army[1] = CombatSlot::Filled(70, 3);
  army[4] = CombatSlot::Filled(12, 1, {5, 6});
  const struct {
    const char* what;
    std::function<const ScriptNode*()> make;
  } kCases[] = {
      {"names out of range in statements and expressions",
       [] {
         // Errors are placed in a statement, in the condition of an if and in its else-branch, to
         // show that each of these places is visited when nothing is written.
         return ReadTree(sc::Seq({sc::GiveCreature(10, 67, 1), sc::Win(12),
                                  sc::If(sc::Cmd("give_skill?", I8s({11, 40, 7})), sc::Seq(),
                                         sc::Cmd("change_owner", I8s({9})))}),
                         1);
       }},
      {"combat slots, artifacts and variables",
       [&] {
         // The condition, both branches of the combat and both assignments introduce or read
         // variables, so the table must fill in the same order in both runs.
         return ReadTree(
             sc::Seq({sc::Combat(12, army, sc::Seq({sc::SetBool("won", sc::True())}),
                                 sc::Seq({sc::Lose(11)})),
                      sc::GiveArtifact(3, {{124, 7}, {5}}),
                      sc::If(sc::HasArtifact(2, {166, 4}), sc::SetNum("n", sc::Var("m")),
                             sc::SetNum("m", sc::Op("+", sc::Var("n"), sc::Lit(1))))}),
             0);
       }},
      {"a message, then a node without its value",
       [] {
         // The win with 15 reports its range first and the win without a value stops after it. A
         // walk that stopped early or checked late would lose the message.
         return WithChain(Built("seq"), {Built("win", {15}), Built("win")}, 2);
       }},
      {"a message, then an if without its else-branch",
       [] {
         ScriptNode* ifNode = Built("if");
         ifNode->children.Assign(mw::ScriptArena(), {Built("is_human", {1}), Built("win", {20})});
         // The lose with 30 comes first and leaves a message before the incomplete if is reached.
         return WithChain(Built("seq"), {Built("lose", {30}), ifNode}, 2);
       }},
      {"a variable registered before a chain ends early",
       [] {
         ScriptNode* set = Built("set_num");
         set->text.Assign(mw::ScriptArena(), "early");
         set->children.Assign(mw::ScriptArena(), {Built("lit", {5})});
         // The chain promises three nodes and has two, so the variable "early" must already be in
         // the table when the walk stops.
         return WithChain(Built("seq"), {set, Built("no_op")}, 3);
       }},
  };
  // What a run leaves behind apart from its text. The stop message stays empty if the run came to
  // its end.
  struct Outcome {
    std::string console;
    std::string stop;
    std::vector<std::pair<std::string, int>> variables;
  };
  // Starts from an empty console and a fresh variable table, so the two runs on the same tree can
  // be compared directly. The text itself is not looked at.
  const auto run = [&](const ScriptNode* node, TextOut& source) {
    console_.str("");
    context_.variables = VariableTable();
    context_.source = &source;
    Outcome outcome;
    try {
      WriteScriptSource(context_, node);
    } catch (const Stop& s) {
      outcome.stop = s.message;
    }
    outcome.console = console_.str();
    for (const auto& e : context_.variables.Entries())
      outcome.variables.emplace_back(e.name, e.kind);
    return outcome;
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const ScriptNode* node = c.make();
    const Outcome written = run(node, source_);
    // A plain TextOut without a target stands for the source that is off.
    TextOut off;
    const Outcome walked = run(node, off);
    // Guards against two runs that agree only because nothing happened: each case has to produce
    // at least one message or one variable.
    EXPECT_FALSE(written.console.empty() && written.variables.empty());
    EXPECT_EQ(walked.console, written.console);
    EXPECT_EQ(walked.stop, written.stop);
    EXPECT_EQ(walked.variables, written.variables);
  }
  // The last run left the context pointing at a TextOut that ended with its loop round, so the
  // pointer is set back to the fixture's own capture.
  context_.source = &source_;
}

// The skip test is a question the caller asks beforehand. Rendering itself does not depend on the
// option, so an empty sequence gives empty text either way, and empty branches inside an if keep
// their braces.
TEST_F(ScriptSourceTest, EmptySequencesAreSkippedOnlyWhenTheOptionIsOn) {
  const struct {
    const char* what;
    Script script;
    bool skipOn;
    // True only for an empty sequence as the root with the option on; a text without children has
    // output of its own and does not count as empty.
    bool skipped;
    std::string source;
  } kCases[] = {
      {"empty seq, option on", sc::Seq(), true, true, ""},
      {"empty seq, option off", sc::Seq(), false, false, ""},
      {"seq with a child", sc::Seq({sc::NoOp()}), true, false, "\n f_NoOperation();"},
      {"a text without children is not a seq", sc::Text("t"), true, false, "\n{f_Text(\"t\");\n}"},
      {"empty branches inside an if render alike either way",
       sc::If(sc::True(), sc::Seq(), sc::Seq()), true, false, "\nif(TRUE){\n}else{\n}"},
      {"the same, option off", sc::If(sc::True(), sc::Seq(), sc::Seq()), false, false,
       "\nif(TRUE){\n}else{\n}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    context_.skipEmptyScripts = c.skipOn;
    const ScriptNode* root = ReadTree(c.script, 0);
    EXPECT_EQ(IsSkippedEmptyScript(context_, root), c.skipped);
    EXPECT_EQ(Render(root), c.source);
  }
  // A null script is not reported as a skipped one. The option still has the value of the last
  // case here, which is off.
  EXPECT_FALSE(IsSkippedEmptyScript(context_, nullptr));
}

TEST(WriteIndent, NewlineThenOneBlankPerLevel) {
  const struct {
    int depth;
    std::string text;
  } kCases[] = {{0, "\n"}, {1, "\n "}, {3, "\n   "}, {7, "\n       "}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.depth);
    // Only the depth is set, so the indentation must depend on nothing else in the node.
    ScriptNode node;
    node.depth = c.depth;
    fx::TextCapture out;
    WriteIndent(out, node);
    EXPECT_EQ(out.str(), c.text);
  }
}

// The source of the deepest script the reader accepts fits a 1 MB stack.
TEST_F(ScriptSourceTest, TheDeepestScriptFitsASmallStack) {
  Script script = sc::True();
  // The TRUE is already one level, so starting at 1 wraps it kMaxScriptNesting - 1 times and
  // reaches the limit exactly; one more level would go past it.
  for (int i = 1; i < kMaxScriptNesting; ++i) script = sc::Not(script);
  const ScriptNode* root = ReadTree(script, 0);
  std::string text;
  // Only the rendering runs on the small stack. The tree is read before and the strings are
  // compared after on the normal one, so a failure here points at the writer's recursion.
  fx::RunOnStack(fx::kOneMegabyte, [&] { text = Render(root); });
  std::string expected;
  for (int i = 1; i < kMaxScriptNesting; ++i) expected += "!(";
  // Each "not" adds one opening and one closing parenthesis around its operand, so there is one
  // fewer of each than there are levels.
  expected += "TRUE" + std::string(kMaxScriptNesting - 1, ')');
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace mw
