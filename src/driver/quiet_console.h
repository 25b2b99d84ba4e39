// The console of a quiet run (--quiet): the banner, the advertisement, the
// stage lines and the reports are left out, and what warns or reports an
// error goes to standard error, so that a script that runs the tool sees its
// problems and nothing else.
//
// The stages write their messages as lines begun by a newline; the filter
// collects each line whole and lets through the lines that carry a warning
// or an error mark ("*** Warning", "*** Error", "Error:", "error:", and the
// notice of a file given twice, "... in duplicate, ignored", and the
// differences of a verify run, "Map 0: differs at offset ...") and the
// lines indented by two blanks that follow such a line (the place or reason
// a message gives on a line of its own). Every other line is dropped. On
// standard error each passed line ends with its newline, as a shell expects
// of a tool's messages: the stages' way of beginning lines with one would
// leave a blank line first and the last message run into the next output
// (the written-files line, or the shell's prompt).
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace mw {

class QuietConsole {
 public:
  // Passes the kept lines to `errors`.
  explicit QuietConsole(std::ostream& errors);
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

  // The stream to give the stages as their console.
  std::ostream& Stream() { return stream_; }
  // Judges the last line, which no newline ended.
  void Finish();
  // Passes `text` (a stop's message and place, written as the stages write
  // lines) unfiltered, as whole lines: without the newlines that begin it and
  // ending with one.
  void Pass(const std::string& text);

 private:
  class Filter : public std::streambuf {
   public:
    explicit Filter(std::ostream& errors) : errors_(errors) {}
    void EndLine();
    std::ostream& Errors() { return errors_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    void Put(char c);

    std::ostream& errors_;
    std::string line_;
    bool begunByNewline_ = false;
    bool lastKept_ = false;
  };

  Filter filter_;
  std::ostream stream_;
};

// True when a console line carries a warning or an error mark.
bool IsWarningOrErrorLine(const std::string& line);

}  // namespace mw
