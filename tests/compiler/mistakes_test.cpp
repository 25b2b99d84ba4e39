// A map maker's mistakes: each gives one report, located where it stands in
// the file as written, and nothing that does not compile reaches a tree.
// Every case is compiled after "#define MAP_NUMBER 0" on line 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_helpers.h"
#include "script/command_table.h"

namespace mw::fx {
namespace {

struct Mistake {
  const char* source;
  const char* err;  // standard error, exactly
};

// clang-format off
const Mistake kMistakes[] = {
  // a name that is nothing, in each place an operand stands
  {"int x;F(){ x = y + 1; }",
   "test.c:2:16: error: 'y' is not declared\n"},
  {"int x;F(){ x = 1 - y; }",
   "test.c:2:20: error: 'y' is not declared\n"},
  {"int x;F(){ x = 2 * (y); }",
   "test.c:2:21: error: 'y' is not declared\n"},
  {"int x;F(){ if (y) f_Win(1); }",
   "test.c:2:16: error: 'y' is not declared\n"},
  {"int x;F(){ if (x && !y) f_Win(1); }",
   "test.c:2:22: error: 'y' is not declared\n"},
  {"int x;F(){ x = -y; }",
   "test.c:2:17: error: 'y' is not declared\n"},
  {"int x;F(){ y = 1; }",
   "test.c:2:12: error: 'y' is not declared\n"},
  {"int x;F(){ return y > 2; }",
   "test.c:2:19: error: 'y' is not declared\n"},
  {"int x;F(){ x = y != 2; }",
   "test.c:2:16: error: 'y' is not declared\n"},
  {"int x;G(p){}F(){ G(y); }",
   "test.c:2:20: error: 'y' is not declared\n"},
  {"int x;F(){ f_Detonate(y); }",
   "test.c:2:23: error: 'y' is not declared\n"},
  // a function's name without a call
  {"int x;G(){}F(){ x = G; }",
   "test.c:2:21: error: 'G' is a function: call it as G(...)\n"},
  {"int x;F(){ x = f_True; }",
   "test.c:2:16: error: 'f_True' is a function: call it as f_True(...)\n"},
  // no increment or decrement, before or after
  {"int x;F(){ x++; }",
   "test.c:2:13: error: scripts have no ++ operator: write x = x + 1\n"},
  {"int x;F(){ ++x; }",
   "test.c:2:12: error: scripts have no ++ operator: write x = x + 1\n"},
  {"int x;F(){ x--; }",
   "test.c:2:13: error: scripts have no -- operator: write x = x - 1\n"},
  {"int x;F(){ --x; }",
   "test.c:2:12: error: scripts have no -- operator: write x = x - 1\n"},
  {"F(){ int count; count ++; }",
   "test.c:2:23: error: scripts have no ++ operator: write count = count + 1\n"},
  {"int x;F(){ x = 1; x++; x = 2; }",
   "test.c:2:20: error: scripts have no ++ operator: write x = x + 1\n"},
  // statements the language lacks: one report, the statement skipped whole
  {"int x;F(){ while (x) { f_Win(1); } f_Lose(1); }",
   "test.c:2:12: error: 'while' is not a statement of the script language: scripts have no loops\n"},
  {"int x;F(){ for (x = 0; x < 3; x = x + 1) f_Win(1); }",
   "test.c:2:12: error: 'for' is not a statement of the script language: scripts have no loops\n"},
  {"int x;F(){ do { f_Win(1); } while (x); }",
   "test.c:2:12: error: 'do' is not a statement of the script language: scripts have no loops\n"},
  {"int x;F(){ switch (x) { case 1: f_Win(1); break; } }",
   "test.c:2:12: error: 'switch' is not a statement of the script language: write if ... else if ...\n"},
  {"int x;F(){ break; }",
   "test.c:2:12: error: 'break' is not a statement of the script language: scripts have no loops or switch\n"},
  {"int x;F(){ continue; }",
   "test.c:2:12: error: 'continue' is not a statement of the script language: scripts have no loops\n"},
  {"int x;F(){ goto end; }",
   "test.c:2:12: error: 'goto' is not a statement of the script language: scripts have no labels\n"},
  {"int x;F(){ case 1: f_Win(1); }",
   "test.c:2:12: error: 'case' is not a statement of the script language: write if ... else if ...\n"},
  {"int x;F(){ default: f_Win(1); }",
   "test.c:2:12: error: 'default' is not a statement of the script language: write if ... else if ...\n"},
  // an "else" that follows no "if" (a "}" missing, or one too early)
  {"int x;F(){ if (x) { f_Win(1); } f_Lose(1); else { f_Win(2); } f_Lose(2); }",
   "test.c:2:44: error: 'else' without an 'if' before it: check the braces above it\n"},
  {"int x;F(){ else f_Win(2); }",
   "test.c:2:12: error: 'else' without an 'if' before it: check the braces above it\n"},
  // a word of those is a name where it is declared as one
  {"int goto;F(){ goto = 1; }", ""},
  // misspelt control macros: a warning each, not an error
  {"#define EVENT_MESAGE \"Spring!\"\nF(){}",
   "test.c:2:9: warning: 'EVENT_MESAGE' is not a control macro: did you mean EVENT_MESSAGE?\n"},
  {"#define EVENT_NUMER 3\nF(){}",
   "test.c:2:9: warning: 'EVENT_NUMER' is not a control macro: did you mean EVENT_NUMBER?\n"},
  {"#define POSITION_Z 3\nF(){}",
   "test.c:2:9: warning: 'POSITION_Z' is not a control macro: did you mean POSITION_X?\n"},
  {"#define WANDER_RADUIS 3\nF(){}",
   "test.c:2:9: warning: 'WANDER_RADUIS' is not a control macro: did you mean WANDER_RADIUS?\n"},
  {"#define WANDER_GUARD 2\n#define EVENT_GOLD 5\nF(){}", ""},
  // a control macro's value that is no number: located at its #define
  {"#define EVENT_TYPE OBJECT_STD_ATACKED_EVENT\nF(){}",
   "test.c:2:9: error: EVENT_TYPE macro is not a numeric expression\n"},
  {"#define MAP_NUMBER ZERO\nF(){}",
   "test.c:2:9: error: MAP_NUMBER macro is not a numeric expression\n"},
  // undefined functions, named, with the nearest one
  {"F(){ f_GiveMaterail(1, 1,2,3,4,5,6,7); }",
   "test.c:2:6: error: undefined custom function call 'f_GiveMaterail': did you mean f_GiveMaterial?\n"},
  {"Reward(){}F(){ Rewrad(); }",
   "test.c:2:16: error: undefined custom function call 'Rewrad': did you mean Reward?\n"},
  {"F(){ Nothing_like_it(); }",
   "test.c:2:6: error: undefined custom function call 'Nothing_like_it'\n"},
  // blocks: an unclosed one is reported once, where it opened
  {"F(){ f_Win(1);\n#define EVENT_TYPE 1\nG(){ f_Win(2); }",
   "test.c:2:4: error: '{' is not closed\n"},
  {"F(){ if (1) { f_Win(1);\n}\n#define X 1\nG(){}",
   "test.c:2:4: error: '{' is not closed\n"},
  {"F(){ if (1) { if (1) { f_Win(1); }\n}\nG(){ f_Win(2); }",
   "test.c:2:4: error: '{' is not closed\n"},
  {"F(){ if (1) { f_Win(1); }",
   "test.c:2:4: error: '{' is not closed\n"},
  {"F(){}\n}\nG(){}",
   "test.c:3:1: error: unexpected '}': it closes no block\n"},
  {"F(){ f_Win(1); } }",
   "test.c:2:18: error: unexpected '}': it closes no block\n"},
  // a mistake in a macro's body is located where the macro is used
  {"#define GIVE f_GiveMaterail(1, 1,2,3,4,5,6,7)\nF(){\n   GIVE;\n}",
   "test.c:4:4: error: undefined custom function call 'f_GiveMaterail': did you mean f_GiveMaterial?\n"},
  {"#define WINTER (f_CurMonth() >= winterMonth)\nF(){\n\tif WINTER f_Win(1);\n}",
   "test.c:4:5: error: 'winterMonth' is not declared\n"},
  // and one on a continuation line where it stands in that line
  {"int x;F(){ x = 1 + \\\n      y; }",
   "test.c:3:7: error: 'y' is not declared\n"},
  {"int x;F(){ x = 1 + /* a comment\n that ends */ y; }",
   "test.c:3:15: error: 'y' is not declared\n"},
  // a string left open runs to the end of its line: that is the mistake,
  // and what the statement lacks after it follows from it
  {"F(){\n  f_Text(\"Spring!);\n  f_Win(1);\n}",
   "test.c:3:20: error: missing quote\n"},
  {"F(){ f_Text(\"Spring!); f_Win(1);\n}\nG(){ f_Win(2); }",
   "test.c:2:33: error: missing quote\n"},
  // columns count the file's own blanks and what macros replaced
  {"#define LONG_NAME_FOR_ONE 1\nint x;F(){   x = LONG_NAME_FOR_ONE +   y; }",
   "test.c:3:40: error: 'y' is not declared\n"},
  // one mistake in a statement, whatever follows in it
  {"int x;F(){ x = y + z + (; f_Win(1); }",
   "test.c:2:16: error: 'y' is not declared\n"},
  {"int x;F(){ f_Win(1) f_Lose(2); f_Win(3); }",
   "test.c:2:21: error: missing semicolon\n"},
};
// clang-format on

TEST(CompilerMistakes, OneLocatedReportEach) {
  for (const Mistake& m : kMistakes) {
    SCOPED_TRACE(m.source);
    const Compiled c = CompileText(std::string("#define MAP_NUMBER 0\n") + m.source + "\n");
    EXPECT_EQ(c.err, m.err);
    const bool error = std::string_view(m.err).find(": error: ") != std::string_view::npos;
    EXPECT_EQ(c.summary.errors, error ? 1 : 0) << c.dump;
    // No name that failed reaches a tree as a string (these sources have
    // no string of their own in a body).
    for (const CompiledFunction& f : c.summary.functions) {
      EXPECT_EQ(TreeText(f.tree).find('"'), std::string::npos) << TreeText(f.tree);
    }
  }
}

// A typo in any library function's name is an undefined call that names
// the function meant.
TEST(CompilerMistakes, ATypoInEachLibraryFunctionSuggestsIt) {
  for (int i = 0; i < kCommandCount; ++i) {
    const char* function = StdFunctionTable[i].function;
    if (function == nullptr) continue;
    // The last two letters swapped, or a letter doubled where they are alike.
    std::string typo = function;
    const size_t n = typo.size();
    if (typo[n - 1] != typo[n - 2]) {
      std::swap(typo[n - 1], typo[n - 2]);
    } else {
      typo.insert(n - 1, 1, typo[n - 1]);
    }
    SCOPED_TRACE(typo);
    const Compiled c = CompileText("#define MAP_NUMBER 0\nF(){ " + typo + "(); }\n");
    EXPECT_EQ(c.err, "test.c:2:6: error: undefined custom function call '" + typo +
                         "': did you mean " + function + "?\n");
    EXPECT_EQ(c.summary.errors, 1);
  }
}

// Past 50 errors the reports stop; the count goes on, the dump file keeps
// echoing the lines, and the last line gives the total.
TEST(CompilerMistakes, ReportsStopAfterFiftyErrors) {
  std::string source = "#define MAP_NUMBER 0\nint x;\nF(){\n";
  for (int i = 0; i < 120; ++i) source += "x++;\n";
  source += "}\n";
  const Compiled c = CompileText(source);
  EXPECT_EQ(c.summary.errors, 120);
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count(c.err, ": error: "), 50u);
  EXPECT_TRUE(
      c.err.ends_with("test.c:53:2: error: scripts have no ++ operator: write x = x + 1\n"
                      "... too many errors: the rest are only counted\n"
                      "120 errors\n"))
      << c.err;
  EXPECT_EQ(count(c.dump, "^- "), 50u);
  EXPECT_EQ(count(c.dump, "\n;x++;\n"), 120u + 50u);  // every line echoed, 50 shown again
  EXPECT_TRUE(c.dump.ends_with(";}\n;120 errors\n")) << c.dump.substr(c.dump.size() - 200);
  EXPECT_EQ(count(c.out, "\nscripts have no ++ operator"), 50u);
  EXPECT_TRUE(c.out.ends_with("\n120 errors")) << c.out.substr(c.out.size() - 200);
}

}  // namespace
}  // namespace mw::fx
