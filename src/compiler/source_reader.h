// The compiler's front end: logical lines, preprocessing, macros, the
// character cursor and error reports.
//
// The compiler keeps no token list. Every parser routine skips blanks and
// looks at the characters under a cursor over the current logical line;
// when the cursor runs off the end while blanks are skipped, the next line is
// read and preprocessed. A logical line is one or more physical lines joined
// by a backslash at the end (blanks may follow it), or by a block comment
// that spans lines. Preprocessing collapses blank runs to one space, drops
// comments, cuts words to 60 characters and replaces macro names by their
// bodies, once: a body is not examined again, so a body is expanded with the
// macros in force when its #define line was read.
//
// Every line read is echoed to the compiler's dump file as ";line", and every
// error as the line and a caret under the cursor (tabs kept as tabs, so the
// caret lines up in an editor). The console gets the line and the message,
// and standard error a located "FILE:LINE:COLUMN: error: MESSAGE" that
// editors can jump to. The location is that of the character in the file as
// written: the reader keeps, for the line it hands out, where each stretch of
// it came from (continuation lines, comments that join lines, collapsed
// blanks), and a character that a macro brought in is located where the
// macro was used. Errors never stop the compilation.
//
// One mistake gives one report: a report puts the reader in recovery, and
// until the parser has skipped to the end of the statement (SkipToStatementEnd)
// and ends the recovery, later reports are dropped uncounted. Past
// kMaxReportedErrors the reports are counted only, so that a source that is
// wrong throughout costs time and output in proportion to its size; the
// dump file goes on echoing the lines, and the total closes the reports.
//
// Macros live in 500 numbered slots. Lookups go through a hash index by name
// and an ordered index for the prefix removal of "#undef NAME...", so no
// lookup scans the slots; the results are those of a search in slot order,
// as a name is in at most one slot.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mw {

inline constexpr int kMaxMacros = 500;
inline constexpr size_t kMaxMacroName = 63;
inline constexpr size_t kMaxMacroBody = 10000;
inline constexpr size_t kMaxLineChars = 31999;      // characters of a logical line as read
inline constexpr size_t kLongExpandedLine = 31998;  // an expanded line this long is reported
inline constexpr size_t kMaxWordChars = 60;         // preprocessing keeps this much of a word
// Reports of one line shown in full (line and caret); later ones of the same
// line only on standard error, after one note.
inline constexpr int kFullReportsPerLine = 20;
inline constexpr char kMoreReportsNote[] =
    "... more errors in this line: they are listed on standard error only";
// Errors reported in full on the console, in the dump file and on standard
// error; later ones are only counted.
inline constexpr int kMaxReportedErrors = 50;
inline constexpr char kTooManyErrorsNote[] = "... too many errors: the rest are only counted";
inline constexpr int kMaxReportedWarnings = 50;

// A place in a source file as written: the file (an index of
// SourceReader::FileName), its line and column, both counted from 1.
struct SourceLocation {
  int file = 0;
  int32_t line = 0;
  int32_t column = 0;
};

// Letters of the language: ASCII letters, the underscore and the Windows-1251
// letters 0xC0 to 0xFF. Identifier characters add the digits.
inline bool IsLetterChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0xC0;
}
inline bool IsIdentChar(char c) { return IsLetterChar(c) || (c >= '0' && c <= '9'); }
inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

struct TransparentHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameIndex = std::unordered_map<std::string, V, TransparentHash, std::equal_to<>>;

class SourceReader {
 public:
  // `dump` is the compiler's dump file, or nullptr to write its text on the
  // console.
  explicit SourceReader(std::ostream* dump);

  // The main source: its text and the name shown in located errors (the
  // file's folder is where its #include names are looked up first).
  void StartMain(std::string text, std::string fileName);

  // ---- the cursor
  char Cur() const { return cur_ < line_.size() ? line_[cur_] : '\0'; }
  char Ahead() const { return cur_ + 1 < line_.size() ? line_[cur_ + 1] : '\0'; }
  bool LineExhausted() const { return cur_ >= line_.size(); }
  bool EndOfInput() const { return endOfInput_; }
  size_t Position() const { return cur_; }
  const std::string& Line() const { return line_; }
  // The rest of the line from the cursor.
  std::string_view Rest() const {
    return cur_ < line_.size() ? std::string_view(line_).substr(cur_) : std::string_view();
  }
  // Counts the lines read so far; changes whenever a new line is read.
  uint64_t LineSerial() const { return lineSerial_; }
  // Moves the cursor back within the current line.
  void Rewind(size_t position) { cur_ = std::min(position, line_.size()); }
  void Advance(size_t n = 1) { cur_ = std::min(cur_ + n, line_.size()); }

