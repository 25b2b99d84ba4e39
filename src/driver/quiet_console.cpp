#include "driver/quiet_console.h"

#include <string_view>

namespace mw {

bool IsWarningOrErrorLine(const std::string& line) {
  // The notice of a file argument given twice is a warning without the mark;
  // the differences a verify run finds are what it was asked for, and its
  // status alone would not say where they lie.
  for (const char* mark : {"*** Warning", "*** Error", "Error:", "error:", "in duplicate, ignored",
                           ": differs at offset ", "The first campaign has "}) {
    if (line.find(mark) != std::string::npos) return true;
  }
  return false;
}

QuietConsole::QuietConsole(std::ostream& errors) : filter_(errors), stream_(&filter_) {}

void QuietConsole::Finish() {
  stream_.flush();
  filter_.EndLine();
}

void QuietConsole::Pass(const std::string& text) {
  Finish();
  const size_t begin = text.find_first_not_of('\n');
  if (begin == std::string::npos) return;
  std::ostream& errors = filter_.Errors();
  errors << std::string_view(text).substr(begin);
  if (!text.ends_with('\n')) errors << '\n';
}

void QuietConsole::Filter::EndLine() {
  const bool continuation = lastKept_ && line_.starts_with("  ");
  const bool keep = IsWarningOrErrorLine(line_) || continuation;
  if (keep) errors_ << line_ << '\n';
  if (!line_.empty() || begunByNewline_) lastKept_ = keep;
  line_.clear();
}

void QuietConsole::Filter::Put(char c) {
  if (c != '\n') {
    line_ += c;
    return;
  }
  EndLine();
  begunByNewline_ = true;
}

QuietConsole::Filter::int_type QuietConsole::Filter::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) Put(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

std::streamsize QuietConsole::Filter::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) Put(s[i]);
  return n;
}

}  // namespace mw
