// Writes the script reference (docs/scripts.md) from the command and
// library-function tables: to the file named by the one argument, or to
// standard output.
//
//   ./build/make_script_reference docs/scripts.md
#include <cstdio>
#include <fstream>
#include <iostream>

#include "script/script_reference.h"

int main(int argc, char** argv) {
  const std::string text = mw::ScriptReferenceText();
  if (argc < 2) {
    std::cout << text;
    return std::cout ? 0 : 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_script_reference: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
