// The script builders: each family's accepted codes and fields, the report for
// a name of another family, the stops; library calls built from argument
// chains, checked against the encoding the test fixture writes by hand and
// against what the reader takes back from the written bytes.
#include "script/builders.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/console.h"
#include "fixture/builder.h"
#include "fixture/stops.h"
#include "script/command_table.h"
#include "script/script_io.h"
#include "script/script_node.h"

namespace mw::fx {
namespace {

using Slot = mw::CombatSlot;

const char kNullPointer[] = "\n *** Error *** Null Pointer.";
const char kMissingArgument[] = "\n***Error*** Null pointer.";

std::string UnknownReport(const std::string& name) {
  return "\n *** Error *** Command is unknown : " + name;
}

// ---- argument nodes, made the way the compiler makes them ----------------------

ScriptNode* LitNode(int32_t value) {
  ScriptNode* n = NewScriptNode();
  BuildLiteral(*n, "lit", value);
  return n;
}
ScriptNode* StrNode(std::string_view text) {
  ScriptNode* n = NewScriptNode();
  BuildString(*n, "krt_string", LString(text));
  return n;
}
ScriptNode* VarNode(std::string_view name) {
  ScriptNode* n = NewScriptNode();
  BuildVariable(*n, "var", LString(name));
  return n;
}
ScriptNode* EmptySeqNode() {
  ScriptNode* n = NewScriptNode();
  BuildSequence(*n, "seq", 0, nullptr);
  return n;
}

// One argument of a library call: a number is a "lit", a text a "krt_string";
// V() gives a "var", and any other node can be passed as it is.
struct Arg {
  Arg(int32_t value) : node(LitNode(value)) {}    // NOLINT: implicit on purpose
  Arg(const char* text) : node(StrNode(text)) {}  // NOLINT
  explicit Arg(ScriptNode* n) : node(n) {}
  ScriptNode* node;
};
Arg V(const char* name) { return Arg(VarNode(name)); }

// The position of a library function in the function table.
int32_t FunctionNumber(std::string_view function) {
  for (int32_t i = 0; i < kCommandCount; ++i) {
    const char* f = StdFunctionTable[i].function;
    if (f != nullptr && function == f) return i;
  }
  ADD_FAILURE() << "no library function " << function;
  return -1;
}

// Chains the arguments from the call node's next, builds, and clears next
// again, as the compiler does.
ScriptNode* CallNumber(int32_t function, const std::vector<Arg>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    args[i].node->SetNext(mw::ScriptArena(), i + 1 < args.size() ? args[i + 1].node : nullptr);
  }
  ScriptNode* call = NewScriptNode();
  call->SetNext(mw::ScriptArena(), args.empty() ? nullptr : args.front().node);
  BuildStdCall(*call, function);
  call->SetNext(mw::ScriptArena(), nullptr);
  return call;
}
ScriptNode* Call(std::string_view function, const std::vector<Arg>& args) {
  return CallNumber(FunctionNumber(function), args);
}

// ---- writing and reading back ----------------------------------------------------

Bytes Write(const ScriptNode& node) {
  Bytes out;
  WriteIO io(out);
  const size_t n = WriteScriptNode(node, io);
  EXPECT_EQ(n, out.size());
  return out;
}

ScriptNode ReadBack(const Bytes& bytes) {
  ScriptNode node;
  ReadIO io(bytes);
  EXPECT_EQ(ReadScriptNode(node, io), bytes.size());
  return node;
}

// Built and read nodes must agree field by field (depths aside: built nodes
// have none). Counted children are compared in order whichever form holds them.
void ExpectSameFields(const ScriptNode& built, const ScriptNode& read) {
  SCOPED_TRACE("command " + std::string(built.name));
  EXPECT_EQ(built.name, read.name);
  EXPECT_EQ(built.code, read.code);
  EXPECT_EQ(built.values, read.values);
  EXPECT_EQ(built.text, read.text);
  EXPECT_EQ(built.count, read.count);
  EXPECT_EQ(built.Artifacts(), read.Artifacts());
  ASSERT_EQ(built.Slots() != nullptr, read.Slots() != nullptr);
  if (built.Slots()) {
    for (size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      const Slot& b = (*built.Slots())[i];
      const Slot& r = (*read.Slots())[i];
      EXPECT_EQ(b.emptyFlag, r.emptyFlag);
      EXPECT_EQ(b.word, r.word);
      EXPECT_EQ(b.creature, r.creature);
      EXPECT_EQ(b.number, r.number);
      EXPECT_EQ(b.extras, r.extras);
    }
  }
  const bool counted = built.code == 1 || built.code == 5;  // "text", "seq"
  std::vector<const ScriptNode*> b, r;
  if (counted) {
    b = built.CountedChildren();
    r = read.CountedChildren();
  } else {
    b.assign(built.children.begin(), built.children.end());
    r.assign(read.children.begin(), read.children.end());
  }
  ASSERT_EQ(b.size(), r.size());
  for (size_t i = 0; i < b.size(); ++i) ExpectSameFields(*b[i], *r[i]);
}

// Writes a built node, compares the bytes with the fixture's encoding and the
// fields of the node read back from them with the built ones.
void ExpectEncodesAs(const ScriptNode& built, const Script& expected) {
  const Bytes written = Write(built);
  EXPECT_EQ(written, expected.Encoded());
  ExpectSameFields(built, ReadBack(written));
}

Bytes Le16(std::initializer_list<int> values) {
  ByteWriter w;
  for (int v : values) w.I16(v);
  return w.Take();
}

class BuildersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }
  std::string Printed() const { return console_.str(); }
  void ClearPrinted() { console_.str(""); }

  std::ostringstream console_;
};

