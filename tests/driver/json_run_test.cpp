// Runs with the JSON form: --json beside the campaign, a .json read where a
// campaign is expected (its outputs named as the campaign's), a refused JSON
// that leaves the folder as it was, an edit through JSON seen in the dump as
// that change alone, and --stdout, which takes the one text output asked for
// to standard output and nothing else there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/json_campaign.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw {
namespace {

using fx::Args;
using fx::Bytes;
using fx::RunInProcess;

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(JsonRunTest, JsonOfACampaignWritesTheSameResultAsTheCampaign) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.h4c"), fx::ExampleCampaign());
  const fx::RunResult json = RunInProcess({"--json", dir.File("castle.h4c")});
  ASSERT_EQ(json.status, 0) << json.out;
  EXPECT_NE(json.out.find("\nWritten: " + dir.File("castle.json")), std::string::npos);
  // The JSON is never written over the file it would be read from.
  const fx::RunResult again = RunInProcess({"--json", dir.File("castle.json")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.out.find("would overwrite input file"), std::string::npos) << again.out;

  // Placed events and the marker come out the same from either.
  fx::WriteFile(dir.File("copy.h4c"), fx::ExampleCampaign());
  ASSERT_EQ(RunInProcess({"-w", "--seed=7", dir.File("copy.h4c")}).status, 0);
  const fx::RunResult fromJson = RunInProcess({"-w", "-d", "--seed=7", dir.File("castle.json")});
  ASSERT_EQ(fromJson.status, 0) << fromJson.out;
  EXPECT_EQ(fx::ReadFile(dir.File("castle1.h4c")), fx::ReadFile(dir.File("copy1.h4c")));
  EXPECT_EQ(dir.Listing(), (std::vector<std::string>{"castle.h4c", "castle.json", "castle.txt",
                                                     "castle1.h4c", "copy.h4c", "copy1.h4c"}));
}

TEST(JsonRunTest, ARefusedJsonWritesNothing) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.json"), Bytes{'{', '"', 'f'});
  const fx::RunResult r = RunInProcess({"-w", "-d", "-p", dir.File("castle.json")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(dir.File("castle.json") + ": the top: not well-formed JSON at offset"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(fx::kNoneWritten), std::string::npos);
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"castle.json"});
}

// A changed sign and a changed script, made in the JSON, are the dump's only
// changed lines.
TEST(JsonRunTest, EditsThroughJsonAreTheOnlyChangesInTheDump) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.h4c"), fx::ExampleCampaign());
  ASSERT_EQ(RunInProcess({"--json", "-d", dir.File("castle.h4c")}).status, 0);
  const std::string before = Text(fx::ReadFile(dir.File("castle.txt")));
  std::string json = Text(fx::ReadFile(dir.File("castle.json")));
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"Ford town, founded in the year of the flood.",
       "Fjord town, founded in the year of the flood."},
      {"\"The villages pay their tithe.\"", "\"The villages pay double.\""},
  };
  for (const auto& [from, to] : edits) {
    const size_t at = json.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
  }
  fx::WriteFile(dir.File("edited.json"), Bytes(json.begin(), json.end()));
  ASSERT_EQ(RunInProcess({"-d", dir.File("edited.json")}).status, 0);
  const std::vector<std::string> a = Lines(before);
  const std::vector<std::string> b = Lines(Text(fx::ReadFile(dir.File("edited.txt"))));
  ASSERT_EQ(a.size(), b.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) changed.push_back(b[i]);
  }
  // The head names the file the dump was made from.
  ASSERT_EQ(changed.size(), 3u) << ::testing::PrintToString(changed);
  EXPECT_NE(changed[0].find("edited.json"), std::string::npos) << changed[0];
  EXPECT_NE(changed[2].find("Fjord town"), std::string::npos) << changed[1];
  EXPECT_NE(changed[1].find("The villages pay double."), std::string::npos) << changed[2];
}

struct ProcessResult {
  int status;
  std::string out, err;
};