  void SkipBlanks();
  // Skips spaces only, within the line.
  void SkipSpacesInLine();
  char TakeChar();
  char TakeCharAcrossLines();
  bool MatchText(std::string_view text);
  bool MatchWord(std::string_view word);
  bool AtStatementEnd();
  void ExpectSemicolon();
  void ExpectText(std::string_view text);
  void DiscardLine();
  bool SkipLine();
  void SkipToken();

  // ---- reports
  // The console and the dump file get `message`; standard error gets
  // `detail` when there is one (a message that names what the console's
  // fixed text leaves out), else `message`.
  void ReportError(std::string_view message, std::string_view detail = {});
  // The same, for a token that starts at `position` of the current line:
  // the caret and the location point at it.
  void ReportErrorAt(size_t position, std::string_view message, std::string_view detail = {});
  // The same, located at `where` (a #define, a "{" of an earlier line); the
  // caret stays under the cursor.
  void ReportErrorAt(const SourceLocation& where, std::string_view message,
                     std::string_view detail = {});
  // The same, located at the #define of the in-use macro `name`, where a
  // mistake in its value is to be mended; at the cursor when it has none.
  void ReportErrorAtMacro(std::string_view name, std::string_view message,
                          std::string_view detail = {});
  // A report about the line itself (a macro's body, say), after which the
  // statement being read goes on as it was: no recovery starts.
  void ReportLineError(std::string_view message) {
    const bool recovering = recovering_;
    ReportError(message);
    recovering_ = recovering;
  }
  // A warning: standard error only, not counted as an error.
  void ReportWarning(const SourceLocation& where, std::string_view message);
  // The located line alone, on standard error, for a mistake that ends the
  // run: the stop's own message is the console's report of it.
  void ReportFatalAt(const SourceLocation& where, std::string_view message);
  void ReportUnsupported();
  // Recovery after a report (see the head of this file).
  bool Recovering() const { return recovering_; }
  void BeginRecovery() { recovering_ = true; }
  void EndRecovery() { recovering_ = false; }
  // A new top-level item starts: a mistake of an earlier line is not its own.
  void EndItem() {
    recovering_ = false;
    lineMistakePending_ = false;
  }
  // Whether a report made now would be shown (not dropped by recovery, not
  // past the cap): details that cost a search are made only then.
  bool WillShowReport() const { return !recovering_ && errors_ < kMaxReportedErrors; }
  // Skips to the end of the statement the cursor is in: past the next ";"
  // outside parentheses and braces, or past the "}" that closes the braces
  // opened on the way and the `openBlocks` already open; it stops before a
  // "}" that closes a block opened before (the enclosing block ends
  // there), before a line that starts with "#" (a directive: the next item
  // of the file), and at the end of input. Strings and character constants
  // are skipped whole.
  void SkipToStatementEnd(int openBlocks = 0);
  // The closing line of the reports: "1 error" or "N errors" on the
  // console and in the dump file (and on standard error past the cap);
  // nothing after a compile without errors.
  void WriteErrorTotal();
  // Where the character at `position` of the current line stands in its file.
  SourceLocation LocationAt(size_t position) const;
  SourceLocation Here() const { return LocationAt(cur_); }
  std::string_view FileName(int file) const {
    return file >= 0 && static_cast<size_t>(file) < fileNames_.size()
               ? std::string_view(fileNames_[static_cast<size_t>(file)])
               : std::string_view();
  }
  // Where the in-use macro `name` was defined (its name in the #define
  // line), or nothing.
  std::optional<SourceLocation> MacroLocation(std::string_view name) const;
  // One more line for the dump file: ";" and the text.
  void DumpNote(std::string_view text);
  int ErrorCount() const { return errors_; }
  int32_t LineCounter() const { return lineCounter_; }

  // ---- macros
  const std::string* FindMacro(std::string_view name) const;
  // The directives, with the cursor after "#include", "#define" or "#undef".
  void IncludeDirective();
  void DefineDirective();
  void UndefDirective();
  // The name the last #define defined, and where it stands; and whether
  // the run had not defined that name before.
  const std::string& LastDefinedName() const { return lastDefined_; }
  const SourceLocation& LastDefinedAt() const { return lastDefinedAt_; }
  bool LastDefinedIsNew() const { return lastDefinedIsNew_; }
  // The in-use macros, in slot order, for whoever needs all of them.
  template <class F>
  void ForEachMacro(F&& f) const {
    for (const Macro& m : slots_)
      if (m.inUse) f(m.name, m.body);
  }

 private:
  struct Macro {
    bool inUse = false;
    std::string name;
    std::string body;
    SourceLocation defined;
  };
  struct InputFile {
    std::string name;
    std::string folder;
    std::string text;
    size_t pos = 0;
    int32_t physicalLine = 1;  // of the next character
    size_t lineStart = 0;      // where that physical line starts in `text`
    int index = 0;             // in fileNames_
    bool open = false;
  };
  // Where a stretch of a line as read starts: from `raw` (counted over all
  // the lines read for one logical line, see rawBase_) on, the characters
  // stand in one physical line from `column` on.
  struct RawStretch {
    size_t raw;
    int32_t line;
    int32_t column;
  };
  // Where a stretch of the preprocessed line came from: from `at` on, the
  // characters are those of the line as read from `raw` on, or, for a
  // macro's body, all stand for the macro's name at `raw`.
  struct LineStretch {
    size_t at;
    size_t raw;
    bool macro;
  };