// ---- the builders of the other families ------------------------------------------

TEST_F(BuildersTest, EachBuilderTakesItsOwnCodesAndReportsOthers) {
  ScriptNode* x = LitNode(1);
  ScriptNode* y = VarNode("x");
  ScriptNode* z = EmptySeqNode();
  const struct {
    const char* label;
    std::vector<std::pair<const char*, int32_t>> accepted;
    std::function<void(ScriptNode&, const LString&)> build;
    std::function<void(const ScriptNode&)> fields;  // of an accepted build
    bool inList;
    const char* otherFamily;
  } kCases[] = {
      {"BuildLiteral",
       {{"lit", 202}},
       [](ScriptNode& n, const LString& s) { BuildLiteral(n, s, -7); },
       [](const ScriptNode& n) { EXPECT_EQ(n.values, std::vector<int32_t>{-7}); },
       false,
       "var"},
      {"BuildVariable",
       {{"var", 200}},
       [](ScriptNode& n, const LString& s) { BuildVariable(n, s, "gold"); },
       [](const ScriptNode& n) { EXPECT_EQ(n.text, "gold"); },
       false,
       "lit"},
      {"BuildGosub",
       {{"gosub", 8}},
       [](ScriptNode& n, const LString& s) { BuildGosub(n, s, "S1"); },
       [](const ScriptNode& n) { EXPECT_EQ(n.text, "S1"); },
       false,
       "var"},
      {"BuildString",
       {{"krt_string", 500}},
       [](ScriptNode& n, const LString& s) { BuildString(n, s, "hi"); },
       [](const ScriptNode& n) { EXPECT_EQ(n.text, "hi"); },
       false,
       "gosub"},
      {"BuildBoolConstant",
       {{"false", 203}, {"true", 204}},
       [](ScriptNode& n, const LString& s) { BuildBoolConstant(n, s); },
       [](const ScriptNode& n) { EXPECT_TRUE(n.values.empty()); },
       false,
       "day"},
      {"BuildSequence",
       {{"seq", 5}},
       [x](ScriptNode& n, const LString& s) { BuildSequence(n, s, 1, x); },
       [x](const ScriptNode& n) {
         EXPECT_EQ(n.count, 1);
         EXPECT_EQ(n.Chain(), x);
       },
       true,
       "text"},
      {"BuildIf",
       {{"if", 13}},
       [x, y, z](ScriptNode& n, const LString& s) { BuildIf(n, s, x, y, z); },
       [x, y, z](const ScriptNode& n) {
         EXPECT_EQ(n.children, (std::vector<ScriptNode*>{x, y, z}));
       },
       true,
       "seq"},
      {"BuildSetNum",
       {{"set_num", 24}},
       [x](ScriptNode& n, const LString& s) { BuildSetNum(n, s, "x", x); },
       [x](const ScriptNode& n) {
         EXPECT_EQ(n.text, "x");
         EXPECT_EQ(n.children, std::vector<ScriptNode*>{x});
       },
       true,
       "set_bool"},
      {"BuildSetBool",
       {{"set_bool", 23}},
       [x](ScriptNode& n, const LString& s) { BuildSetBool(n, s, "f", x); },
       [x](const ScriptNode& n) {
         EXPECT_EQ(n.text, "f");
         EXPECT_EQ(n.children, std::vector<ScriptNode*>{x});
       },
       true,
       "set_num"},
      {"BuildBinary",
       {{"and", 100},
        {"==", 101},
        {">", 102},
        {"/", 103},
        {"*", 104},
        {"+", 116},
        {"-", 117},
        {">=", 118},
        {"<=", 119},
        {"<", 120},
        {"or", 121},
        {"%", 243}},
       [x, y](ScriptNode& n, const LString& s) { BuildBinary(n, s, x, y); },
       [x, y](const ScriptNode& n) {
         EXPECT_EQ(n.children, (std::vector<ScriptNode*>{x, y}));
       },
       true,
       "not"},
      {"BuildNot",
       {{"not", 115}},
       [x](ScriptNode& n, const LString& s) { BuildNot(n, s, x); },
       [x](const ScriptNode& n) { EXPECT_EQ(n.children, std::vector<ScriptNode*>{x}); },
       true,
       "and"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    for (const auto& [name, code] : c.accepted) {
      SCOPED_TRACE(name);
      ScriptNode node;
      node.SetNext(mw::ScriptArena(), x);  // a builder leaves no next node behind
      c.build(node, name);
      EXPECT_EQ(node.name, name);
      EXPECT_EQ(node.code, code);
      EXPECT_EQ(node.childrenInList, c.inList);
      EXPECT_EQ(node.Next(), nullptr);
      c.fields(node);
      EXPECT_EQ(Printed(), "");
    }

    // A name of another family: reported, no fields, the run goes on. The
    // node held fields before; none of them stays.
    ScriptNode node;
    node.values.Assign(mw::ScriptArena(), {9});
    node.text.Assign(mw::ScriptArena(), "old");
    node.children.Assign(mw::ScriptArena(), {x});
    node.count = 4;
    node.SetChain(mw::ScriptArena(), y);
    c.build(node, c.otherFamily);
    EXPECT_EQ(Printed(), UnknownReport(c.otherFamily));
    EXPECT_EQ(node.name, c.otherFamily);
    EXPECT_EQ(node.code, FindCommandCode(c.otherFamily));
    EXPECT_TRUE(node.values.empty());
    EXPECT_EQ(node.text, "");
    EXPECT_TRUE(node.children.empty());
    EXPECT_EQ(node.count, 0);
    EXPECT_EQ(node.Chain(), nullptr);
    ClearPrinted();

    // A name the table lacks cannot be built at all.
    for (const char* unknown : {"bogus", "Lit", ""}) {
      SCOPED_TRACE(std::string("unknown '") + unknown + "'");
      const Stop s = StopOf([&] { c.build(node, unknown); });
      EXPECT_EQ(s.status, 1);
      EXPECT_EQ(s.message, UnknownReport(unknown));
    }
  }
}

TEST_F(BuildersTest, BinaryOperatorsWriteBothOperands) {
  for (const char* op : {"and", "==", ">", "/", "*", "+", "-", ">=", "<=", "<", "or", "%"}) {
    SCOPED_TRACE(op);
    ScriptNode node;
    BuildBinary(node, op, LitNode(6), VarNode("x"));
    ExpectEncodesAs(node, sc::Op(op, sc::Lit(6), sc::Var("x")));
  }
  ScriptNode modulo;
  BuildBinary(modulo, "%", LitNode(1), LitNode(2));
  EXPECT_EQ(modulo.code, 243);
  EXPECT_EQ(Printed(), "");
}

TEST_F(BuildersTest, IfNeedsAllThreeChildren) {
  ScriptNode* x = LitNode(1);
  const struct {
    const char* label;
    ScriptNode *condition, *thenBranch, *elseBranch;
  } kCases[] = {
      {"no condition", nullptr, x, x},
      {"no then-branch", x, nullptr, x},
      {"no else-branch", x, x, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    ScriptNode node;
    const Stop s = StopOf([&] { BuildIf(node, "if", c.condition, c.thenBranch, c.elseBranch); });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.message, kNullPointer);
  }
  // Another family's name is reported before the children are looked at.
  ScriptNode node;
  BuildIf(node, "seq", nullptr, nullptr, nullptr);
  EXPECT_EQ(Printed(), UnknownReport("seq"));
}

// A small event script built entirely by the builders, as the compiler would.
TEST_F(BuildersTest, BuiltTreeWritesAsTheMapHoldsIt) {
  ScriptNode* plus = NewScriptNode();
  BuildBinary(*plus, "+", VarNode("x"), LitNode(1));
  ScriptNode* setNum = NewScriptNode();
  BuildSetNum(*setNum, "set_num", "x", plus);

  ScriptNode* equals = NewScriptNode();
  BuildBinary(*equals, "==", VarNode("x"), LitNode(3));
  ScriptNode* notEquals = NewScriptNode();
  BuildNot(*notEquals, "not", equals);
  ScriptNode* win = Call("f_Win", {0});
  ScriptNode* thenBranch = NewScriptNode();
  BuildSequence(*thenBranch, "seq", 1, win);
  ScriptNode* branch = NewScriptNode();
  BuildIf(*branch, "if", notEquals, thenBranch, EmptySeqNode());

  ScriptNode* truth = NewScriptNode();
  BuildBoolConstant(*truth, "true");
  ScriptNode* setBool = NewScriptNode();
  BuildSetBool(*setBool, "set_bool", "done", truth);
  ScriptNode* gosub = NewScriptNode();
  BuildGosub(*gosub, "gosub", "Next script");

  setNum->SetNext(mw::ScriptArena(), branch);
  branch->SetNext(mw::ScriptArena(), setBool);
  setBool->SetNext(mw::ScriptArena(), gosub);
  ScriptNode root;
  BuildSequence(root, "seq", 4, setNum);

  ExpectEncodesAs(
      root, sc::Seq({sc::SetNum("x", sc::Op("+", sc::Var("x"), sc::Lit(1))),
                     sc::If(sc::Not(sc::Op("==", sc::Var("x"), sc::Lit(3))), sc::Seq({sc::Win(0)})),
                     sc::SetBool("done", sc::True()), sc::Gosub("Next script")}));
  EXPECT_EQ(Printed(), "");
}

TEST_F(BuildersTest, SequenceChainIsWrittenInChainOrderAndMustBeLongEnough) {
  ScriptNode* first = Call("f_Win", {1});
  ScriptNode* second = Call("f_NoOperation", {});
  ScriptNode* third = Call("f_Lose", {2});
  first->SetNext(mw::ScriptArena(), second);
  second->SetNext(mw::ScriptArena(), third);
  ScriptNode three;
  BuildSequence(three, "seq", 3, first);
  EXPECT_EQ(Write(three), sc::Seq({sc::Win(1), sc::NoOp(), sc::Lose(2)}).Encoded());

  // The count, not the chain, says how many are written: a shorter count
  // leaves the rest of the chain out; a longer one is a fault.
  ScriptNode two;
  BuildSequence(two, "seq", 2, first);
  EXPECT_EQ(Write(two), sc::Seq({sc::Win(1), sc::NoOp()}).Encoded());

  ScriptNode* a = Call("f_Win", {1});
  a->SetNext(mw::ScriptArena(), Call("f_Lose", {2}));
  ScriptNode tooShort;
  BuildSequence(tooShort, "seq", 3, a);
  const Stop s = StopOf([&] { Write(tooShort); });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.message, kNullPointer);
}

