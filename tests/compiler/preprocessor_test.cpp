// Reading the source: logical lines and their continuations, comments,
// blank runs, words, macros and their replacement, #undef, #include, and the
// limits of lines, macros and nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/compile_helpers.h"
#include "compiler/symbols.h"
#include "fixture/builder.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

// The lines of the dump file, ";" removed.
std::vector<std::string> Echoed(const std::string& dump) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < dump.size()) {
    const size_t end = dump.find('\n', at);
    lines.push_back(dump.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return lines;
}

struct PreprocessCase {
  const char* source;  // between "#define MAP_NUMBER 0" and a function F
  std::vector<std::string> echoed;
  const char* eventName;  // the body of EVENT_NAME at F, or nullptr
};

// clang-format off
const std::vector<PreprocessCase> kPreprocessCases = {
  // continuations: a backslash at the end, or followed by blanks only
  {"#define EVENT_NAME 1\\\n2",   {"#define EVENT_NAME 12"}, "12"},
  {"#define EVENT_NAME 1\\  \t\n2", {"#define EVENT_NAME 12"}, "12"},
  {"#define EVENT_NAME 1\\\\\n#define EVENT_GOLD 2",
   {"#define EVENT_NAME 1\\\\", "#define EVENT_GOLD 2"}, "1\\\\"},
  {"#define EVENT_NAME 1 \\ 2",  {"#define EVENT_NAME 1 \\ 2"}, "1 \\ 2"},
  // CR LF reads as LF; empty lines are neither echoed nor parsed
  {"#define EVENT_NAME 1\r\n\r\n#define EVENT_GOLD 2\r\n",
   {"#define EVENT_NAME 1", "#define EVENT_GOLD 2"}, "1"},
  {"\n\n\n#define EVENT_NAME 1\n\n", {"#define EVENT_NAME 1"}, "1"},
  // comments
  {"// only a comment", {"// only a comment"}, nullptr},
  {"#define EVENT_NAME \"x\" // note", {"#define EVENT_NAME \"x\" // note"}, "\"x\" "},
  {"#define EVENT_NAME a /* one\ntwo */ b", {"#define EVENT_NAME a /* one", "two */ b"}, "a  b"},
  {"#define EVENT_NAME a/**/b /* x */", {"#define EVENT_NAME a/**/b /* x */"}, "ab "},
  {"#define EVENT_NAME \"/* in a string */\"", {"#define EVENT_NAME \"/* in a string */\""},
   "\"/* in a string */\""},
  // blank runs become one space, except in strings
  {"#define EVENT_NAME a  \t b \"c  d\"", {"#define EVENT_NAME a  \t b \"c  d\""}, "a b \"c  d\""},
  // words keep 60 characters
  {"#define EVENT_NAME aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
   {"#define EVENT_NAME aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
  // a body is expanded once, with the macros of its #define line
  {"#define B 2\n#define EVENT_NAME B + B", {"#define B 2", "#define EVENT_NAME B + B"}, "2 + 2"},
  {"#define EVENT_NAME B\n#define B 2", {"#define EVENT_NAME B", "#define B 2"}, "B"},
  {"#define Q 1\n#define EVENT_NAME \"Q\" 'Q'", {"#define Q 1", "#define EVENT_NAME \"Q\" 'Q'"},
   "\"Q\" 'Q'"},
  // redefinition replaces silently; the name after #define is never replaced
  {"#define EVENT_NAME 1\n#define EVENT_NAME 2", {"#define EVENT_NAME 1", "#define EVENT_NAME 2"}, "2"},
  {"#define EVENT_NAME", {"#define EVENT_NAME"}, ""},
  // #undef: the prefix form, a name never defined, and the name after #undef
  // is not replaced by its body
  {"#define EVENT_NAME 1\n#undef EVENT_...", {"#define EVENT_NAME 1", "#undef EVENT_..."}, nullptr},
  {"#define EVENT_NAME 1\n#undef NEVER", {"#define EVENT_NAME 1", "#undef NEVER"}, "1"},
  {"#define EVENT_NAME 1\n#undef EVENT_NAME", {"#define EVENT_NAME 1", "#undef EVENT_NAME"}, nullptr},
};
// clang-format on

TEST(Preprocessor, LinesCommentsAndMacros) {
  for (const PreprocessCase& tc : kPreprocessCases) {
    SCOPED_TRACE(tc.source);
    const Compiled c = CompileText(std::string("#define MAP_NUMBER 0\n") + tc.source + "\nF(){}\n");
    EXPECT_EQ(c.summary.errors, 0) << c.dump;
    std::vector<std::string> expected = {";", "#define MAP_NUMBER 0"};
    expected.insert(expected.end(), tc.echoed.begin(), tc.echoed.end());
    expected.push_back("F(){}");
    EXPECT_EQ(Echoed(c.dump), expected);
    ASSERT_EQ(c.summary.functions.size(), 1u);
    const std::string* name = c.summary.functions[0].Macro("EVENT_NAME");
    if (tc.eventName == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(*name, tc.eventName);
    }
  }
}

TEST(Preprocessor, PrefixUndefKeepsOtherMacros) {
  const Compiled c = CompileText(
      "#define MAP_NUMBER 0\n#define EVENT_NAME 1\n#define EVENT_GOLD 2\n#define EVENTX 3\n"
      "#define POSITION_X 4\n#define EVENT_TYPE 1\n#undef EVENT_...\nF(){}\n#undef POSITION_...\n"
      "#define EVENT_TYPE 1\nF(){}\n");
  ASSERT_EQ(c.summary.functions.size(), 2u);
  std::vector<std::string> names;
  for (const ControlMacro& m : c.summary.functions[0].macros) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MAP_NUMBER", "POSITION_X"}));
  EXPECT_TRUE(c.summary.functions[0].custom) << "EVENT_TYPE went with EVENT_...";
  names.clear();
  for (const ControlMacro& m : c.summary.functions[1].macros) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MAP_NUMBER", "EVENT_TYPE"}));
}

// The line counter counts every physical line but the joined ones; it
// names the variables of a function.
TEST(Preprocessor, LineCounterAndColumn) {
  const Compiled c = CompileText("#define MAP_NUMBER 0\n\n/* a\nb */\nx\\\n1\\\n2 ( p ){}\n");
  ASSERT_EQ(c.summary.functions.size(), 1u);
  EXPECT_EQ(c.summary.functions[0].name, "x12");
  EXPECT_EQ(c.summary.functions[0].line, 5);
  EXPECT_EQ(c.summary.functions[0].column, 5);  // after "x12 (" in the line as shown
}

TEST(Preprocessor, MacroLimits) {
  std::string many;
  for (int i = 1; i <= 500; ++i)
    many += "#define M" + std::to_string(i) + " " + std::to_string(i) + "\n";
  // All 500 slots are taken: a new name finds no room, a known one its slot.
  const Compiled c =
      CompileText(many + "#define M500 7\n#define M501 1\n#undef M2\n#define M502 1\n");
  EXPECT_EQ(c.summary.errors, 1);
  EXPECT_EQ(c.err, "test.c:502:13: error: No room for a macro\n");

  const std::string longName(70, 'N');
  const Compiled n = CompileText("#define " + longName + " 1\n");
  EXPECT_EQ(n.err, "test.c:1:72: error: Macro name is too long; truncated\n");
}

TEST(Preprocessor, LongLines) {
  // 32,000 characters: the line ends at 31,999 (the last one is lost), the
  // expanded line is cut and the macro body keeps 10,000.
  const std::string head = "#define EVENT_NAME ";
  const std::string line = head + std::string(32000 - head.size(), ';');
  const Compiled c = CompileText("#define MAP_NUMBER 0\n" + line + "\nF(){}\n");
  EXPECT_EQ(c.err,
            "test.c:2:32000: error: line too long\n"
            "test.c:2:10020: error: Macro body is too long; truncated\n");
  ASSERT_EQ(c.summary.functions.size(), 1u);
  EXPECT_EQ(*c.summary.functions[0].Macro("EVENT_NAME"), std::string(10000, ';'));

  // A string cut with its line ends there.
  const std::string text = "F(){f_Text(\"" + std::string(31990, 'x') + "\");}";
  const Compiled s = CompileText("#define MAP_NUMBER 0\n" + text + "\n");
  // (The rest of the physical line is the next logical line, where the
  // block is left open.) The string's cut end follows from the line's own
  // reports and is not reported again.
  EXPECT_EQ(s.err.substr(0, s.err.find("test.c:2:4:")),
            "test.c:2:32000: error: missing quote\n"
            "test.c:2:32000: error: line too long\n");
}

TEST(Preprocessor, NestingIsBounded) {
  const std::string deep(1500, '(');
  const std::string close(1500, ')');
  struct Case {
    std::string body;
  } cases[] = {
      {"x = " + deep + "1" + close + ";"},
      {std::string(1500, '{') + std::string(1500, '}')},
      {"x = " + std::string(3000, '-') + "x;"},
      {[] {
        std::string s;
        for (int i = 0; i < 1500; ++i) s += "if(1)";
        return s + "f_Win(1);";
      }()},
      {[] {
        std::string s = "x";
        for (int i = 0; i < 1500; ++i) s += "=x";
        return s + ";";
      }()},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.body.substr(0, 20));
    const Compiled c =
        CompileText("#define MAP_NUMBER 0\nint x;\nF(){" + tc.body + "}\nG(){f_Win(2);}\n");
    EXPECT_EQ(c.err.find("error: nesting too deep\n"), c.err.find("error:"))
        << c.err.substr(0, 300);
    EXPECT_NE(c.err.find("error: nesting too deep\n"), std::string::npos);
    // The item is dropped; the source after it compiles.
    ASSERT_FALSE(c.summary.functions.empty());
    EXPECT_EQ(c.summary.functions.back().name, "G");
    EXPECT_EQ(TreeText(c.summary.functions.back().tree), "seq(win(2))");
  }
  // Deep but within the bound.
  const Compiled ok =
      CompileBody("x = " + std::string(900, '(') + "1" + std::string(900, ')') + ";", "int x;");
  EXPECT_EQ(ok.summary.errors, 0);
  EXPECT_EQ(ok.Tree(), "seq(set_num(x, lit 1))");
}

TEST(Preprocessor, GlobalSymbolTableOverflow) {
  // x, 299,998 declared functions and F fill the table; the name of the
  // call g() is one too many. F's block of 300,000 statements is grouped in
  // sequences of 32,767.
  std::string source = "#define MAP_NUMBER 0\nint x;\n";
  for (int n = 0; n < kMaxSymbols - 2;) {
    for (int k = 0; k < 2000 && n < kMaxSymbols - 2; ++k, ++n) {
      source.append("d").append(std::to_string(n)).append("();");
    }
    source += "\n";
  }
  source += "F(){\n";
  for (int n = 0; n < 300000;) {
    for (int k = 0; k < 2000; ++k, ++n) source.append("x=1;");
    source += "\n";
  }
  source += "g();\n}\n";
  const Compiled c = CompileText(source);
  EXPECT_EQ(c.err, "test.c:304:2: error: global symbol table overflow\n");
  EXPECT_EQ(c.summary.errors, 1);
  ASSERT_EQ(c.summary.functions.size(), 1u);
  const ScriptNode* root = c.summary.functions[0].tree;
  ASSERT_EQ(root->count, 10);
  EXPECT_EQ(root->CountedChildren()[0]->count, 32767);
  EXPECT_EQ(root->CountedChildren()[9]->count, 300000 - 9 * 32767);
}

TEST(Preprocessor, StringSpace) {
  // 100 texts of 29,990 characters and their NULs take 2,999,100 bytes; the
  // 101st keeps the 899 that fit below 2,999,999.
  std::string source = "#define MAP_NUMBER 0\n";
  for (int i = 0; i <= 100; ++i) {
    std::string text(29990, 'a' + i % 26);
    text.replace(0, 3, std::to_string(100 + i));
    source.append("F")
        .append(std::to_string(i))
        .append("(){f_Text(\"")
        .append(text)
        .append("\");}\n");
  }
  // Present as the end part of a stored text: no new room needed.
  source += "G(){f_Text(\"aaa\");}\nH(){f_Text(\"new\");}\n";
  const Compiled c = CompileText(source);
  EXPECT_EQ(c.err,
            "test.c:102:30007: error: string space exhausted\n"
            "test.c:104:17: error: string space exhausted\n");
  ASSERT_EQ(c.summary.functions.size(), 103u);
  EXPECT_EQ(c.summary.functions[100].tree->text, std::string("200") + std::string(896, 'w'));
  EXPECT_EQ(c.summary.functions[101].tree->text, "aaa");
  EXPECT_EQ(c.summary.functions[102].tree->text, "");
}

TEST(StringSpaceTable, FindsStoredTextsAndTheirEnds) {
  StringSpace space;
  EXPECT_FALSE(space.Find(""));
  EXPECT_EQ(space.Append("hello"), 5u);
  EXPECT_EQ(space.Append("world"), 5u);
  EXPECT_EQ(space.Find("hello"), 0u);
  EXPECT_EQ(space.Find("llo"), 2u);
  EXPECT_EQ(space.Find("world"), 6u);
  EXPECT_EQ(space.Find(""), 5u);
  EXPECT_FALSE(space.Find("hell"));
  EXPECT_FALSE(space.Find("helloworld"));
  EXPECT_EQ(space.Used(), 12u);
}

class IncludeTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
    std::ofstream(dir_.File(name), std::ios::binary) << text;
  }
  Compiled Compile(const std::string& main) {
    Compiled c;
    std::ostringstream out, err;
    SetConsole(&out, &err);
    CompileInput input;
    input.mapCount = 1;
    input.variables = &c.variables;
    const std::string dumpName = dir_.File("dump.txt");
    c.summary = CompileScriptSource(dir_.File(main), dumpName, input);
    SetConsole(nullptr);
    std::ifstream in(dumpName, std::ios::binary);
    c.dump.assign(std::istreambuf_iterator<char>(in), {});
    c.out = out.str();
    c.err = err.str();
    return c;
  }
  TempDir dir_;
};