  // Reads one non-empty logical line into `out` and echoes it; false at the
  // end of input.
  bool ReadRawLine(std::string& out);
  // Reads and preprocesses the next line; false at the end of input.
  bool NextLine();
  void Preprocess(std::string& raw);
  void DumpText(std::string_view text);
  void Report(size_t position, const SourceLocation& where, std::string_view message,
              std::string_view detail);
  // One line on standard error: "FILE:LINE:COLUMN: KIND: TEXT".
  void WriteLocated(const SourceLocation& where, const char* kind, std::string_view text) const;
  SourceLocation RawLocation(size_t raw) const;
  int AddFileName(const std::string& name);
  // The macro name under the cursor by the rules of #define and #undef;
  // empty after a report.
  std::string ReadMacroName();
  void FreeMacro(int slot);
  // Opens the include file, the first candidate that exists; a candidate
  // that exists but cannot be read (not a regular file, too large, a failed
  // read) ends the search with `refusal` saying why.
  bool OpenInclude(const std::string& name, const std::string& includerFolder,
                   std::string& refusal);

  std::ostream* dump_;
  InputFile main_;
  InputFile include_;
  bool mainFinished_ = false;
  bool endOfInput_ = false;

  std::string line_;
  size_t cur_ = 0;
  std::string raw_;       // the line as read, before preprocessing
  std::string expanded_;  // where preprocessing builds the next line
  uint64_t lineSerial_ = 0;
  int32_t lineCounter_ = 0;
  int errors_ = 0;
  uint64_t reportSerial_ = UINT64_MAX;  // the line the last report was made on
  int reportsOnLine_ = 0;

  // Where the current logical line started, for located errors.
  int lineFile_ = 0;
  int32_t linePhysical_ = 0;
  bool lineFromInclude_ = false;
  std::vector<std::string> fileNames_;
  // The stretches of the lines read for the current logical line, and of
  // the preprocessed line being built and of the current one. rawBase_ is
  // the length of the lines read before the one being read (a comment that
  // spans lines reads several for one logical line).
  std::vector<RawStretch> rawStretches_;
  size_t rawBase_ = 0;
  std::vector<LineStretch> expandedStretches_;
  std::vector<LineStretch> lineStretches_;
  bool recovering_ = false;
  // Set when the line being preprocessed had a report of its own (a string
  // left open, a line too long). What the statement lacks after such a
  // mistake follows from it: on a statement's line the mistake stands for
  // the statement's report, and the next report it would get is dropped
  // (its statement is then skipped as after any report). It ends with the
  // statement's ";" or with the item.
  bool lineReported_ = false;
  bool lineMistakePending_ = false;
  size_t macroNameAt_ = 0;  // where ReadMacroName found the name
  std::string lastDefined_;
  SourceLocation lastDefinedAt_;
  bool lastDefinedIsNew_ = false;
  int warnings_ = 0;
  // While a line is preprocessed, reports show the line as read and its
  // position instead of the cursor's line.
  const std::string* reportLine_ = nullptr;
  size_t reportPosition_ = 0;

  // The files opened as includes since the main file last held an
  // #include line.
  std::set<std::string> includeChain_;

  std::vector<Macro> slots_;
  // Every name ever defined, in name order (for prefix removal), with its
  // slot or -1 while it is not defined; and a hash index over the same
  // entries. Entries stay when a macro is removed, so redefining and
  // removing the control macros before every function allocates nothing.
  std::map<std::string, int, std::less<>> macroNames_;
  std::unordered_map<std::string_view, int*, TransparentHash> macroIndex_;
  std::priority_queue<int, std::vector<int>, std::greater<int>> freeSlots_;  // lowest first
  // How many defined macros have a name of each first character and length
  // (up to the 60 a word keeps): most words of a line are no macro, and
  // this tells so without hashing them.
  std::array<std::array<uint16_t, kMaxWordChars + 1>, 256> nameShapes_{};
  bool MayBeMacro(std::string_view word) const {
    return word.size() <= kMaxWordChars &&
           nameShapes_[static_cast<unsigned char>(word[0])][word.size()] != 0;
  }
  void CountShape(std::string_view name, int delta) {
    if (name.empty() || name.size() > kMaxWordChars) return;
    nameShapes_[static_cast<unsigned char>(name[0])][name.size()] += static_cast<uint16_t>(delta);
  }
};

}  // namespace mw
