// The compiler's error reports: the two dump lines (the line and the caret
// under the cursor), the console's line and message, and the located line on
// standard error. Each case puts all its reports on its last source line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_helpers.h"
#include "compiler/source_reader.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

// One report: physical line and column (both from 1) in the file as
// written, the message, and the caret's column in the line shown when the
// line as shown differs (0: the same column).
struct Report {
  int line;
  int column;
  const char* message;
  int caret = 0;
  const char* located = nullptr;  // the text on standard error, when it says more
};

struct MessageCase {
  const char* source;
  std::vector<Report> reports;
};

const char kMap[] = "#define MAP_NUMBER 0\n";

std::string Caret(int column, const std::string& message) {
  std::string caret = ";";
  caret.append(static_cast<size_t>(column - 1), ' ').append("^- ").append(message).append("\n");
  return caret;
}

// Standard error holds exactly the located reports; the dump holds each
// one's caret line under its line, the console each message after its line.
void CheckReports(const std::string& source, const std::vector<Report>& reports) {
  const Compiled c = CompileText(source);
  EXPECT_EQ(c.summary.errors, static_cast<int>(reports.size())) << c.dump;
  std::string err;
  size_t dumpAt = 0;
  size_t outAt = 0;
  for (const Report& r : reports) {
    err.append("test.c:").append(std::to_string(r.line)).append(":");
    err.append(std::to_string(r.column)).append(": error: ");
    err.append(r.located != nullptr ? r.located : r.message).append("\n");
    const size_t caret = c.dump.find(
        std::string("\n").append(Caret(r.caret != 0 ? r.caret : r.column, r.message)), dumpAt);
    EXPECT_NE(caret, std::string::npos) << r.message << "\n" << c.dump;
    if (caret != std::string::npos) dumpAt = caret + 1;
    const size_t message = c.out.find(std::string("\n") + r.message, outAt);
    EXPECT_NE(message, std::string::npos) << r.message << "\n" << c.out;
    if (message != std::string::npos) outAt = message + 1;
  }
  EXPECT_EQ(c.err, err);
}

// clang-format off
const std::vector<MessageCase> kMessageCases = {
  // top level and function heads
  {"%", {{1, 1, "illegal function or declaration"}}},
  {"x;", {{1, 2, "MAP_NUMBER macro is not defined"}}},
  // (a control macro's value is located at its #define; the caret stays
  // under the line being read)
  {"#define MAP_NUMBER a\nx;", {{1, 9, "MAP_NUMBER macro is not a numeric expression", 2}}},
  {"#define MAP_NUMBER 3\nx;", {{2, 2, "MAP_NUMBER value is out of real maps number"}}},
  {"#define MAP_NUMBER 0\n#define EVENT_TYPE q\nx;",
   {{2, 9, "EVENT_TYPE macro is not a numeric expression", 2}}},
  {"#define MAP_NUMBER 0\nf_Win(){}", {{2, 6, "There is an internal function with the same name."}}},
  {"#define MAP_NUMBER 0\nF;", {{2, 2, "missing opening parenthesis"}}},
  {"#define MAP_NUMBER 0\nF(1){}", {{2, 3, "illegal argument name"}}},
  {"#define MAP_NUMBER 0\nF(a b){}", {{2, 5, "expected comma"}}},
  {"#define MAP_NUMBER 0\nF(a, a){}", {{2, 7, "already defined:"}}},
  {"#define MAP_NUMBER 0\nF(){int n, n;}", {{2, 13, "already defined:"}}},
  // one statement, one report
  {"#define MAP_NUMBER 0\nF(){int *n, m[2];}", {{2, 10, "--- Unsupported ---"}}},
  // directives
  {"#define 1x", {{1, 9, "Macro must start with an alpha"}}},
  {"#undef 1x", {{1, 8, "Macro must start with an alpha"}}},
  {"#include nosuch.h", {{1, 10, "open failure on include file"}}},
  // declarations
  {"int 5;", {{1, 5, "illegal symbol name"}}},
  // the declaration is skipped to its ";"
  {"int a[x];", {{1, 7, "mast be constant expression"}}},
  {"int a[-3];", {{1, 9, "negative size illegal"}}},
  {"int a[1/0];", {{1, 10, "division by zero in constant expression"}}},
  {"int a[5%0];", {{1, 10, "division by zero in constant expression"}}},
  {"int a[-2147483647-1/-1];", {{1, 23, "overflow in constant expression"}}},
  // a comment joins two words beyond the 60 characters a word keeps
  {"int \xC0" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/**/bbbbb;",
   {{1, 69, "too long identifier, truncated", 65}}},
  // expressions
  {"#define MAP_NUMBER 0\nint x;F(){5 = x;}", {{2, 14, "not a variable"}}},
  {"#define MAP_NUMBER 0\nint a[2];F(){a = 1;}", {{2, 17, "must be lvalue"}}},
  {"#define MAP_NUMBER 0\nF(){5++;}", {{2, 8, "must be lvalue"}}},
  {"#define MAP_NUMBER 0\nF(){&5;}", {{2, 7, "illegal address"}}},
  {"#define MAP_NUMBER 0\nF(){(1;}", {{2, 7, "missing bracket"}}},
  {"#define MAP_NUMBER 0\nF(){1 ^ 2;}", {{2, 8, "--- Unsupported ---"}}},
  {"#define MAP_NUMBER 0\nF(){1 >> 2;}", {{2, 9, "--- Unsupported ---"}}},
  {"#define MAP_NUMBER 0\nF(){f_Win(1)}", {{2, 13, "missing semicolon"}}},
  {"#define MAP_NUMBER 0\nF(){if f_Win(1);}", {{2, 8, "missing bracket"}}},
  {"#define MAP_NUMBER 0\nF(){$;}", {{2, 5, "invalid expression"}}},
};
// clang-format on

