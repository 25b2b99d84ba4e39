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
       "*** Warning *** 2 left out\n"},
      {"an error and its place", "\n*** Error *** Bad\n  The campaign has map 0 only\n Map 1",
       "*** Error *** Bad\n  The campaign has map 0 only\n"},
      {"an indented line after a dropped one", "\nProcessing\n  two blanks", ""},
      {"a file error", "\nError:_open failed.\n  Filename:\"x\"",
       "Error:_open failed.\n  Filename:\"x\"\n"},
      {"the last line without its newline", "\n *** Error *** Not enough memory.",
       " *** Error *** Not enough memory.\n"},
      {"a first line begun without a newline", "*** Warning *** first\nnext",
       "*** Warning *** first\n"},
      {"a file given twice", "\nScript file (*.c) in duplicate, ignored\nFile Name: \"a.h4c\"",
       "Script file (*.c) in duplicate, ignored\n"},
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

// A stop's message is passed whole, after the warnings before it, as lines
// that each end with a newline: a shell shows the next output (the written
// files line, its prompt) on a line of its own.
TEST(QuietConsoleTest, AStopsMessageFollowsTheWarningsAsWholeLines) {
  std::ostringstream errors;
  QuietConsole quiet(errors);
  quiet.Stream() << "\nLoading\n*** Warning *** odd bytes";
  quiet.Pass("\nTarget map number is incorrect\n  Map numbers are 0 to 1; 3 was given");
  quiet.Pass("\n\n");  // nothing to pass: no blank line either
  EXPECT_EQ(
      errors.str(),
      "*** Warning *** odd bytes\nTarget map number is incorrect\n  Map numbers are 0 to 1; 3 "
      "was given\n");
}

}  // namespace
}  // namespace mw
