// Command-line reader: option letters, sub-letters, numbers and quoted texts,
// the file arguments and their classification, and the reader's refusals.
#include "driver/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"

namespace mw {

// Readable failure output for whole-struct comparisons.
void PrintTo(const RunOptions& o, std::ostream* os) {
  *os << "{a=" << o.addScripts << " ac=" << o.clearBeforeAdd << " am=" << o.addMapNumber
      << " c=" << o.copy << " d=" << o.dump << " p=" << o.source << " pm=" << o.sourceMapFilter
      << " po=" << o.sourceObjectFilter << " pu=" << o.skipEmptyScriptBodies
      << " pe=" << o.skipEmptyEventBodies << " et=" << o.eventObjectType
      << " es=" << o.eventObjectSubtype << " em=" << o.eventMapNumber << " en='"
      << o.eventNameTemplate << "' s=" << o.sourceMap << "," << o.sourceLevel << "," << o.sourceTopX
      << "," << o.sourceTopY << "," << o.sourceBottomX << "," << o.sourceBottomY
      << " t=" << o.targetMap << "," << o.targetLevel << "," << o.targetTopX << "," << o.targetTopY
      << " w=" << o.write << " wv=" << o.writeVersion << " wd=" << o.decorator << "}";
}

namespace {

using Args = std::vector<std::string>;

TEST(OptionsTest, DefaultsAreThoseOfARunWithoutOptions) {
  const RunOptions o = ReadCommandLine(Args{"map.h4c"}).options;
  EXPECT_FALSE(o.addScripts || o.clearBeforeAdd || o.copy || o.dump || o.source || o.write ||
               o.decorator);
  EXPECT_TRUE(o.skipEmptyScriptBodies && o.skipEmptyEventBodies);
  EXPECT_EQ(o.eventNameTemplate, "KRT_Auto_Event");
  for (int32_t v : {o.addMapNumber, o.sourceMapFilter, o.sourceObjectFilter, o.eventObjectType,
                    o.eventObjectSubtype, o.eventMapNumber, o.sourceTopX, o.sourceTopY,
                    o.sourceBottomX, o.sourceBottomY, o.targetTopX, o.targetTopY}) {
    EXPECT_EQ(v, -1);
  }
  for (int32_t v : {o.sourceMap, o.sourceLevel, o.targetMap, o.targetLevel, o.writeVersion}) {
    EXPECT_EQ(v, 0);
  }
}

// Each case states how the options differ from the defaults; the whole struct
// is compared, so a sub-letter that sets a wrong field fails too.
TEST(OptionsTest, SubLettersNumbersAndTexts) {
  const struct {
    Args args;
    void (*expect)(RunOptions&);
  } kCases[] = {
      {{"-sm1l1X10Y5"},
       [](RunOptions& o) {
         o.sourceMap = 1, o.sourceLevel = 1, o.sourceTopX = 10, o.sourceTopY = 5;
       }},
      {{"-sm1", "-sl1"}, [](RunOptions& o) { o.sourceMap = 1, o.sourceLevel = 1; }},
      {{"-sx7y8"}, [](RunOptions& o) { o.sourceBottomX = 7, o.sourceBottomY = 8; }},
      {{"-sX-4"}, [](RunOptions& o) { o.sourceTopX = -4; }},
      // The second sign ends the number and is no sub-letter of -s: Y is not read.
      {{"-sX4-2Y3"}, [](RunOptions& o) { o.sourceTopX = 4; }},
      {{"-sX+-+3"}, [](RunOptions& o) { o.sourceTopX = 3; }},
      {{"-sX-+-3"}, [](RunOptions& o) { o.sourceTopX = -3; }},
      {{"-sX0012"}, [](RunOptions& o) { o.sourceTopX = 12; }},
      // Without a digit the value is kept, times the sign.
      {{"-sX"}, [](RunOptions&) {}},
      {{"-sX7", "-sX"}, [](RunOptions& o) { o.sourceTopX = 7; }},
      {{"-sX7", "-sX-"}, [](RunOptions& o) { o.sourceTopX = -7; }},
      {{"-sX7", "-sX-Y2"}, [](RunOptions& o) { o.sourceTopX = -7, o.sourceTopY = 2; }},
      {{"-sX-2147483648"}, [](RunOptions& o) { o.sourceTopX = INT32_MIN; }},
      {{"-sX2147483647"}, [](RunOptions& o) { o.sourceTopX = INT32_MAX; }},
      {{"-sm2am3"}, [](RunOptions& o) { o.sourceMap = 2; }},
      {{"-em3o5"}, [](RunOptions& o) { o.eventMapNumber = 3; }},
      // A sub-letter given twice in one argument: the later value counts.
      {{"-sm1m2"}, [](RunOptions& o) { o.sourceMap = 2; }},
      // The option letter is no sub-letter of itself, nor is a NUL character.
      {{"-wwd"}, [](RunOptions& o) { o.write = true; }},
      {{"-ssm1"}, [](RunOptions&) {}},
      {{std::string("-a\0c", 4)}, [](RunOptions& o) { o.addScripts = true; }},
      {{"-tm2l1X5Y6x9"},
       [](RunOptions& o) {
         o.targetMap = 2, o.targetLevel = 1, o.targetTopX = 5, o.targetTopY = 6;
       }},
      // A quoted text ends its argument: t5 is not read.
      {{"-en'Patrol't5"}, [](RunOptions& o) { o.eventNameTemplate = "Patrol"; }},
      {{"-et5s2", "-en'Guard'"},
       [](RunOptions& o) {
         o.eventObjectType = 5, o.eventObjectSubtype = 2, o.eventNameTemplate = "Guard";
       }},
      {{"-et-1s-2m3"},
       [](RunOptions& o) {
         o.eventObjectType = -1, o.eventObjectSubtype = -2, o.eventMapNumber = 3;
       }},
      // n without a quote takes the rest of the argument, as a shell leaves
      // -en'Guard' behind; at the end of the argument it reads nothing.
      {{"-enGuard"}, [](RunOptions& o) { o.eventNameTemplate = "Guard"; }},
      {{"-et5nt5"}, [](RunOptions& o) { o.eventObjectType = 5, o.eventNameTemplate = "t5"; }},
      {{"-en"}, [](RunOptions&) {}},
      {{"-en''"}, [](RunOptions& o) { o.eventNameTemplate.clear(); }},
      {{"-en'a b-c'"}, [](RunOptions& o) { o.eventNameTemplate = "a b-c"; }},
      {{"-e"}, [](RunOptions&) {}},
      {{"-cd"}, [](RunOptions& o) { o.copy = true; }},
      {{"-dp"}, [](RunOptions& o) { o.dump = true; }},
      {{"-x"}, [](RunOptions&) {}},
      {{"-xdpw"}, [](RunOptions&) {}},
      {{"-"}, [](RunOptions&) {}},
      {{"-wz"}, [](RunOptions& o) { o.write = true; }},
      {{"-wzd"}, [](RunOptions& o) { o.write = true; }},
      {{"-wv2d"}, [](RunOptions& o) { o.write = true, o.writeVersion = 2, o.decorator = true; }},
      {{"-pm3ueo1001"},
       [](RunOptions& o) {
         o.source = true, o.sourceMapFilter = 3, o.skipEmptyScriptBodies = false,
         o.skipEmptyEventBodies = false, o.sourceObjectFilter = 1001;
       }},
      {{"-pm3a"}, [](RunOptions& o) { o.source = true; }},
      {{"-pu"}, [](RunOptions& o) { o.source = true, o.skipEmptyScriptBodies = false; }},
      {{"-aa", "-am2", "-ac"},
       [](RunOptions& o) { o.addScripts = true, o.addMapNumber = 2, o.clearBeforeAdd = true; }},
      {{"-am2", "-aa"}, [](RunOptions& o) { o.addScripts = true; }},
      {{"-am2c"},
       [](RunOptions& o) { o.addScripts = true, o.addMapNumber = 2, o.clearBeforeAdd = true; }},
      // Later values replace earlier ones; flags stay set.
      {{"-wv1", "-w", "-wv2"}, [](RunOptions& o) { o.write = true, o.writeVersion = 2; }},
      {{"-et3", "-et4", "-en'Alpha'", "-en'Bravo'"},
       [](RunOptions& o) { o.eventObjectType = 4, o.eventNameTemplate = "Bravo"; }},
      // Options and file names mix freely.
      {{"-d", "map.h4c", "-sm1", "x.c", "-wd"},
       [](RunOptions& o) { o.dump = true, o.sourceMap = 1, o.write = true, o.decorator = true; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    RunOptions expected;
    c.expect(expected);
    EXPECT_EQ(ReadCommandLine(c.args).options, expected);
  }
}

TEST(OptionsTest, LongestNameTemplateIsAccepted) {
  const std::string text(kMaxNameTemplateLength, 'n');
  EXPECT_EQ(ReadCommandLine(Args{"-en'" + text + "'"}).options.eventNameTemplate, text);
  EXPECT_EQ(ReadCommandLine(Args{"-en" + text}).options.eventNameTemplate, text);
}

TEST(OptionsTest, RefusesWhatItCannotRepresent) {
  const std::string tooLong(kMaxNameTemplateLength + 1, 'n');
  const struct {
    Args args;
    std::string message;
  } kCases[] = {
      {{"-en'Patrol"}, "\n*** Error *** Closing quote missing in argument \"-en'Patrol\""},
      {{"-et5n'"}, "\n*** Error *** Closing quote missing in argument \"-et5n'\""},
      {{"-en'" + tooLong + "'"},
       "\n*** Error *** Name template longer than 99 characters in argument \"-en'" + tooLong +
           "'\""},
      {{"-en" + tooLong},
       "\n*** Error *** Name template longer than 99 characters in argument \"-en" + tooLong +
           "\""},
      {{"-sX2147483648"}, "\n*** Error *** Number out of range in argument \"-sX2147483648\""},
      {{"-wv99999999999999999999999"},
       "\n*** Error *** Number out of range in argument \"-wv99999999999999999999999\""},
      {{"-sX-2147483648", "-sX-"}, "\n*** Error *** Number out of range in argument \"-sX-\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    try {
      ReadCommandLine(c.args);
      ADD_FAILURE() << "not refused";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.status, 1);
      EXPECT_EQ(stop.message, c.message);
      EXPECT_FALSE(stop.toErrorStream);
    }
  }
}

TEST(OptionsTest, FileArgumentsAreClassifiedByTheirEnding) {
  const struct {
    Args args;
    std::string campaign, second, script, console;
  } kCases[] = {
      {{"map.h4c", "second.h4c", "script.c"}, "map.h4c", "second.h4c", "script.c", ""},
      {{"map.h4c", "script.c", "second.h4c"}, "map.h4c", "second.h4c", "script.c", ""},
      {{"map.h4c", "a.c", "b.c"},
       "map.h4c",
       "",
       "a.c",
       "\nScript file (*.c) in duplicate, ignored"},
      // c.h4c replaces b.h4c in the third slot; only c.h4c is reported.
      {{"map.h4c", "a.h4c", "b.h4c", "c.h4c"},
       "map.h4c",
       "a.h4c",
       "",
       "\nSecond campaign file in duplicate, ignored"},
      // b.h4c is replaced by c.c before classification and so never taken.
      {{"map.h4c", "a.c", "b.h4c", "c.c"},
       "map.h4c",
       "",
       "a.c",
       "\nScript file (*.c) in duplicate, ignored"},
      {{"map.h4c", "script.C"}, "map.h4c", "script.C", "", ""},
      {{"map.h4c", ".c"}, "map.h4c", "", ".c", ""},
      {{"map.h4c", "c"}, "map.h4c", "c", "", ""},
      {{"-d", "script.c", "-p", "map.h4c", "-w"}, "script.c", "map.h4c", "", ""},
      {{"", "map.h4c", ""}, "map.h4c", "", "", ""},
      {{"-d"}, "", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::ostringstream console;
    SetConsole(&console);
    const InputFiles inputs = ClassifyFileArguments(ReadCommandLine(c.args).files);
    SetConsole(nullptr);
    EXPECT_EQ(inputs.campaign, c.campaign);
    EXPECT_EQ(inputs.secondCampaign, c.second);
    EXPECT_EQ(inputs.script, c.script);
    EXPECT_EQ(console.str(), c.console);
  }
}

// A letter the reader does not know ends its argument as before, and the
// console says so; the closing quote of a text ends it by design and silently.
TEST(OptionsTest, UnknownLettersAreReportedAndIgnored) {
  const char kWarning[] = "\n*** Warning *** Unknown option letter '%c' in argument \"%s\" ignored";
  const struct {
    std::string argument;
    char letter;  // 0: no warning
  } kCases[] = {
      {"-x", 'x'},    {"-wz", 'z'},    {"-cd", 'd'},
      {"-pm2q", 'q'}, {"-sX4-2", '-'}, {"-en'Patrol't5", 0},
      {"-en''", 0},   {"-enX", 0},     {"-sm1l1X10Y5", 0},
      {"-d", 0},      {"-", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.argument);
    std::ostringstream console;
    SetConsole(&console);
    ReadCommandLine(Args{c.argument, "map.h4c"});
    SetConsole(nullptr);
    EXPECT_EQ(console.str(), c.letter ? Format(kWarning, c.letter, c.argument.c_str()) : "");
  }
  // The values read before the unknown letter are kept.
  std::ostringstream console;
  SetConsole(&console);
  const RunOptions o = ReadCommandLine(Args{"-pm2q"}).options;
  SetConsole(nullptr);
  EXPECT_TRUE(o.source);
  EXPECT_EQ(o.sourceMapFilter, 2);
}

}  // namespace
}  // namespace mw
