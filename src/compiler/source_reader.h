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
// editors can jump to. Errors never stop the compilation.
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
  void ReportError(std::string_view message);
  void ReportUnsupported();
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
  };
  struct InputFile {
    std::string name;
    std::string folder;
    std::string text;
    size_t pos = 0;
    int32_t physicalLine = 1;  // of the next character
    bool open = false;
  };

  // Reads one non-empty logical line into `out` and echoes it; false at the
  // end of input.
  bool ReadRawLine(std::string& out);
  // Reads and preprocesses the next line; false at the end of input.
  bool NextLine();
  void Preprocess(std::string& raw);
  void DumpText(std::string_view text);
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
  std::string lineFile_;
  int32_t linePhysical_ = 0;
  bool lineFromInclude_ = false;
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