TEST(CompilerMessages, ReportsWithTheirCaret) {
  for (const MessageCase& tc : kMessageCases) {
    SCOPED_TRACE(tc.source);
    CheckReports(tc.source, tc.reports);
  }
}

// A call that fails is skipped to the end of its statement: one report.
TEST(CompilerMessages, CallErrors) {
  struct Case {
    const char* body;
    std::vector<Report> reports;
  } cases[] = {
      {"f_Win(\"s\");", {{3, 14, "cannot be a string parameter in standard function call"}}},
      {"f_IsDead(5);",
       {{3, 15, "cannot be a numeric constant parameter in standard function call"}}},
      // checked against the field it fills, once the list is read
      {"f_Detonate(5);",
       {{3, 18, "cannot be a numeric constant parameter in standard function call"}}},
      {"f_Win(x);", {{3, 12, "cannot be a variable parameter in standard function call"}}},
      {"f_Win(1,2);", {{3, 13, "too many parameters in standard function call"}}},
      {"f_Win();", {{3, 12, "too few parameters in standard function call"}}},
      {"f_HasArtifact(1,124);", {{3, 25, "too few parameters in standard function call"}}},
      {"f_HasArtifact(1,3,4);", {{3, 25, "too many parameters in standard function call"}}},
      {"f_Fight(1,5);", {{3, 17, "too few parameters in standard function call"}}},
      {"f_Fight(1,x,-1,-1,-1,-1,-1,-1);",
       {{3, 35, "cannot be a variable parameter in standard function call"}}},
      {"f_GiveArtifact(0,1,3,4);", {{3, 28, "too many parameters in standard function call"}}},
      {"f_Win(f_Win(1));", {{3, 19, "unknown parameter type in standard function call"}}},
      {"f_Win(5 = 3);", {{3, 14, "not a variable"}}},
      {"x(1);", {{3, 7, "undefined function call"}}},
      {"5(1);", {{3, 7, "undefined function call"}}},
      {"(5 = )(1);", {{3, 9, "not a variable"}}},
      {"G(1);", {{3, 7, "too many parameters in custom function call"}}},
      {"L(1);", {{3, 9, "too few parameters in custom function call"}}},
      {"K(5 = 3);", {{3, 10, "not a variable"}}},
      {"K(f_Win(1));", {{3, 15, "unknown parameter type in custom function call"}}},
      {"H();",
       {{3, 5, "undefined custom function call", 0,
         "undefined custom function call 'H': did you mean G?"}}},
  };
  for (Case& tc : cases) {
    SCOPED_TRACE(tc.body);
    CheckReports(
        std::string(kMap).append("int x;G(){}K(p){}L(p,q){}\nF(){").append(tc.body).append("\n}\n"),
        tc.reports);
  }
}

