// Writes the example campaign (two maps, one per layout; see
// tests/fixture/example.cpp) to the file named on the command line, then runs
// the tool on it with -d -p, so that the dump, the script source and the
// include file beside it show what the tool writes. The committed
// examples/demo.h4c, demo.txt, demo.c and demo.h are this program's output.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "driver/run.h"
#include "fixture/example.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.h4c>\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path path = std::filesystem::absolute(argv[1]);
    const mw::fx::Bytes file = mw::fx::ExampleCampaign();
    mw::fx::WriteFile(path.string(), file);
    std::printf("%s: %zu bytes, 2 maps\n", argv[1], file.size());

    // Run from the campaign's folder, so the outputs name it without a path.
    std::filesystem::current_path(path.parent_path());
    std::ostringstream console;
    mw::SetConsole(&console, &console);
    const std::vector<std::string> arguments = {"-d", "-p", path.filename().string()};
    const int status = mw::RunMapwright(arguments);
    mw::SetConsole(nullptr);
    if (status != 0) {
      std::fprintf(stderr, "mapwright -d -p ended with status %d:%s\n", status,
                   console.str().c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