TEST_F(IncludeTest, NamesBareQuotedOrBracketedBesideTheIncluder) {
  Write("sub/inc.h", "#define MAP_NUMBER 0\nint fromInclude;\n");
  for (const char* line : {"#include inc.h", "#include \"inc.h\"", "#include <inc.h>",
                           "#include inc.h // the constants"}) {
    SCOPED_TRACE(line);
    Write("sub/main.c", std::string(line) + "\nF(){fromInclude = 1;}\n");
    const Compiled c = Compile("sub/main.c");
    EXPECT_EQ(c.summary.errors, 0) << c.out;
    EXPECT_EQ(c.Tree(), "seq(set_num(fromInclude, lit 1))");
    EXPECT_EQ(Echoed(c.dump),
              (std::vector<std::string>{";", line, "#define MAP_NUMBER 0", "int fromInclude;",
                                        "F(){fromInclude = 1;}"}));
  }
}

TEST_F(IncludeTest, OneIncludeFileAtATime) {
  // An include read from an include replaces it: the rest of the outer one
  // is not read. Errors are located in the file the line came from.
  Write("a.h", "#define MAP_NUMBER 0\n#include b.h\nint lost;\n");
  Write("b.h", "int fromB;\n%\n");
  Write("main.c", "#include a.h\nF(){fromB = lost;}\n#include none.h\nG(){}\n");
  const Compiled c = Compile("main.c");
  // "lost" was never declared.
  EXPECT_EQ(c.err, dir_.File("b.h") + ":2:1: error: illegal function or declaration\n" +
                       dir_.File("main.c") + ":2:13: error: 'lost' is not declared\n" +
                       dir_.File("main.c") + ":3:10: error: open failure on include file\n");
  ASSERT_EQ(c.summary.functions.size(), 2u);
  EXPECT_EQ(TreeText(c.summary.functions[0].tree), "seq()");
}

