// Source lines and the trees they compile to: precedence and grouping,
// constant folding, assignments, blocks, the if forms, library and custom
// calls.
#include <gtest/gtest.h>

#include "compiler/compile_helpers.h"
#include "compiler/script_compiler.h"

namespace mw::fx {
namespace {

// Concatenation without operator+ chains (GCC 12 misreports them).
template <class... T>
std::string Cat(const T&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

const char kGlobals[] = "int a, b, c, x, gold; bool flag;";

struct TreeCase {
  const char* body;
  const char* tree;
  int errors;
};

// clang-format off
const TreeCase kTreeCases[] = {
  // comparisons, and the grouping of the two-operand levels
  {"a <= b;",            "seq(<=(a, b))", 0},
  {"a >= b;",            "seq(>=(a, b))", 0},
  {"a < b; a > b;",      "seq(<(a, b), >(a, b))", 0},
  {"a / b + c;",         "seq(+(/(a, b), c))", 0},
  {"a % b * c;",         "seq(*(%(a, b), c))", 0},
  {"a - b - c;",         "seq(-(-(a, b), c))", 0},
  {"a && b || c;",       "seq(or(and(a, b), c))", 0},
  {"a | b & c;",         "seq(or(a, and(b, c)))", 0},
  {"a == b;",            "seq(==(a, b))", 0},
  {"!x;",                "seq(not(x))", 0},
  {"~x;",                "seq(not(x))", 0},
  {"!~x;",               "seq(not(not(x)))", 0},
  // A statement with a mistake gives one report and no tree.
  {"!!x;",               "seq()", 1},  // "invalid expression"
  // literals, signs and folding
  {"-7;",                "seq(lit -7)", 0},
  {"x - 5 + 3;",         "seq(-(x, lit 8))", 0},
  {"-10 - 2;",           "seq(lit -8)", 0},
  {"x = 2 * 3 + a;",     "seq(set_num(x, +(lit 6, a)))", 0},
  {"x = 2147483647 + 1;", "seq(set_num(x, lit -2147483648))", 0},
  {"x = 10-2-3;",        "seq(set_num(x, lit 5))", 0},
  {"x = - -5;",          "seq(set_num(x, lit 5))", 0},
  {"x = 1 - - 5;",       "seq(set_num(x, lit 6))", 0},   // signs apart, read with the number
  {"x = +a;",            "seq()", 1},                    // the sign is taken, no number follows
  {"x = 'A';",           "seq(set_num(x, lit 65))", 0},
  {"x = '\\0';",         "seq(set_num(x, lit 0))", 0},
  {"x = '\\n';",         "seq(set_num(x, lit 10))", 0},
  {"x = '\xC0';",        "seq(set_num(x, lit -64))", 0},
  {"3 < x;",             "seq(<(lit 3, x))", 0},
  {"3 | x;",             "seq(or(lit 3, x))", 0},
  {"3 == x;",            "seq(==(lit 3, x))", 0},
  // assignments
  {"x = 3;",             "seq(set_num(x, lit 3))", 0},
  {"flag = x > 3;",      "seq(set_bool(flag, >(x, lit 3)))", 0},
  {"x = 2 + 3 * 4;",     "seq(set_num(x, lit 20))", 0},
  {"a = b = 1;",         "seq(set_num(a, set_num(b, lit 1)))", 0},
  {"flag = f_True();",   "seq(set_bool(flag, true()))", 0},
  {"x = f_CurDay();",    "seq(set_num(x, day()))", 0},
  // no increment: each is an error that says what to write
  {"++x; x++; --x; x--;", "seq()", 4},
  {"x = ++x;",           "seq()", 1},
  {"++5;",               "seq(lit 5)", 1},  // "must be lvalue"
  {"5 = x;",             "seq()", 1},       // "not a variable"
  {"*x = 1;",            "seq(set_num(x, lit 1))", 0},
  {"&x;",                "seq(x)", 0},
  {"&5;",                "seq(lit 5)", 1},  // "illegal address"
  {"(x) = 4;",           "seq(set_num(x, lit 4))", 0},
  // built from the commands there are: negation as 0 - x, != as not ==,
  // += and -= as the assignment of the sum and the difference
  {"-x;",                "seq(-(lit 0, x))", 0},
  {"x = -(a + 1);",      "seq(set_num(x, -(lit 0, +(a, lit 1))))", 0},
  {"a != b;",            "seq(not(==(a, b)))", 0},
  {"flag = a != 3;",     "seq(set_bool(flag, not(==(a, lit 3))))", 0},
  {"x += 2;",            "seq(set_num(x, +(x, lit 2)))", 0},
  {"x -= a * 2;",        "seq(set_num(x, -(x, *(a, lit 2))))", 0},
  {"5 += 1;",            "seq()", 1},  // "not a variable"
  // a variable's value is assigned by the target's declared type
  {"x = a; flag = a; x = flag;", "seq(set_num(x, a), set_bool(flag, a), set_num(x, flag))", 0},
  // the spell of a scroll or a book as the third argument
  {"f_HasArtifact(1, 124, 45);", "seq(has_artifact(1, 1, 124, 45))", 0},
  {"f_HasArtifact(1, 3);", "seq(has_artifact(1, 1, 3))", 0},
  // a fight outside an if leads to empty branches
  {"f_Fight(0,-1,-1,-1,-1,-1,-1,-1);", "seq(combat(0, 0, 0, -, -, -, -, -, -, -, seq(), seq()))", 0},
  // operators without a command of their own
  {"a ^ b;",             "seq(b)", 1},
  {"a >> b;",            "seq(b)", 1},
  {"a << b;",            "seq(b)", 0},
  // blocks and statements
  {"",                   "seq()", 0},
  {";;",                 "seq()", 0},
  {"f_Text(\"hi\"); f_Win(1); f_Lose(2);", "text(\"hi\", win(1), lose(2))", 0},
  {"f_Win(1); f_Text(\"hi\");", "seq(win(1), text(\"hi\"))", 0},
  {"{f_Text(\"a\");}",   "seq(text(\"a\"))", 0},
  {"{f_Text(\"a\"); f_Win(1);} f_Lose(1);", "seq(text(\"a\", win(1)), lose(1))", 0},
  {"return x > 1;",      "seq(>(x, lit 1))", 0},
  {"return;",            "seq()", 0},
  {"return( );",         "seq()", 0},  // an empty requirement as the source writes it
  {"return (x);",        "seq(x)", 0},
  {"if (x > 1) f_Win(1); else f_Lose(1);", "seq(if(>(x, lit 1), win(1), lose(1)))", 0},
  {"if (x) {f_Win(1);}", "seq(if(x, seq(win(1)), seq()))", 0},
  {"if () f_Win(1);",    "seq(if(false(), win(1), seq()))", 1},
  {"if (f_Ask(\"go?\")) {f_Win(1);} else {f_Lose(2);}",
                         "seq(ask(\"go?\", seq(win(1)), seq(lose(2))))", 0},
  {"if (f_Ask(\"go?\")) f_Win(1);", "seq(ask(\"go?\", win(1), seq()))", 0},
  {"if (!f_Ask(\"go?\")) f_Win(1);",
                         "seq(if(not(ask(\"go?\", seq(), seq())), win(1), seq()))", 0},
  {"if (f_Fight(0,-1,-1,-1,-1,-1,-1,-1)) f_Win(1);",
                         "seq(combat(0, 0, 0, -, -, -, -, -, -, -, win(1), seq()))", 0},
  {"if (f_Fight(1, 5,20,0, -1, 7,3,2,166,2, -1,-1,-1,-1)) f_Win(1); else f_Lose(1);",
                         "seq(combat(1, 0, 0, 5x20, -, 7x3+166+2, -, -, -, -, win(1), lose(1)))", 0},
  // library calls
  {"f_GiveMaterial(1, 100,2,3,4,5,6,7);", "seq(give_material(1, 100, 2, 3, 4, 5, 6, 7))", 0},
  {"f_GiveArtifact(0, 2, 124, 45, 7);", "seq(give_artifact(0, a124, a45, a7))", 0},
  {"f_Detonate(x);",     "seq(detonate(\"x\"))", 0},
  {"f_IsDead(\"Sir\");", "seq(is_dead(\"Sir\"))", 0},
  {"x = f_Materials(1, 6) + a;", "seq(set_num(x, +(materials(1, 6), a)))", 0},
  {"f_GiveCreature(1, 300, 2);", "seq(give_creature(1, 300, 2))", 0},
  {"f_Win(300);",        "seq(win(44))", 0},
};
// clang-format on

TEST(CompiledTrees, SourceLinesGiveTheirTrees) {
  for (const TreeCase& tc : kTreeCases) {
    SCOPED_TRACE(tc.body);
    const Compiled c = CompileBody(tc.body, kGlobals);
    EXPECT_EQ(c.Tree(), tc.tree);
    EXPECT_EQ(c.summary.errors, tc.errors) << c.dump;
  }
}

// The worked example of a custom function with a parameter and its call.
TEST(CompiledTrees, CustomFunctionWithParameter) {
  const Compiled c = CompileText(
      "#define MAP_NUMBER 0\n"
      "int gold;\n"
      "Reward(amount){\n"
      "  f_Text(\"A chest\");\n"
      "  gold = f_Materials(1, 6) + amount;\n"
      "  if (gold > 500) f_Win(1); else f_GiveMaterial(1, 1,2,3,4,5,6,7);\n"
      "}\n"
      "#define EVENT_TYPE 1\n"
      "Caller(){ Reward(5); }\n");
  ASSERT_EQ(c.summary.errors, 0) << c.dump;
  ASSERT_EQ(c.summary.functions.size(), 2u);
  const CompiledFunction& reward = c.summary.functions[0];
  EXPECT_EQ(reward.name, "Reward");
  EXPECT_TRUE(reward.custom);
  EXPECT_EQ(reward.eventType, 2);
  EXPECT_EQ(reward.line, 3);
  EXPECT_EQ(reward.column, 7);
  EXPECT_EQ(reward.parameters, std::vector<std::string>{"amount"});
  const char* amount = "krt_Reward_0000000003_0000000007_amount";
  EXPECT_EQ(TreeText(reward.tree),
            Cat("text(\"A chest\", set_num(gold, +(materials(1, 6), ", amount,
                ")), if(>(gold, lit 500), win(1), give_material(1, 1, 2, 3, 4, 5, 6, 7)))"));
  const CompiledFunction& caller = c.summary.functions[1];
  EXPECT_FALSE(caller.custom);
  EXPECT_EQ(caller.eventType, 1);
  EXPECT_EQ(TreeText(caller.tree), Cat("seq(seq(set_num(", amount, ", lit 5), gosub Reward))"));
  // gold is a numeric script variable; the functions are no variables.
  ASSERT_EQ(c.variables.Entries().size(), 1u);
  EXPECT_EQ(c.variables.Entries()[0].name, "gold");
  EXPECT_EQ(c.variables.Entries()[0].kind, 1);
}

TEST(CompiledTrees, CustomCallArgumentsGoToParametersFromTheLast) {
  const std::string p = "krt_G_0000000002_0000000002_p";
  const std::string q = "krt_G_0000000002_0000000002_q";
  struct Case {
    const char* call;
    std::string tree;
    int errors;
  } cases[] = {
      {"G(1, 2);", Cat("seq(seq(set_num(", q, ", lit 1), set_num(", p, ", lit 2), gosub G))"), 0},
      {"G();", "seq(seq(gosub G))", 0},
      // A failed call leaves nothing, and its statement one report.
      {"G(1);", "seq()", 1},      // too few
      {"G(1,2,3);", "seq()", 1},  // too many
      {"G(\"s\", 1);", "seq()", 1},
      {"H();", "seq()", 1},  // never declared
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.call);
    const Compiled c = CompileText(Cat("#define MAP_NUMBER 0\nG(p, q){}\nF(){", tc.call, "}\n"));
    EXPECT_EQ(c.Tree(), tc.tree);
    EXPECT_EQ(c.summary.errors, tc.errors) << c.dump;
  }
}

// A declaration fixes the parameters' names and order; a later definition
// may repeat them in any order or fewer of them.
TEST(CompiledTrees, DeclarationFixesParameters) {
  const Compiled c = CompileText(
      "#define MAP_NUMBER 0\n"
      "G(a, b);\n"
      "F(){ G(1, 2); }\n"
      "G(b, a){ f_Win(1); }\n"
      "G(c){ f_Win(2); }\n");
  ASSERT_EQ(c.summary.functions.size(), 3u);
  const std::string a = "krt_G_0000000002_0000000002_a";
  const std::string b = "krt_G_0000000002_0000000002_b";
  EXPECT_EQ(TreeText(c.summary.functions[0].tree),
            Cat("seq(seq(set_num(", b, ", lit 1), set_num(", a, ", lit 2), gosub G))"));
  EXPECT_EQ(c.summary.functions[1].parameters, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(c.summary.errors, 1);
  EXPECT_NE(c.dump.find("^- redefinition of parameter\n"), std::string::npos);
}

TEST(CompiledTrees, LocalsAreScriptVariablesOfTheirFunction) {
  const Compiled c = CompileBody("int n, m; n = a; m = n + 1;", kGlobals);
  const std::string n = "krt_F_0000000003_0000000002_n";
  const std::string m = "krt_F_0000000003_0000000002_m";
  EXPECT_EQ(c.Tree(), Cat("seq(set_num(", n, ", a), set_num(", m, ", +(", n, ", lit 1)))"));
  EXPECT_EQ(c.summary.functions[0].locals, (std::vector<std::string>{"m", "n"}));
  EXPECT_EQ(c.summary.errors, 0);
}

TEST(CompiledTrees, GlobalDeclarations) {
  const Compiled c = CompileText(
      "int a[3], *b, c[], d;\nbool e;\nbool d;\nint e;\n#define MAP_NUMBER 0\n"
      "F(){ a = 1; b = 2; d = e; e = d; }\n");
  // An array cannot be assigned to; pointers can. Redeclarations change nothing.
  EXPECT_EQ(c.Tree(), "seq(set_num(b, lit 2), set_num(d, e), set_bool(e, d))");
  EXPECT_EQ(c.summary.errors, 1);
  EXPECT_NE(c.dump.find("^- must be lvalue\n"), std::string::npos);
  std::vector<std::pair<std::string, int>> vars;
  for (const auto& e : c.variables.Entries()) vars.emplace_back(e.name, e.kind);
  EXPECT_EQ(vars, (std::vector<std::pair<std::string, int>>{
                      {"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 2}}));
}

}  // namespace
}  // namespace mw::fx

namespace mw::fx {
namespace {

// An action (a call of a custom function, a string) is assigned by what the
// variable table knows of the target.
TEST(CompiledTrees, AssignmentOfAnActionFollowsTheTarget) {
  const Compiled c = CompileText(
      "#define MAP_NUMBER 0\nint x; bool flag;\nG(){}\nF(){ flag = G(); x = G(); x = \"s\"; }\n");
  EXPECT_EQ(c.Tree(),
            "seq(set_bool(flag, seq(gosub G)), set_num(x, seq(gosub G)), set_num(x, \"s\"))");
  EXPECT_EQ(c.summary.errors, 0);
}

TEST(CompiledTrees, MacroValues) {
  std::ostringstream dump, out, err;
  SetConsole(&out, &err);
  ScriptCompiler compiler(&dump, CompileInput{});
  EXPECT_EQ(compiler.MacroNumber(" 2 + 3 * 4"), 20);
  EXPECT_EQ(compiler.MacroNumber("\t- -4 junk"), 4);
  EXPECT_EQ(compiler.MacroNumber("1 +x"), 1);
  EXPECT_EQ(compiler.MacroNumber("B_RED"), std::nullopt);
  EXPECT_EQ(compiler.MacroNumber("7 / 0"), 0);
  EXPECT_EQ(compiler.MacroString(" \"a\\nb\\\"c\""), "a\nb\"c");
  EXPECT_EQ(compiler.MacroString("12"), std::nullopt);
  EXPECT_EQ(compiler.MacroString("\"open"), "open");
  SetConsole(nullptr);
  EXPECT_EQ(err.str(),
            ":0:1: error: division by zero in constant expression\n"
            ":0:1: error: Abnormal end of string.\n");
}

// Found by fuzzing: a run of constants whose operator is the last character
// of the input; reading on for a number met the end and lost the line.
TEST(CompiledTrees, ConstantRunCutByTheEndOfInput) {
  const Compiled c = CompileText("#define MAP_NUMBER 0\nint x;F(){ x = 1 -");
  EXPECT_EQ(c.Tree(), "seq(set_num(x, lit 1))");
  EXPECT_EQ(c.err,
            "test.c:2:1: error: missing semicolon\n"
            "test.c:2:10: error: '{' is not closed\n");
}

}  // namespace
}  // namespace mw::fx