ProcessResult RunBinary(const fx::TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.Path() + "' && '" MAPWRIGHT_BINARY "' " + arguments +
                              " </dev/null >out.log 2>err.log";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw)) << command;
  ProcessResult r{WEXITSTATUS(raw), Text(fx::ReadFile(dir.File("out.log"))),
                  Text(fx::ReadFile(dir.File("err.log")))};
  std::remove(dir.File("out.log").c_str());
  std::remove(dir.File("err.log").c_str());
  return r;
}

TEST(JsonRunTest, StdoutCarriesTheTextOutputAlone) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.h4c"), fx::ExampleCampaign());
  ASSERT_EQ(RunBinary(dir, "-d --json castle.h4c").status, 0);
  const std::string dump = Text(fx::ReadFile(dir.File("castle.txt")));
  const std::string json = Text(fx::ReadFile(dir.File("castle.json")));
  std::remove(dir.File("castle.txt").c_str());
  std::remove(dir.File("castle.json").c_str());

  const ProcessResult d = RunBinary(dir, "-d --stdout castle.h4c");
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.out, dump);
  EXPECT_EQ(d.err, "");
  const ProcessResult j = RunBinary(dir, "--stdout --json castle.h4c");
  EXPECT_EQ(j.status, 0);
  EXPECT_EQ(j.out, json);
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"castle.h4c"});

  // One text output exactly; a refusal goes to standard error.
  for (const char* args : {"--stdout castle.h4c", "--stdout -d --json castle.h4c"}) {
    const ProcessResult r = RunBinary(dir, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err, "\n*** Error *** Option --stdout needs one text output: -d or --json") << args;
  }
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"castle.h4c"});
}

// A compile that reports errors has attached part of the scripts at most:
// the JSON form, a campaign as much as the result, is then not written
// either, neither beside the campaign nor on standard output.
TEST(JsonRunTest, ScriptErrorsLeaveNoJson) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("castle.h4c"), fx::ExampleCampaign());
  const std::string source = "#define MAP_NUMBER 0\nF(){ 5 = 1; }\n";
  fx::WriteFile(dir.File("s.c"), Bytes(source.begin(), source.end()));
  const fx::RunResult r = RunInProcess({"-a", "--json", dir.File("castle.h4c"), dir.File("s.c")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" (no " + dir.File("castle.json") + ": errors in the script)"),
            std::string::npos)
      << r.out;
  const ProcessResult s = RunBinary(dir, "-a --json --stdout castle.h4c s.c");
  EXPECT_EQ(s.status, 1);
  EXPECT_TRUE(s.out.empty()) << s.out.size() << " bytes on standard output";
  EXPECT_NE(s.err.find("*** Error *** 1 error in script file \"s.c\""), std::string::npos) << s.err;
  for (const std::string& name : dir.Listing()) EXPECT_FALSE(name.ends_with(".json")) << name;
}

// The README's Python example renames the first map's town in demo.json, and
// the tool reads the file it wrote back.
TEST(JsonRunTest, TheReadmesPythonExampleRuns) {
  const Bytes readme = fx::ReadFile(MAPWRIGHT_SOURCE_DIR "/README.md");
  const std::string text(readme.begin(), readme.end());
  const size_t start = text.find("```python\n");
  ASSERT_NE(start, std::string::npos);
  const size_t end = text.find("```", start + 10);
  ASSERT_NE(end, std::string::npos);
  const std::string program = text.substr(start + 10, end - start - 10);
  EXPECT_EQ(Lines(program).size(), 4u) << program;  // three lines and the last newline

  fx::TempDir dir;
  fx::WriteFile(dir.File("demo.h4c"), fx::ExampleCampaign());
  ASSERT_EQ(RunBinary(dir, "--json demo.h4c").status, 0);
  fx::WriteFile(dir.File("rename.py"), Bytes(program.begin(), program.end()));
  ASSERT_EQ(std::system(("cd '" + dir.Path() + "' && python3 rename.py").c_str()), 0);
  CampaignFile campaign;
  std::ostringstream console;
  SetConsole(&console, &console);
  LoadJsonCampaign(campaign, dir.File("demo.json"));
  SetConsole(nullptr);
  const TownRecord* town = campaign.maps[0].objects[0].RecordAs<TownRecord>();
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->text, "Fjord");
}

}  // namespace
}  // namespace mw
