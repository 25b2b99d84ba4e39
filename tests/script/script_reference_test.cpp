// The script reference: the committed docs/scripts.md is what the tables give
// now, and every library function is in it once with its command.
#include "script/script_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "script/command_table.h"

namespace mw {
namespace {

// Compares the file on disk with freshly generated text as one string, so a changed table row
// fails here until the document is generated again.
TEST(ScriptReferenceTest, CommittedFileIsCurrent) {
  // Binary mode keeps the bytes as they are on disk. The path is built by joining literals, so the
  // macro must expand to a string literal.
  std::ifstream in(MAPWRIGHT_SOURCE_DIR "/docs/scripts.md", std::ios::binary);
  // Stops the test here, since a missing file would otherwise read as empty text and show up as
  // one huge difference.
  ASSERT_TRUE(in) << "docs/scripts.md is missing";
  std::ostringstream committed;
  committed << in.rdbuf();
  EXPECT_EQ(committed.str(), ScriptReferenceText())
      << "docs/scripts.md is out of date: ./build/make_script_reference docs/scripts.md";
}

TEST(ScriptReferenceTest, EveryLibraryFunctionHasItsRowWithItsCommand) {
  const std::string text = ScriptReferenceText();
  int functions = 0;
  for (int i = 0; i < kCommandCount; ++i) {
    const StdFunctionInfo& f = StdFunctionTable[i];
    // Commands without a library function have no row to look for and must stay out of the count
    // checked at the end.
    if (f.function == nullptr) continue;
    ++functions;
    // The space and the parenthesis bound the name, so a longer name that merely ends or starts
    // with this one does not match.
    const std::string name = std::string(" ") + f.function + "(";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << f.function;
    EXPECT_EQ(text.find(name, at + 1), std::string::npos) << f.function << " twice";
    const size_t lineEnd = text.find('\n', at);
    // Cut at the newline, so a command standing in some other row cannot satisfy the check below.
    const std::string row = text.substr(at, lineEnd - at);
    const std::string command =
        Format("\"%s\" (%i)", ScriptCommandTable[i].name, ScriptCommandTable[i].code);
    EXPECT_NE(row.find(command), std::string::npos) << row;
  }
  // Ties the total printed in the text to the rows counted here.
  EXPECT_NE(text.find(Format("\n%i library functions.\n", functions)), std::string::npos);
}

// A few rows in full, one of each shape: parameters of every kind, none, a
// condition and a variadic function.
TEST(ScriptReferenceTest, RowsShowSignatureKindsCommandAndFields) {
  const std::string text = ScriptReferenceText();
  for (const char* row : {
           "| `void f_GiveMaterial(int, int, int, int, int, int, int, int)` | number, number, "
           "number, number, number, number, number, number | \"give_material\" (3) | int8, int32, "
           "int32, int32, int32, int32, int32, int32 |  |\n",
           "| `void f_SetLossMessage(int, const char*)` | number, text | \"set_l_msg\" (20) | "
           "int8, "
           "text |  |\n",
           "| `void f_Detonate(int&)` | variable or number | \"detonate\" (14) | text |  |\n",
           "| `bool f_IsHuman(int)` | number | \"is_human\" (112) | int8 |  |\n",
           "| `int f_CurDay()` | none | \"day\" (201) | none |  |\n",
           "| `bool f_Fight(...)` | up to 22 arguments | \"combat\" (26) | int8, int8, int8, 7 "
           "army slots, command, command | the condition of an `if`",
       }) {
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace mw