TEST(CompilerMessages, ManyErrorsInOneLine) {
  // 30 statements with a mistake each: the first 20 reports in full, then
  // one note, and every report on standard error.
  std::string line = "int x;F(){";
  for (int i = 0; i < 30; ++i) line += "x++; ";
  line += "}";
  const Compiled c = CompileText(std::string(kMap) + line + "\n");
  const std::string message = "scripts have no ++ operator: write x = x + 1";
  EXPECT_EQ(c.summary.errors, 30);
  size_t located = 0;
  for (size_t at = 0; (at = c.err.find("error: " + message + "\n", at)) != std::string::npos;
       ++at) {
    ++located;
  }
  EXPECT_EQ(located, 30u);
  size_t carets = 0;
  for (size_t at = 0; (at = c.dump.find("^- " + message + "\n", at)) != std::string::npos; ++at) {
    ++carets;
  }
  EXPECT_EQ(carets, 20u);
  EXPECT_TRUE(c.dump.ends_with(std::string(";") + kMoreReportsNote + "\n;30 errors\n")) << c.dump;
  EXPECT_TRUE(c.out.ends_with(std::string("\n") + kMoreReportsNote + "\n30 errors")) << c.out;
}

TEST(CompilerMessages, DumpFileFormat) {
  // ";;" first, every line echoed as read (blank lines left out), tabs kept
  // in the caret line; "already defined:" is followed by the name.
  const Compiled c = CompileText("#define MAP_NUMBER 0\n\n\tF(a,\ta){}\n");
  EXPECT_EQ(c.dump,
            ";;\n"
            ";#define MAP_NUMBER 0\n"
            ";\tF(a,\ta){}\n"
            "; F(a, a){}\n"
            ";       ^- already defined:\n"
            ";a\n"
            ";1 error\n");
  EXPECT_EQ(c.out, "\n F(a, a){}\nalready defined:\n1 error");
  // The located line counts physical lines from 1 and columns in the line shown.
  EXPECT_EQ(c.err, "test.c:3:8: error: already defined:\n");
}

TEST(CompilerMessages, CaretKeepsTabsOfTheLineAsRead) {
  // Reports made while a line is preprocessed show the line as read.
  const Compiled c = CompileText("\tx = 'a\n");
  EXPECT_NE(c.dump.find(";\tx = 'a\n;\t      ^- missing apostrophe\n"), std::string::npos)
      << c.dump;
  const Compiled q = CompileText("f_Text(\"abc\n");
  EXPECT_NE(q.dump.find(";f_Text(\"abc\n;           ^- missing quote\n"), std::string::npos)
      << q.dump;
}

TEST(CompilerMessages, EmptySourceGivesOneReport) {
  // The top level looks for an item once before it learns the input ended.
  const Compiled empty = CompileText("");
  EXPECT_EQ(empty.summary.errors, 1);
  EXPECT_EQ(empty.dump, ";;\n;\n;^- illegal function or declaration\n;1 error\n");
  // Lines of blanks are lines: echoed as read, then the same one report.
  const Compiled blank = CompileText("   \n\t\n\n");
  EXPECT_EQ(blank.summary.errors, 1);
  EXPECT_EQ(blank.dump, ";;\n;   \n;\t\n;\n;^- illegal function or declaration\n;1 error\n");
}

TEST(CompilerMessages, UnknownEventTypeStopsTheRun) {
  std::ostringstream quiet;
  const Stop stop =
      StopOf([] { CompileText("#define MAP_NUMBER 0\n#define EVENT_TYPE 22\nF(){f_Win(1);}\n"); });
  EXPECT_EQ(stop.status, -1);
  EXPECT_EQ(stop.message, "\n *** Error *** Unknown event type for script");
  // Before the run ends, standard error says where the value was set.
  std::ostringstream dump, out, err;
  SetConsole(&out, &err);
  CompileInput input;
  input.mapCount = 1;
  VariableTable variables;
  input.variables = &variables;
  EXPECT_EQ(StopOf([&] {
              CompileScriptText("#define MAP_NUMBER 0\n#define EVENT_TYPE 0\nF(){f_Win(1);}\n",
                                "test.c", &dump, input);
            }).status,
            -1);
  SetConsole(nullptr);
  EXPECT_EQ(err.str(),
            "test.c:2:9: error: EVENT_TYPE 0 is not an event type: they run from 1 to 21\n");
}

}  // namespace
}  // namespace mw::fx
