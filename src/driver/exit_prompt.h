// The exit prompt that ends every run: "\n *** Press any key ***" on the
// console, then one key press read without echo and without waiting for
// Enter, so that a console window opened for the tool stays readable.
//
// The key is waited for only when standard input and standard output are both
// terminals; with input from a file, a pipe or /dev/null, or output into a
// file or a pipe, the prompt is printed and the process ends at once, so
// scripts and tests never hang on it, and no run waits for a key unseen.
#pragma once

namespace mw {

// Prints the prompt on the console and, when `wait`, waits for a key (see
// above).
void RunExitPrompt(bool wait = true);

// True when the environment asks that no run waits for a key: the variable
// MAPWRIGHT_NO_PROMPT is set to anything but empty or "0" (as --no-prompt).
bool NoPromptAsked();

// Waits for one key press when standard input and output are terminals: the terminal is
// put into non-canonical mode without echo for the one read and restored
// afterwards. Returns whether it waited.
bool WaitForKeyPress();

// The wait that RunExitPrompt calls after the prompt; WaitForKeyPress unless
// replaced (tests count prompts through it). Returns the previous wait.
using KeyWait = void (*)();
KeyWait SetKeyWait(KeyWait wait);

}  // namespace mw
