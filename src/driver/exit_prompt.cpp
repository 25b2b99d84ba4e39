// Exit prompt. The terminal settings are saved before the read and put back
// after it, whatever the read returned, so the user's shell is left as it was.
#include "driver/exit_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string_view>

#include "base/console.h"

namespace mw {
namespace {

void DefaultKeyWait() { WaitForKeyPress(); }

KeyWait g_keyWait = DefaultKeyWait;

}  // namespace

bool WaitForKeyPress() {
  // Someone must see the prompt to answer it: with the output going to a file
  // or a pipe the wait would be invisible.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  char key = 0;
  ssize_t got = read(STDIN_FILENO, &key, 1);
  (void)got;  // end of input or an error ends the wait just as a key does
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return true;
}

KeyWait SetKeyWait(KeyWait wait) {
  KeyWait previous = g_keyWait;
  g_keyWait = wait ? wait : DefaultKeyWait;
  return previous;
}

void RunExitPrompt(bool wait) {
  Console() << "\n *** Press any key ***" << std::flush;
  if (wait) g_keyWait();
}

bool NoPromptAsked() {
  const char* value = std::getenv("MAPWRIGHT_NO_PROMPT");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace mw