TEST_F(IncludeTest, IncludeCyclesEnd) {
  // a.h and b.h include each other: the chain of includes ends at the
  // first file met again, and reading goes back to the main file.
  Write("a.h", "int a;\n#include b.h\n");
  Write("b.h", "int b;\n#include a.h\n");
  Write("main.c", "#include a.h\nint m;\n");
  const Compiled c = Compile("main.c");
  EXPECT_EQ(c.err, dir_.File("b.h") + ":2:10: error: open failure on include file\n");
  std::vector<std::string> vars;
  for (const auto& e : c.variables.Entries()) vars.push_back(e.name);
  EXPECT_EQ(vars, (std::vector<std::string>{"a", "b", "m"}));
  // A file that includes itself is read twice.
  Write("self.c", "int s;\n#include self.c\nint t;\n");
  const Compiled self = Compile("self.c");
  EXPECT_EQ(self.err, dir_.File("self.c") + ":2:10: error: open failure on include file\n");
  EXPECT_EQ(Echoed(self.dump),
            (std::vector<std::string>{";", "int s;", "#include self.c", "int s;", "#include self.c",
                                      "#include self.c", "         ^- open failure on include file",
                                      "int t;", "1 error"}));
}

TEST_F(IncludeTest, FilesThatCannotBeOpened) {
  CompileInput input;
  input.mapCount = 1;
  std::ostringstream quiet;
  SetConsole(&quiet, &quiet);
  const Stop source =
      StopOf([&] { CompileScriptSource(dir_.File("none.c"), dir_.File("d.txt"), input); });
  const Stop dump = StopOf([&] { CompileScriptSource(dir_.File("none.c"), dir_.Path(), input); });
  SetConsole(nullptr);
  EXPECT_EQ(source.status, -1);
  EXPECT_EQ(source.message, "\n *** Error *** Script source file open failure");
  EXPECT_EQ(dump.status, -1);
  EXPECT_EQ(dump.message, "\n *** Error *** dump file open failure");
}

// A dump stream that fails after some bytes.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(size_t room) : room_(room) {}
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (room_ == 0) return traits_type::eof();
    --room_;
    text.push_back(static_cast<char>(c));
    return c;
  }

 private:
  size_t room_;
};

TEST(CompilerDump, WriteFailureSendsTheRestToTheConsole) {
  FailingBuffer buffer(10);
  std::ostream dump(&buffer);
  std::ostringstream out, err;
  SetConsole(&out, &err);
  VariableTable variables;
  CompileInput input;
  input.mapCount = 1;
  input.variables = &variables;
  const CompileSummary s = CompileScriptText("#define MAP_NUMBER 0\nF(){}\n", "t.c", &dump, input);
  SetConsole(nullptr);
  EXPECT_EQ(s.errors, 1);
  EXPECT_EQ(buffer.text, ";;\n;#defin");
  EXPECT_EQ(err.str(), "t.c:1:1: error: output file error\n");
  EXPECT_NE(out.str().find("#define MAP_NUMBER 0;\n;^- output file error\n"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(";F(){}\n"), std::string::npos);
}

}  // namespace
}  // namespace mw::fx
