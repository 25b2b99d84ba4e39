// Writes the example campaign (two maps, one per layout; see
// tests/fixture/example.cpp) to the file named on the command line. The
// committed examples/demo.h4c is this program's output.
#include <cstdio>
#include <exception>

#include "fixture/example.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.h4c>\n", argv[0]);
    return 2;
  }
  try {
    const mw::fx::Bytes file = mw::fx::ExampleCampaign();
    mw::fx::WriteFile(argv[1], file);
    std::printf("%s: %zu bytes, 2 maps\n", argv[1], file.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
