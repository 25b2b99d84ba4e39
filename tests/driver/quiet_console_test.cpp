// The filter of a quiet run: which console lines reach standard error.
#include "driver/quiet_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace mw {
namespace {

TEST(QuietConsoleTest, OnlyWarningsErrorsAndTheirIndentedLinesPass) {
  const struct {
    const char* label;
    const char* written;  // as the stages write it, in pieces
    const char* passed;
  } cases[] = {
      {"stage lines", "\nMapwright. Ver.2.4\nFile Name: \"a.h4c\"\n Map 0 ... done", ""},
      {"a warning among them", "\nCopying ... \n*** Warning *** 2 left out\ndone\n Copied 3 cells",
       "\n*** Warning *** 2 left out"},
      {"an error and its place", "\n*** Error *** Bad\n  The campaign has map 0 only\n Map 1",
       "\n*** Error *** Bad\n  The campaign has map 0 only"},
      {"an indented line after a dropped one", "\nProcessing\n  two blanks", ""},
      {"a file error", "\nError:_open failed.\n  Filename:\"x\"",
       "\nError:_open failed.\n  Filename:\"x\""},
      {"the last line without its newline", "\n *** Error *** Not enough memory.",
       "\n *** Error *** Not enough memory."},
      {"a first line begun without a newline", "*** Warning *** first\nnext",
       "*** Warning *** first"},
      {"a file given twice", "\nScript file (*.c) in duplicate, ignored\nFile Name: \"a.h4c\"",
       "\nScript file (*.c) in duplicate, ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::ostringstream errors;
    QuietConsole quiet(errors);
    // One character at a time as well as in blocks: the lines are whole either way.
    const std::string text = c.written;
    quiet.Stream() << text.substr(0, text.size() / 2);
    for (char ch : text.substr(text.size() / 2)) quiet.Stream().put(ch);
    quiet.Finish();
    EXPECT_EQ(errors.str(), c.passed);
  }
}

}  // namespace
}  // namespace mw