// ---- library calls -----------------------------------------------------------------

// One library function of every argument layout: the written bytes are those
// a map holds for the command, and reading them gives the built fields.
TEST_F(BuildersTest, LibraryCallOfEveryLayoutEncodesAsTheMapHoldsIt) {
  const struct {
    const char* layout;
    const char* function;
    std::vector<Arg> args;
    Script expected;
  } kCases[] = {
      {"none", "f_NoOperation", {}, sc::NoOp()},
      {"none, numeric", "f_CurDay", {}, sc::Cmd("day")},
      {"b", "f_Win", {3}, sc::Win(3)},
      {"bb", "f_IsColor", {1, 2}, sc::Cmd("is_color", {1, 2})},
      {"bbb", "f_GiveSkill", {1, 2, 3}, sc::Cmd("give_skill", {1, 2, 3})},
      {"bbb conditional", "f_CanGiveSkill", {4, 5, 6}, sc::Cmd("give_skill?", {4, 5, 6})},
      {"bw", "f_GiveSpell", {0, -300}, sc::Cmd("give_spell", ByteWriter().I8(0).I16(-300).Take())},
      {"bww", "f_GiveCreature", {1, 20, 500}, sc::GiveCreature(1, 20, 500)},
      {"bww take",
       "f_TakeCreatures",
       {2, 21, 7},
       sc::Cmd("take_creature", ByteWriter().I8(2).I16(21).I16(7).Take())},
      {"bwb",
       "f_IncDamage",
       {1, 5, 2},
       sc::Cmd("inc_damage", ByteWriter().I8(1).I16(5).I8(2).Take())},
      {"bd",
       "f_IncExp",
       {-1, 1000000},
       sc::Cmd("inc_exp", ByteWriter().I8(-1).I32(1000000).Take())},
      {"dd", "f_Rand", {1, -6}, sc::Cmd("rand", ByteWriter().I32(1).I32(-6).Take())},
      {"bddddddd",
       "f_GiveMaterial",
       {2, 1, 2, 3, 4, 5, 6, 100000},
       sc::GiveMaterial(2, {1, 2, 3, 4, 5, 6, 100000})},
      {"bddddddd take",
       "f_TakeMaterial",
       {0, -1, 0, 0, 0, 0, 0, 9},
       sc::Cmd("take_material",
               ByteWriter().I8(0).I32(-1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(9).Take())},
      {"s hero",
       "f_IsDead",
       {"Sir Quinn"},
       sc::Cmd("is_dead", ByteWriter().Str("Sir Quinn").Take())},
      {"s hero from a variable",
       "f_IsImprizoned",
       {V("hero")},
       sc::Cmd("is_imprisoned", ByteWriter().Str("hero").Take())},
      {"s variable",
       "f_Detonate",
       {V("bomb")},
       sc::Cmd("detonate", ByteWriter().Str("bomb").Take())},
      {"bs",
       "f_OwnsTown",
       {1, "Castle"},
       sc::Cmd("owns_town", ByteWriter().I8(1).Str("Castle").Take())},
      {"bs message",
       "f_SetVictoryMessage",
       {5, "You \"won\"\n"},
       sc::Cmd("set_v_msg", ByteWriter().I8(5).Str("You \"won\"\n").Take())},
      {"scc", "f_Ask", {"Fight?"}, sc::Ask("Fight?")},
      {"sL", "f_Text", {"Hello"}, sc::Text("Hello")},
      {"bA", "f_GiveArtifact", {0, 2, 124, 45, 7}, sc::GiveArtifact(0, {{124, 45}, {7}})},
      {"bA remove",
       "f_RemArtifact",
       {1, 3, 166, 166, 7, 124, -1},
       sc::RemArtifact(1, {{166, 166}, {7}, {124, -1}})},
      {"bA none", "f_GiveArtifact", {4, 0}, sc::GiveArtifact(4, {})},
      {"bbH", "f_HasArtifact", {1, 3}, sc::HasArtifact(1, {3})},
      {"bbH with extra", "f_HasArtifact", {2, 124, 9}, sc::HasArtifact(2, {124, 9})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.function);
    const ScriptNode* node = Call(c.function, c.args);
    EXPECT_FALSE(node->childrenInList);
    ExpectEncodesAs(*node, c.expected);
  }
  EXPECT_EQ(Printed(), "");
}

// Every function with fixed parameters takes exactly as many arguments as the
// function table gives it, and builds what the reader reads from its bytes.
TEST_F(BuildersTest, EveryFixedLibraryFunctionTakesItsParameterCount) {
  int built = 0;
  for (int32_t f = 0; f < kCommandCount; ++f) {
    const StdFunctionInfo& entry = StdFunctionTable[f];
    if (entry.function == nullptr || entry.variadic != 0) continue;
    SCOPED_TRACE(entry.function);
    // Arguments of the sorts the compiler lets through; numbers too wide for
    // most fields, so each field's narrowing shows in what is read back.
    std::vector<Arg> args;
    for (int k = 0; k < entry.paramCount; ++k) {
      switch (entry.paramKinds[k]) {
        case '2':
          args.emplace_back(("text " + std::to_string(k)).c_str());
          break;
        case '3':
          args.push_back(V("variable"));
          break;
        default:
          args.emplace_back(0x12345 * (k + 1) + f);
          break;
      }
    }
    const ScriptNode* node = CallNumber(f, args);
    EXPECT_EQ(node->code, entry.code);
    EXPECT_EQ(FindCommandCode(node->name), entry.code);
    ExpectSameFields(*node, ReadBack(Write(*node)));

    if (entry.paramCount > 0) {
      args.pop_back();
      const Stop s = StopOf([&] { CallNumber(f, args); });
      EXPECT_EQ(s.status, 1);
      EXPECT_EQ(s.message, kMissingArgument);
    }
    ++built;
  }
  EXPECT_EQ(built, 101 - 3 - 21);  // 101 commands: 3 variadic functions, 21 without one
  EXPECT_EQ(Printed(), "");
}

TEST_F(BuildersTest, AskHasTwoEmptySequences) {
  const ScriptNode* ask = Call("f_Ask", {"Fight?"});
  EXPECT_EQ(ask->name, "ask");
  EXPECT_EQ(ask->code, 0);
  EXPECT_EQ(ask->text, "Fight?");
  ASSERT_EQ(ask->children.size(), 2u);
  EXPECT_NE(ask->children[0], ask->children[1]);
  for (const ScriptNode* branch : ask->children) {
    EXPECT_EQ(branch->name, "seq");
    EXPECT_EQ(branch->code, 5);
    EXPECT_EQ(branch->count, 0);
    EXPECT_EQ(branch->Chain(), nullptr);
    EXPECT_TRUE(branch->children.empty());
  }
  // Name (5 bytes), question (8) and two empty sequences of 7 bytes each.
  const Bytes written = Write(*ask);
  EXPECT_EQ(written.size(), 5u + 8 + 7 + 7);
  EXPECT_EQ(written, sc::Ask("Fight?", sc::Seq(), sc::Seq()).Encoded());
}

TEST_F(BuildersTest, TextStartsWithoutChildren) {
  const ScriptNode* text = Call("f_Text", {"Hi there"});
  EXPECT_EQ(text->code, 1);
  EXPECT_EQ(text->text, "Hi there");
  EXPECT_EQ(text->count, 0);
  EXPECT_FALSE(text->childrenInList);
  EXPECT_TRUE(text->children.empty());
  EXPECT_EQ(text->Chain(), nullptr);
}

TEST_F(BuildersTest, ArtifactEntriesTakeExtrasFor124And166) {
  const struct {
    const char* label;
    const char* function;
    std::vector<Arg> args;
    int16_t count;
    std::vector<int16_t> artifacts;
    Bytes written;  // after the name
  } kCases[] = {
      {"extra 45",
       "f_GiveArtifact",
       {0, 2, 124, 45, 7},
       2,
       {124, 45, 7},
       ByteWriter().I8(0).Raw(Le16({2, 124, 45, 7})).Take()},
      {"extra 124, the 9 ignored",
       "f_GiveArtifact",
       {0, 2, 124, 124, 7, 9},
       2,
       {124, 124, 7},
       ByteWriter().I8(0).Raw(Le16({2, 124, 124, 7})).Take()},
      {"166 twice",
       "f_RemArtifact",
       {3, 2, 166, 1, 166, 2},
       2,
       {166, 1, 166, 2},
       ByteWriter().I8(3).Raw(Le16({2, 166, 1, 166, 2})).Take()},
      // Artifact numbers are int16: 124 + 65536 is 124 and takes its extra.
      {"artifact narrowed",
       "f_GiveArtifact",
       {1, 1, 124 + 65536, 5},
       1,
       {124, 5},
       ByteWriter().I8(1).Raw(Le16({1, 124, 5})).Take()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const ScriptNode* node = Call(c.function, c.args);
    EXPECT_EQ(node->count, c.count);
    EXPECT_EQ(node->Artifacts(), c.artifacts);
    ExpectEncodesAs(*node, sc::Cmd(node->name, c.written));
  }
}

TEST_F(BuildersTest, FightSlots) {
  // Seven -1: seven empty slots, each flag 0xFF and four zero values.
  std::vector<Arg> args = {2};
  for (int i = 0; i < 7; ++i) args.emplace_back(-1);
  ScriptNode* fight = Call("f_Fight", args);
  EXPECT_EQ(fight->name, "combat");
  EXPECT_EQ(fight->code, 26);
  EXPECT_EQ(fight->values, (std::vector<int32_t>{2, 0, 0}));
  ASSERT_TRUE(fight->Slots());
  for (const Slot& s : *fight->Slots()) {
    EXPECT_EQ(s.emptyFlag, 0xFF);
    EXPECT_EQ(s.word, 0);
    EXPECT_EQ(s.creature, 0);
    EXPECT_EQ(s.number, 0);
    EXPECT_TRUE(s.extras.empty());
  }
  // The branches are the compiler's to fill; a combat written without them
  // is a fault.
  EXPECT_TRUE(fight->children.empty());
  const Stop s = StopOf([&] { Write(*fight); });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.message, kNullPointer);

  fight->children.Assign(mw::ScriptArena(), {EmptySeqNode(), EmptySeqNode()});
  EXPECT_EQ(Write(*fight).size(), 8u + 3 + 7 + 7 + 7);

  // Filled slots: creature, number, extra count and the extras.
  ScriptNode* army = Call("f_Fight", {1, 40, 10, 2, 7, 8, -1, 33, 5 + 65536, 0, -1, -1, -1, -1});
  EXPECT_EQ(army->values, (std::vector<int32_t>{1, 0, 0}));
  const Slot& first = (*army->Slots())[0];
  EXPECT_EQ(first.emptyFlag, 0);
  EXPECT_EQ(first.word, 1);
  EXPECT_EQ(first.creature, 40);
  EXPECT_EQ(first.number, 10);
  EXPECT_EQ(first.extras, (std::vector<int16_t>{7, 8}));
  EXPECT_EQ((*army->Slots())[1].emptyFlag, 0xFF);
  EXPECT_EQ((*army->Slots())[2].number, 5);

  army->children.Assign(mw::ScriptArena(), {Call("f_Win", {1}), EmptySeqNode()});
  std::array<CombatSlot, 7> slots{};
  slots[0] = CombatSlot::Filled(40, 10, {7, 8});
  slots[2] = CombatSlot::Filled(33, 5);
  ExpectEncodesAs(*army, sc::Combat(1, slots, sc::Win(1), sc::Seq()));
  EXPECT_EQ(Printed(), "");
}

TEST_F(BuildersTest, HasArtifactTakesAnExtraOnlyFor124And166) {
  const ScriptNode* plain = Call("f_HasArtifact", {0, 3});
  EXPECT_EQ(plain->values, (std::vector<int32_t>{0, 1, 3}));
  const ScriptNode* extra = Call("f_HasArtifact", {0, 166, 12});
  EXPECT_EQ(extra->values, (std::vector<int32_t>{0, 1, 166, 12}));
  const ScriptNode* narrowed = Call("f_HasArtifact", {300, 124 + 65536, 70000});
  EXPECT_EQ(narrowed->values, (std::vector<int32_t>{44, 1, 124, 4464}));

  const Stop s = StopOf([&] { Call("f_HasArtifact", {0, 166}); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.message, kMissingArgument);
}

TEST_F(BuildersTest, NumbersKeepTheLowOrderBytesOfTheirField) {
  const struct {
    const char* label;
    const char* function;
    std::vector<Arg> args;
    std::vector<int32_t> values;
  } kCases[] = {
      {"int8 300", "f_Win", {300}, {44}},
      {"int8 200 reads back signed", "f_Win", {200}, {-56}},
      {"int8 -1", "f_Lose", {-1}, {-1}},
      {"int8 -129", "f_Build", {-129}, {127}},
      {"int16 70000", "f_GiveSpell", {0, 70000}, {0, 4464}},
      {"int16 40000", "f_IncCurMana", {0, 40000}, {0, -25536}},
      {"int8, int16, int8", "f_IncSpeed", {256 + 1, 65536 + 2, 255}, {1, 2, -1}},
      {"int32 unchanged", "f_Rand", {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const ScriptNode* node = Call(c.function, c.args);
    EXPECT_EQ(node->values, c.values);
    ExpectSameFields(*node, ReadBack(Write(*node)));
  }
}

TEST_F(BuildersTest, ArgumentsBeyondTheFieldsAreIgnored) {
  const ScriptNode* win = Call("f_Win", {1, 2, "three"});
  EXPECT_EQ(win->values, std::vector<int32_t>{1});
  const ScriptNode* none = Call("f_CurWeek", {V("x")});
  EXPECT_EQ(none->code, 241);
  EXPECT_TRUE(none->values.empty());
  EXPECT_EQ(none->text, "");
}

TEST_F(BuildersTest, CallNodeStartsAfresh) {
  // A node that held a tree, and has the arguments on its next.
  ScriptNode node;
  node.values.Assign(mw::ScriptArena(), {1, 2, 3});
  node.text.Assign(mw::ScriptArena(), "old");
  node.children.Assign(mw::ScriptArena(), {EmptySeqNode()});
  node.count = 5;
  node.childrenInList = true;
  node.More(mw::ScriptArena()).artifacts.Assign(mw::ScriptArena(), {124, 1});
  node.depth = 6;
  node.SetNext(mw::ScriptArena(), LitNode(4));
  BuildStdCall(node, FunctionNumber("f_Lose"));
  EXPECT_EQ(node.name, "lose");
  EXPECT_EQ(node.code, 17);
  EXPECT_EQ(node.values, std::vector<int32_t>{4});
  EXPECT_EQ(node.text, "");
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(node.count, 0);
  EXPECT_FALSE(node.childrenInList);
  EXPECT_TRUE(node.Artifacts().empty());
  EXPECT_EQ(node.depth, 0);
  EXPECT_FALSE(node.Slots());
}

TEST_F(BuildersTest, ArgumentsOfTheWrongSortAreRefused) {
  ScriptNode* truth = NewScriptNode();
  BuildBoolConstant(*truth, "true");
  const struct {
    const char* label;
    const char* function;
    std::vector<Arg> args;
    const char* message;
  } kCases[] = {
      {"variable for a number",
       "f_Win",
       {V("x")},
       "\n*** Error *** Argument 1 of f_Win must be a number"},
      {"string for a number",
       "f_GiveMaterial",
       {0, 1, "two", 3, 4, 5, 6, 7},
       "\n*** Error *** Argument 3 of f_GiveMaterial must be a number"},
      {"condition for a number",
       "f_IsHuman",
       {Arg(truth)},
       "\n*** Error *** Argument 1 of f_IsHuman must be a number"},
      {"number for a hero name",
       "f_IsDead",
       {5},
       "\n*** Error *** Argument 1 of f_IsDead must be a text"},
      {"number for a message",
       "f_SetVictoryMessage",
       {1, 7},
       "\n*** Error *** Argument 2 of f_SetVictoryMessage must be a text"},
      {"number for a question", "f_Ask", {0}, "\n*** Error *** Argument 1 of f_Ask must be a text"},
      {"number for a variable name",
       "f_Detonate",
       {3},
       "\n*** Error *** Argument 1 of f_Detonate must be a text"},
      {"variable for a creature",
       "f_Fight",
       {0, V("army")},
       "\n*** Error *** Argument 2 of f_Fight must be a number"},
      {"variable for an extra count",
       "f_Fight",
       {0, 40, 10, V("n")},
       "\n*** Error *** Argument 4 of f_Fight must be a number"},
      {"variable for an artifact",
       "f_GiveArtifact",
       {0, 1, V("art")},
       "\n*** Error *** Argument 3 of f_GiveArtifact must be a number"},
      {"variable for an artifact's extra",
       "f_RemArtifact",
       {0, 1, 166, V("e")},
       "\n*** Error *** Argument 4 of f_RemArtifact must be a number"},
      {"negative artifact count",
       "f_GiveArtifact",
       {0, -1},
       "\n*** Error *** Argument 2 of f_GiveArtifact must not be negative"},
      {"artifact count negative as int16",
       "f_RemArtifact",
       {0, 40000},
       "\n*** Error *** Argument 2 of f_RemArtifact must not be negative"},
      {"negative extra count",
       "f_Fight",
       {0, 40, 10, -2},
       "\n*** Error *** Argument 4 of f_Fight must not be negative"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Stop s = StopOf([&] { Call(c.function, c.args); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, c.message);
  }
  EXPECT_EQ(Printed(), "");
}

TEST_F(BuildersTest, MissingArgumentsStop) {
  const struct {
    const char* label;
    const char* function;
    std::vector<Arg> args;
  } kCases[] = {
      {"no argument", "f_Win", {}},
      {"one amount short", "f_GiveMaterial", {0, 1, 2, 3, 4, 5, 6}},
      {"no question", "f_Ask", {}},
      {"no text after the player", "f_SetLossMessage", {1}},
      {"entry missing", "f_GiveArtifact", {0, 2, 124, 45}},
      {"extra of 124 missing", "f_GiveArtifact", {0, 1, 124}},
      {"no artifact count", "f_RemArtifact", {0}},
      {"six slots", "f_Fight", {0, -1, -1, -1, -1, -1, -1}},
      {"slot extras short", "f_Fight", {0, 40, 10, 2, 7}},
      {"slot number missing", "f_Fight", {0, 40}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Stop s = StopOf([&] { Call(c.function, c.args); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, kMissingArgument);
  }
}

TEST_F(BuildersTest, FunctionNumbersWithoutALibraryFunctionStop) {
  // Positions 5, 8, 13, 23, 24 hold "seq", "gosub", "if", "set_bool",
  // "set_num"; 33 holds "and", 99 "%" and 100 "krt_string". The rest lie
  // outside the table.
  for (int32_t f : {5, 8, 13, 23, 24, 33, 99, 100, 101, -1, 1000, INT32_MIN}) {
    SCOPED_TRACE(f);
    ScriptNode node;
    node.SetNext(mw::ScriptArena(), LitNode(1));
    const Stop s = StopOf([&] { BuildStdCall(node, f); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message,
              "\n *** Error *** function not found while triing to build std function call. "
              "Fun Number: " +
                  std::to_string(f));
  }
  EXPECT_EQ(Printed(), "");
}

}  // namespace
}  // namespace mw::fx
