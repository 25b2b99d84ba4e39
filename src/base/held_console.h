// A console held back for a while: what a stage prints goes into a string
// until the caller decides whether to show it.
#pragma once

#include <sstream>
#include <string>

#include "base/console.h"

namespace mw {

// Holds what the console receives while it lives (standard error passes),
// then gives the console back: for work whose reports may not be wanted, such
// as a reading of a map that may be given up, or a map written and read back
// only to be checked.
class HeldConsole {
 public:
  HeldConsole() : out_(Console()), err_(ErrorConsole()) { SetConsole(&held_, &err_); }
  ~HeldConsole() { SetConsole(&out_, &err_); }
  HeldConsole(const HeldConsole&) = delete;
  HeldConsole& operator=(const HeldConsole&) = delete;
  // What was held.
  std::string Text() const { return held_.str(); }
  // Gives the console back and passes on `text` (what was held, by default).
  void Release() { Release(held_.str()); }
  void Release(const std::string& text) {
    SetConsole(&out_, &err_);
    out_ << text;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::ostringstream held_;
};

}  // namespace mw
