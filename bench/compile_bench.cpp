// Compile time of a large script source, against a C preprocessor's time on
// the same file.
//
// The source is what -p writes for the generated full-size campaign of the
// load benchmark (one 304 x 304 map, 20,000 objects, 5,000 scripted events),
// with its include line in quotes so that both tools read the include file.
// Each repetition compiles it as -a does (the compiler's dump file included)
// and then runs "cpp -P" on it, output to a file; the medians and their
// ratios are printed. Without a cpp on the PATH only the compile is timed.
//
// Then the error cascades: a source of one million "else if" lines, once in
// one function body (the chain meets the nesting bound, and the rest of the
// body must be skipped, not reported line by line) and once at the top level
// (a mistake on every line: a million errors, of which only the first are
// reported). Both must take time in proportion to their size: each is timed
// against cpp -P -w on the same file, and the benchmark fails when the
// compile takes more than kCascadeBound times as long.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "compiler/compiler.h"
#include "driver/exit_prompt.h"
#include "driver/run.h"
#include "fixture/large_campaign.h"
#include "timing.h"

namespace fx = mw::fx;

namespace {

constexpr int kRepetitions = 7;
constexpr int kPlainCppRepetitions = 1;  // one run takes minutes: see below
constexpr int kCascadeLines = 1000000;
constexpr int kCascadeRepetitions = 3;
constexpr double kCascadeBound = 10.0;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main() {
  fx::TempDir dir;
  const std::string campaign = dir.File("bench.h4c");
  fx::WriteFile(campaign, fx::CampaignBuilder().Name("Benchmark").Map(fx::LargeMap()).Build());

  std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  mw::SetKeyWait([] {});  // no key to wait for at the end of the run
  const std::vector<std::string> arguments = {"-p", campaign};
  if (mw::RunMapwright(arguments) != 0) {
    mw::SetConsole(nullptr);
    std::fprintf(stderr, "the -p run failed\n");
    return 1;
  }
  // One source for both tools: the include name in quotes (the source
  // writer leaves it bare, which the compiler takes and cpp does not).
  std::string source;
  {
    std::istringstream lines(ReadText(dir.File("bench.c")));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("#include ", 0) == 0 && line.size() > 9 && line[9] != '"') {
        line = "#include \"" + line.substr(9) + "\"";
      }
      source += line + "\n";
    }
  }
  const std::string sourcePath = dir.File("source.c");
  std::ofstream(sourcePath, std::ios::binary) << source;

  mw::CompileSummary summary;
  const std::string dumpPath = dir.File(mw::kCompilerDumpFileName);
  const double compileMs = mw::bench::MedianMs(kRepetitions, [&] {
    mw::VariableTable variables;
    mw::CompileInput input;
    input.mapCount = 1;
    input.variables = &variables;
    input.keepFunctions = false;  // as in a run
    summary = mw::CompileScriptSource(sourcePath, dumpPath, input);
    quiet.str({});
  });
  mw::SetConsole(nullptr);
  const uintmax_t sourceBytes =
      std::filesystem::file_size(sourcePath) + std::filesystem::file_size(dir.File("bench.h"));
  std::printf("source: %ju bytes (with the include file), %d errors\n", sourceBytes,
              summary.errors);
  std::printf("median of %d runs: compile (dump file included) %.2f ms\n", kRepetitions, compileMs);

  if (std::system("command -v cpp > /dev/null 2>&1") != 0) {
    std::printf("no cpp on the PATH: the preprocessor half is skipped\n");
    return summary.errors == 0 ? 0 : 1;
  }
  // cpp warns at every redefinition of a control macro (thousands in this
  // source) and about the "#undef EVENT_..." lines; its time with those
  // warnings (sent nowhere) and with warnings off (-w) are both shown.
  auto cppMs = [&](const char* options, int repetitions) {
    const std::string command =
        "cd '" + dir.Path() + "' && cpp -P " + options + " source.c -o cpp_out.c 2> /dev/null";
    return mw::bench::MedianMs(repetitions,
                               [&] { [[maybe_unused]] int s = std::system(command.c_str()); });
  };
  const double quietMs = cppMs("-w", kRepetitions);
  std::printf("median of %d runs: cpp -P -w %.2f ms, ratio compile / cpp -P -w: %.2f\n",
              kRepetitions, quietMs, compileMs / quietMs);
  std::fflush(stdout);

  bool cascadesBounded = true;
  auto cascade = [&](const char* what, const char* head, const char* tail) {
    std::string text = head;
    for (int i = 1; i <= kCascadeLines; ++i) {
      text += "else if (x == " + std::to_string(i) + ") f_Win(1);\n";
    }
    text += tail;
    const std::string path = dir.File("cascade.c");
    std::ofstream(path, std::ios::binary) << text;
    int errors = 0;
    mw::SetConsole(&quiet, &quiet);
    const double ms = mw::bench::MedianMs(kCascadeRepetitions, [&] {
      mw::VariableTable variables;
      mw::CompileInput input;
      input.mapCount = 1;
      input.variables = &variables;
      input.keepFunctions = false;
      errors = mw::CompileScriptSource(path, dumpPath, input).errors;
      quiet.str({});
    });
    mw::SetConsole(nullptr);
    const std::string command =
        "cd '" + dir.Path() + "' && cpp -P -w cascade.c -o cpp_out.c 2> /dev/null";
    const double cpp = mw::bench::MedianMs(
        kCascadeRepetitions, [&] { [[maybe_unused]] int s = std::system(command.c_str()); });
    const double ratio = ms / cpp;
    std::printf(
        "%s (%d lines, %d errors): median of %d runs: compile %.2f ms, cpp -P -w %.2f ms, "
        "ratio %.2f (bound %.0f)\n",
        what, kCascadeLines, errors, kCascadeRepetitions, ms, cpp, ratio, kCascadeBound);
    std::fflush(stdout);
    if (ratio > kCascadeBound) cascadesBounded = false;
  };
  cascade("else-if chain in one body",
          "#define MAP_NUMBER 0\nint x;\nF(){\nif (x == 0) f_Win(1);\n", "}\n");
  cascade("else-if lines at the top level", "#define MAP_NUMBER 0\nint x;\n", "");
  if (!cascadesBounded) {
    std::printf("an error cascade took longer than its bound\n");
    return 1;
  }
  const double plainMs = cppMs("", kPlainCppRepetitions);
  std::printf("median of %d runs: cpp -P %.2f ms, ratio compile / cpp -P: %.4f\n",
              kPlainCppRepetitions, plainMs, compileMs / plainMs);
  return summary.errors == 0 ? 0 : 1;
}
