// Command-line reader. Each option argument is walked by one cursor: the
// option letter picks a switch over its sub-letters, and the sub-letters that
// take a value (a number or a quoted text) move the cursor past it. Whatever
// character the switch does not know ends the argument, so the readers of
// values never look past the end of the argument they were given.
#include "driver/options.h"

#include <ostream>
#include <string_view>

#include "base/console.h"

namespace mw {
namespace {

RunOptions g_options;

constexpr int64_t kLargestMagnitude = int64_t{1} << 31;  // of INT32_MIN

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RefuseNumber(std::string_view argument) {
  StopRun(1, Format("\n*** Error *** Number out of range in argument \"%.*s\"",
                    static_cast<int>(argument.size()), argument.data()));
}

// Reads the number that starts at `pos` and returns the position of the first
// character after it. Signs may precede the first digit, the last one counts;
// a sign after a digit ends the number. Without a digit the old value is kept,
// times the sign.
size_t ReadNumber(std::string_view argument, size_t pos, int32_t& value) {
  int64_t sign = 1;
  bool anyDigit = false;
  int64_t magnitude = 0;
  for (; pos < argument.size(); ++pos) {
    char c = argument[pos];
    if (c == '+' || c == '-') {
      if (anyDigit) break;
      sign = c == '-' ? -1 : 1;
    } else if (IsDigit(c)) {
      anyDigit = true;
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > kLargestMagnitude) RefuseNumber(argument);
    } else {
      break;
    }
  }
  int64_t result = (anyDigit ? magnitude : value) * sign;
  if (result < INT32_MIN || result > INT32_MAX) RefuseNumber(argument);
  value = static_cast<int32_t>(result);
  return pos;
}

// Reads a text in single quotes that starts at `pos`. Without a quote there
// nothing is read. Otherwise the text is taken and the returned position is
// that of the closing quote, which no option knows, so the argument ends.
size_t ReadQuotedText(std::string_view argument, size_t pos, std::string& value) {
  if (pos >= argument.size() || argument[pos] != '\'') return pos;
  size_t close = argument.find('\'', pos + 1);
  if (close == std::string_view::npos) {
    StopRun(1, Format("\n*** Error *** Closing quote missing in argument \"%.*s\"",
                      static_cast<int>(argument.size()), argument.data()));
  }
  std::string_view text = argument.substr(pos + 1, close - pos - 1);
  if (text.size() > kMaxNameTemplateLength) {
    StopRun(1,
            Format("\n*** Error *** Name template longer than %zu characters in argument \"%.*s\"",
                   kMaxNameTemplateLength, static_cast<int>(argument.size()), argument.data()));
  }
  value = std::string(text);
  return close;
}

// Calls `take(subLetter, pos)` for each sub-letter, `pos` pointing after it,
// until one is not known (`take` returns false) or the argument ends.
template <class Take>
void ReadSubLetters(std::string_view argument, Take take) {
  size_t pos = 2;
  while (pos < argument.size()) {
    char subLetter = argument[pos++];
    if (!take(subLetter, pos)) return;
  }
}

void ReadOption(std::string_view arg, RunOptions& o) {
  if (arg.size() < 2) return;
  switch (arg[1]) {
    case 'a':
      o.addScripts = true;
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 'a':
            o.addMapNumber = -1;
            return true;
          case 'm':
            pos = ReadNumber(arg, pos, o.addMapNumber);
            return true;
          case 'c':
            o.clearBeforeAdd = true;
            return true;
          default:
            return false;
        }
      });
      break;
    case 'c':
      o.copy = true;
      break;
    case 'd':
      o.dump = true;
      break;
    case 'e':
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 't':
            pos = ReadNumber(arg, pos, o.eventObjectType);
            return true;
          case 's':
            pos = ReadNumber(arg, pos, o.eventObjectSubtype);
            return true;
          case 'm':
            pos = ReadNumber(arg, pos, o.eventMapNumber);
            return true;
          case 'n':
            pos = ReadQuotedText(arg, pos, o.eventNameTemplate);
            return true;
          default:
            return false;
        }
      });
      break;
    case 'p':
      o.source = true;
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 'a':
            o.sourceMapFilter = -1;
            return true;
          case 'm':
            pos = ReadNumber(arg, pos, o.sourceMapFilter);
            return true;
          case 'u':
            o.skipEmptyScriptBodies = false;
            return true;
          case 'e':
            o.skipEmptyEventBodies = false;
            return true;
          case 'o':
            pos = ReadNumber(arg, pos, o.sourceObjectFilter);
            return true;
          default:
            return false;
        }
      });
      break;
    case 's':
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 'm':
            pos = ReadNumber(arg, pos, o.sourceMap);
            return true;
          case 'l':
            pos = ReadNumber(arg, pos, o.sourceLevel);
            return true;
          case 'X':
            pos = ReadNumber(arg, pos, o.sourceTopX);
            return true;
          case 'Y':
            pos = ReadNumber(arg, pos, o.sourceTopY);
            return true;
          case 'x':
            pos = ReadNumber(arg, pos, o.sourceBottomX);
            return true;
          case 'y':
            pos = ReadNumber(arg, pos, o.sourceBottomY);
            return true;
          default:
            return false;
        }
      });
      break;
    case 't':
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 'm':
            pos = ReadNumber(arg, pos, o.targetMap);
            return true;
          case 'l':
            pos = ReadNumber(arg, pos, o.targetLevel);
            return true;
          case 'X':
            pos = ReadNumber(arg, pos, o.targetTopX);
            return true;
          case 'Y':
            pos = ReadNumber(arg, pos, o.targetTopY);
            return true;
          default:
            return false;
        }
      });
      break;
    case 'w':
      o.write = true;
      ReadSubLetters(arg, [&](char c, size_t& pos) {
        switch (c) {
          case 'v':
            pos = ReadNumber(arg, pos, o.writeVersion);
            return true;
          case 'd':
            o.decorator = true;
            return true;
          default:
            return false;
        }
      });
      break;
    default:
      break;  // unknown option letter: the whole argument is ignored
  }
}

}  // namespace

RunOptions& Options() { return g_options; }

CommandLine ReadCommandLine(std::span<const std::string> arguments) {
  CommandLine line;
  int fileCount = 0;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;  // names neither a file nor an option
    if (argument[0] == '-') {
      ReadOption(argument, line.options);
      continue;
    }
    switch (fileCount++) {
      case 0:
        line.files.campaign = argument;
        break;
      case 1:
        line.files.second = argument;
        break;
      default:
        line.files.third = argument;
        break;
    }
  }
  return line;
}

bool IsScriptFileName(const std::string& name) { return name.ends_with(".c"); }

InputFiles ClassifyFileArguments(const FileArguments& files) {
  InputFiles inputs;
  inputs.campaign = files.campaign;
  for (const std::string* name : {&files.second, &files.third}) {
    if (name->empty()) continue;
    bool script = IsScriptFileName(*name);
    std::string& slot = script ? inputs.script : inputs.secondCampaign;
    if (slot.empty()) {
      slot = *name;
    } else {
      Console() << (script ? "\nScript file (*.c) in duplicate, ignored"
                           : "\nSecond campaign file in duplicate, ignored");
    }
  }
  return inputs;
}

}  // namespace mw
