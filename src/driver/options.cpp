// Command-line reader. The options are one table, kOptionRows: a row per
// option letter that sets a flag by itself and a row per sub-letter, each
// naming its kind (a flag set or cleared, a number set to -1 for "all", a
// number or a quoted text read from the argument) and the field of RunOptions
// it sets. Reading an option argument is then one loop over one cursor: the
// letter's own row is applied, and each following character is looked up among
// the sub-letters of that letter only; a row that takes a value moves the
// cursor past it. A character with no row, the closing quote of a text
// included, ends the argument, and an unknown letter has no rows at all, so the
// readers of values never look past the end of the argument they were given.
// Keeping the letters in a table means the whole option syntax can be read,
// and checked at compile time, in one place.
#include "driver/options.h"

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "base/console.h"

namespace mw {
namespace {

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

[[noreturn]] void RefuseLongText(std::string_view argument) {
  StopRun(1, Format("\n*** Error *** Name template longer than %zu characters in argument \"%.*s\"",
                    kMaxNameTemplateLength, static_cast<int>(argument.size()), argument.data()));
}

// Reads a text that starts at `pos`: in single quotes, or, when no quote
// opens it, the rest of the argument. A shell takes the quotes of -en'Guard'
// away before the tool sees it, so -enGuard must mean the same; either way
// the text ends its argument. At the end of the argument nothing is read.
// The returned position is that of the closing quote (which no option knows)
// or the end of the argument.
size_t ReadQuotedText(std::string_view argument, size_t pos, std::string& value) {
  if (pos >= argument.size()) return pos;
  if (argument[pos] != '\'') {
    const std::string_view rest = argument.substr(pos);
    if (rest.size() > kMaxNameTemplateLength) RefuseLongText(argument);
    value = std::string(rest);
    return argument.size();
  }
  size_t close = argument.find('\'', pos + 1);
  if (close == std::string_view::npos) {
    StopRun(1, Format("\n*** Error *** Closing quote missing in argument \"%.*s\"",
                      static_cast<int>(argument.size()), argument.data()));
  }
  std::string_view text = argument.substr(pos + 1, close - pos - 1);
  if (text.size() > kMaxNameTemplateLength) RefuseLongText(argument);
  value = std::string(text);
  return close;
}

// What a row does with its field.
enum class Kind : uint8_t {
  kSet,     // sets a flag
  kClear,   // clears a flag
  kAll,     // sets a number to -1, which selects all maps
  kNumber,  // reads the number that follows the sub-letter
  kText,    // reads the quoted text that follows the sub-letter
};

using FlagField = bool RunOptions::*;
using NumberField = int32_t RunOptions::*;
using TextField = std::string RunOptions::*;
using Field = std::variant<FlagField, NumberField, TextField>;

// The sub-letter of the row that the option letter itself applies. No
// argument character is looked up as it (see FindRow).
constexpr char kLetterItself = '\0';

struct OptionRow {
  char letter;
  char subLetter;  // kLetterItself: applied as soon as the letter is read
  Kind kind;
  Field field;
};

// The letters e, s and t set no flag by themselves and so have no row of
// their own; c and d have nothing but that row.
// clang-format off
constexpr OptionRow kOptionRows[] = {
  // letter sub-letter     kind          field
  {'a',    kLetterItself,  Kind::kSet,    &RunOptions::addScripts},
  {'a',    'a',            Kind::kAll,    &RunOptions::addMapNumber},
  {'a',    'm',            Kind::kNumber, &RunOptions::addMapNumber},
  {'a',    'c',            Kind::kSet,    &RunOptions::clearBeforeAdd},
  {'c',    kLetterItself,  Kind::kSet,    &RunOptions::copy},
  {'d',    kLetterItself,  Kind::kSet,    &RunOptions::dump},
  {'e',    't',            Kind::kNumber, &RunOptions::eventObjectType},
  {'e',    's',            Kind::kNumber, &RunOptions::eventObjectSubtype},
  {'e',    'm',            Kind::kNumber, &RunOptions::eventMapNumber},
  {'e',    'n',            Kind::kText,   &RunOptions::eventNameTemplate},
  {'p',    kLetterItself,  Kind::kSet,    &RunOptions::source},
  {'p',    'a',            Kind::kAll,    &RunOptions::sourceMapFilter},
  {'p',    'm',            Kind::kNumber, &RunOptions::sourceMapFilter},
  {'p',    'u',            Kind::kClear,  &RunOptions::skipEmptyScriptBodies},
  {'p',    'e',            Kind::kClear,  &RunOptions::skipEmptyEventBodies},
  {'p',    'o',            Kind::kNumber, &RunOptions::sourceObjectFilter},
  {'s',    'm',            Kind::kNumber, &RunOptions::sourceMap},
  {'s',    'l',            Kind::kNumber, &RunOptions::sourceLevel},
  {'s',    'X',            Kind::kNumber, &RunOptions::sourceTopX},
  {'s',    'Y',            Kind::kNumber, &RunOptions::sourceTopY},
  {'s',    'x',            Kind::kNumber, &RunOptions::sourceBottomX},
  {'s',    'y',            Kind::kNumber, &RunOptions::sourceBottomY},
  {'t',    'm',            Kind::kNumber, &RunOptions::targetMap},
  {'t',    'l',            Kind::kNumber, &RunOptions::targetLevel},
  {'t',    'X',            Kind::kNumber, &RunOptions::targetTopX},
  {'t',    'Y',            Kind::kNumber, &RunOptions::targetTopY},
  {'w',    kLetterItself,  Kind::kSet,    &RunOptions::write},
  {'w',    'v',            Kind::kNumber, &RunOptions::writeVersion},
  {'w',    'd',            Kind::kSet,    &RunOptions::decorator},
};
// clang-format on
static_assert(std::size(kOptionRows) == 29);

// The field's type fits the kind, no field is missing, and an option letter's
// own row only sets a flag.
constexpr bool RowIsConsistent(const OptionRow& row) {
  bool fits = false;
  switch (row.kind) {
    case Kind::kSet:
    case Kind::kClear:
      fits = std::holds_alternative<FlagField>(row.field);
      break;
    case Kind::kAll:
    case Kind::kNumber:
      fits = std::holds_alternative<NumberField>(row.field);
      break;
    case Kind::kText:
      fits = std::holds_alternative<TextField>(row.field);
      break;
  }
  bool present = std::visit([](auto field) { return field != nullptr; }, row.field);
  bool letterRowIsFlag = row.subLetter != kLetterItself || row.kind == Kind::kSet;
  return fits && present && letterRowIsFlag && row.letter != kLetterItself;
}

// Every row is consistent, no letter and sub-letter come twice, and the quote
// is no sub-letter, so that a quoted text ends its argument.
constexpr bool OptionRowsAreConsistent() {
  for (size_t i = 0; i < std::size(kOptionRows); ++i) {
    const OptionRow& row = kOptionRows[i];
    if (!RowIsConsistent(row) || row.subLetter == '\'') return false;
    for (size_t j = i + 1; j < std::size(kOptionRows); ++j) {
      if (kOptionRows[j].letter == row.letter && kOptionRows[j].subLetter == row.subLetter) {
        return false;
      }
    }
  }
  return true;
}
static_assert(OptionRowsAreConsistent());

// The row of `subLetter` under `letter`, or null when it has none.
const OptionRow* FindRow(char letter, char subLetter) {
  for (const OptionRow& row : kOptionRows) {
    if (row.letter == letter && row.subLetter == subLetter) return &row;
  }
  return nullptr;
}

// Applies `row` to `o`, `pos` pointing after the row's sub-letter, and returns
// the position where the next sub-letter is read.
size_t ApplyRow(const OptionRow& row, std::string_view argument, size_t pos, RunOptions& o) {
  switch (row.kind) {
    case Kind::kSet:
      o.*std::get<FlagField>(row.field) = true;
      return pos;
    case Kind::kClear:
      o.*std::get<FlagField>(row.field) = false;
      return pos;
    case Kind::kAll:
      o.*std::get<NumberField>(row.field) = -1;
      return pos;
    case Kind::kNumber:
      return ReadNumber(argument, pos, o.*std::get<NumberField>(row.field));
    case Kind::kText:
      return ReadQuotedText(argument, pos, o.*std::get<TextField>(row.field));
  }
  return pos;
}

bool IsOptionLetter(char letter) {
  for (const OptionRow& row : kOptionRows) {
    if (row.letter == letter) return true;
  }
  return false;
}

// The rest of an argument is ignored from a letter the option does not know;
// the user is told, since a mistyped sub-letter would otherwise go unnoticed.
void WarnUnknownLetter(char letter, std::string_view argument) {
  Console() << Format("\n*** Warning *** Unknown option letter '%c' in argument \"%.*s\" ignored",
                      letter, static_cast<int>(argument.size()), argument.data());
}

void ReadOption(std::string_view argument, RunOptions& o) {
  if (argument.size() < 2) return;
  const char letter = argument[1];
  if (!IsOptionLetter(letter)) {
    WarnUnknownLetter(letter, argument);
    return;
  }
  if (const OptionRow* own = FindRow(letter, kLetterItself)) ApplyRow(*own, argument, 2, o);
  size_t pos = 2;
  bool afterText = false;
  while (pos < argument.size()) {
    const char subLetter = argument[pos++];
    const OptionRow* row = subLetter == kLetterItself ? nullptr : FindRow(letter, subLetter);
    if (row == nullptr) {
      // The closing quote of a text ends the argument by design.
      if (!(afterText && subLetter == '\'')) WarnUnknownLetter(subLetter, argument);
      return;  // the rest of the argument is ignored
    }
    const size_t start = pos;
    pos = ApplyRow(*row, argument, pos, o);
    afterText = row->kind == Kind::kText && pos > start;
  }
}

}  // namespace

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
