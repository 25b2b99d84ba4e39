// The user documentation against the tool: the README's commands work from
// the top folder and do not wait for a key, the manual page names every
// option and the version the build has, and the README's picture is what
// --preview draws from the example campaign now.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "driver/long_options.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"

namespace mw {
namespace {

std::string ReadText(const std::string& relative) {
  std::ifstream in(std::string(MAPWRIGHT_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the README's ```sh blocks.
std::vector<std::string> ShellLines(const std::string& readme) {
  std::vector<std::string> lines;
  std::istringstream in(readme);
  bool inShell = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      inShell = !inShell && line == "```sh";
      continue;
    }
    if (inShell) lines.push_back(line);
  }
  return lines;
}

TEST(DocsTest, ReadmeSetUpCommandsStayInTheTopFolderAndInstallWhatTheBuildNeeds) {
  const std::vector<std::string> lines = ShellLines(ReadText("README.md"));
  ASSERT_GE(lines.size(), 2u);
  const std::string ci = ReadText(".ci/run");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // A cd outside parentheses would leave the shell in another folder, and
    // the next command, meant for the top folder, would fail there.
    int depth = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '(') ++depth;
      if (line[i] == ')') --depth;
      if (line.compare(i, 3, "cd ") == 0 && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '(')) {
        EXPECT_GT(depth, 0) << "cd at " << i;
      }
    }
    EXPECT_EQ(depth, 0);
    if (line.find("apt-get install") != std::string::npos) {
      for (const char* package : {"cmake", "g++", "zlib1g-dev", "libdeflate-dev", "libpng-dev"}) {
        EXPECT_NE(line.find(std::string(" ") + package), std::string::npos) << package;
        EXPECT_NE(ci.find(std::string(" ") + package), std::string::npos) << package;
      }
      if (line.find("ctest") != std::string::npos) {
        EXPECT_NE(line.find(" libgtest-dev"), std::string::npos);
      }
    }
  }
}

// Every example that runs the tool carries </dev/null, so that none waits
// for a key; the usage line in its plain block is no command.
TEST(DocsTest, ReadmeExamplesOfTheToolDoNotWaitForAKey) {
  const std::string readme = ReadText("README.md");
  std::vector<std::string> commands = ShellLines(readme);
  const std::regex span("`([^`\n]+)`");
  for (std::sregex_iterator it(readme.begin(), readme.end(), span), end; it != end; ++it) {
    commands.push_back((*it)[1]);
  }
  int runs = 0;
  for (const std::string& command : commands) {
    const bool runsTheTool =
        command.starts_with("mapwright ") || command.find("build/mapwright ") != std::string::npos;
    if (!runsTheTool) continue;
    ++runs;
    EXPECT_NE(command.find("</dev/null"), std::string::npos) << command;
  }
  EXPECT_GE(runs, 5);
}

TEST(DocsTest, ManualPageNamesEveryOptionAndTheVersion) {
  const std::string manual = ReadText("docs/mapwright.1");
  // Each option letter heads an entry of its own: ".TP", then the letter alone
  // or with its sub-letters.
  for (const char* option : {"\\-a", "\\-c", "\\-d", "\\-e", "\\-p", "\\-s", "\\-t", "\\-w"}) {
    const bool alone = manual.find("\n.TP\n.B " + std::string(option) + "\n") != std::string::npos;
    const bool withSubLetters =
        manual.find("\n.TP\n.BR " + std::string(option) + " [") != std::string::npos;
    EXPECT_TRUE(alone || withSubLetters) << option;
  }
  for (const char* option : {"\\-\\-help", "\\-\\-version", "\\-\\-verify", "\\-\\-preview",
                             "\\-\\-seed=", "\\-\\-preview\\-scale=", "\\-\\-quiet",
                             "\\-\\-no\\-prompt", "MAPWRIGHT_NO_PROMPT"}) {
    EXPECT_NE(manual.find(option), std::string::npos) << option;
  }
  for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS",
                              ".SH CORNERS", ".SH FILES", ".SH ENVIRONMENT"}) {
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  }
  // FILES names every file a run of castle.h4c can write, the compiler's log
  // under the name the compiler gives it.
  const size_t files = manual.find(".SH FILES");
  const std::string filesSection = manual.substr(files, manual.find("\n.SH ", files + 1) - files);
  for (const std::string& name :
       {std::string("castle.txt"), std::string("castle.c"), std::string("castle.h"),
        std::string("castle1.h4c"), std::string("castle.m0.l0.png"),
        std::string(kCompilerDumpFileName)}) {
    EXPECT_NE(filesSection.find(name), std::string::npos) << name;
  }
  // "mapwright 1.0.0" of the build, without the revision.
  std::string version = VersionText();
  version = version.substr(0, version.find(" (git"));
  EXPECT_NE(manual.find(".TH MAPWRIGHT 1 \""), std::string::npos);
  EXPECT_NE(manual.find("\"" + version + "\""), std::string::npos) << version;
}

std::vector<uint8_t> DecodePng(const std::string& name, png_uint_32& width) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&png, name.c_str())) {
    ADD_FAILURE() << name << ": " << png.message;
    return pixels;
  }
  png.format = PNG_FORMAT_RGB;
  width = png.width;
  pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) ADD_FAILURE() << name;
  return pixels;
}

TEST(DocsTest, ReadmePictureIsThePreviewOfTheExampleCampaign) {
  fx::TempDir dir;
  fx::WriteFile(dir.File("demo.h4c"), fx::ReadFile(MAPWRIGHT_SOURCE_DIR "/examples/demo.h4c"));
  const fx::RunResult r = fx::RunInProcess({"--preview", dir.File("demo.h4c")});
  ASSERT_EQ(r.status, 0) << r.out;
  png_uint_32 drawnWidth = 0, committedWidth = 0;
  const std::vector<uint8_t> drawn = DecodePng(dir.File("demo.m0.l0.png"), drawnWidth);
  const std::vector<uint8_t> committed =
      DecodePng(MAPWRIGHT_SOURCE_DIR "/docs/demo.m0.l0.png", committedWidth);
  EXPECT_EQ(drawnWidth, committedWidth);
  EXPECT_TRUE(drawn == committed)
      << "docs/demo.m0.l0.png is out of date: run --preview on examples/demo.h4c";
  EXPECT_NE(ReadText("README.md").find("](docs/demo.m0.l0.png)"), std::string::npos);
}

}  // namespace
}  // namespace mw
