#include "compiler/source_reader.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>

#include "base/console.h"
#include "base/error.h"
#include "base/files.h"

namespace mw {
namespace {

std::string FolderOf(const std::string& fileName) {
  return std::filesystem::path(fileName).parent_path().string();
}

}  // namespace

SourceReader::SourceReader(std::ostream* dump) : dump_(dump), slots_(kMaxMacros) {
  for (int i = 0; i < kMaxMacros; ++i) freeSlots_.push(i);
}

void SourceReader::StartMain(std::string text, std::string fileName) {
  main_ = InputFile{};
  main_.text = std::move(text);
  main_.folder = FolderOf(fileName);
  main_.name = std::move(fileName);
  main_.open = true;
  fileNames_.clear();
  main_.index = AddFileName(main_.name);
  lineFile_ = main_.index;
}

int SourceReader::AddFileName(const std::string& name) {
  fileNames_.push_back(name);
  return static_cast<int>(fileNames_.size()) - 1;
}

// ---- reading logical lines --------------------------------------------------

// A backslash followed only by blanks up to the line feed joins the next
// physical line; the backslash and the blanks are dropped. A doubled
// backslash joins nothing. States: 0 plain, 1 after a backslash, 2 after a
// backslash and blanks.
bool SourceReader::ReadRawLine(std::string& out) {
  for (;;) {
    if (mainFinished_) {
      endOfInput_ = true;
      return false;
    }
    InputFile& file = include_.open ? include_ : main_;
    out.clear();
    lineFile_ = file.index;
    linePhysical_ = file.physicalLine;
    lineFromInclude_ = &file == &include_;
    const size_t stretchesBefore = rawStretches_.size();
    rawStretches_.push_back(
        {rawBase_, file.physicalLine, static_cast<int32_t>(file.pos - file.lineStart + 1)});
    int state = 0;
    size_t remembered = 0;
    const std::string& text = file.text;
    for (;;) {
      if (state == 0) {
        // Ordinary characters in bulk, up to the next one that matters.
        size_t end = file.pos;
        const size_t limit = std::min(text.size(), file.pos + (kMaxLineChars - out.size()));
        while (end < limit) {
          const char c = text[end];
          if (c == '\n' || c == '\\' || c == '\r' || c == '\0') break;
          ++end;
        }
        out.append(text, file.pos, end - file.pos);
        file.pos = end;
      }
      if (file.pos >= text.size() || text[file.pos] == '\0') {
        // The end of a file (or a NUL in it) ends the line and the file.
        file.open = false;
        if (&file == &main_) mainFinished_ = true;
        break;
      }
      const char c = text[file.pos++];
      if (c == '\r' && file.pos < text.size() && text[file.pos] == '\n') continue;  // CR LF
      if (c == '\n') {
        ++file.physicalLine;
        file.lineStart = file.pos;
        if (state == 0) {
          ++lineCounter_;
          break;
        }
        out.resize(remembered);
        state = 0;
        // The joined line goes on from the start of the next physical line.
        rawStretches_.push_back({rawBase_ + out.size(), file.physicalLine, 1});
        continue;
      }
      if (c == '\\') {
        if (state == 0) {
          state = 1;
          remembered = out.size();
        } else if (state == 1) {
          state = 0;
        } else {
          state = 1;
        }
      } else if (state != 0) {
        state = IsBlankChar(c) ? 2 : 0;
      }
      if (out.size() >= kMaxLineChars) {
        // The line is full: it ends here and this character is lost; the
        // rest of the physical line is the next logical line.
        ++lineCounter_;
        break;
      }
      out.push_back(c);
    }
    if (out.empty()) {
      rawStretches_.resize(stretchesBefore);
      continue;  // empty lines are neither echoed nor parsed
    }
    ++lineSerial_;
    DumpText(";");
    DumpText(out);
    DumpText("\n");
    return true;
  }
}

bool SourceReader::NextLine() {
  rawStretches_.clear();
  rawBase_ = 0;
  if (!ReadRawLine(raw_)) {
    // The end of input: the line is gone all the same.
    line_.clear();
    lineStretches_.clear();
    cur_ = 0;
    ++lineSerial_;
    return false;
  }
  lineReported_ = false;
  Preprocess(raw_);
  if (lineReported_) {
    // A directive's mistakes end with its line.
    const size_t first = line_.find_first_not_of(" \t");
    if (first == std::string::npos || line_[first] != '#') lineMistakePending_ = true;
  }
  return true;
}

void SourceReader::Preprocess(std::string& raw) {
  std::string& out = expanded_;
  out.clear();
  std::vector<LineStretch>& stretches = expandedStretches_;
  stretches.clear();
  bool full = false;
  auto append = [&](std::string_view s) {
    if (full) return;
    const size_t room = kMaxLineChars - out.size();
    if (s.size() > room) {
      out.append(s.substr(0, room));
      full = true;
    } else {
      out.append(s);
    }
  };
  auto appendChar = [&](char c) { append(std::string_view(&c, 1)); };
  // Most characters are copied one for one; where the copy skips some of
  // the line as read (a run of blanks, a comment, the rest of a long word)
  // or puts a macro's body for its name, a new stretch starts.
  auto mark = [&](size_t rawAt, bool macro = false) {
    stretches.push_back({out.size(), rawBase_ + rawAt, macro});
  };
  mark(0);

  reportLine_ = &raw;
  bool sawWord = false;
  int protectedWords = 0;  // words after "define"/"undef" that are not replaced
  size_t i = 0;
  while (i < raw.size()) {
    reportPosition_ = i;
    const char c = raw[i];
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (IsBlankChar(c)) {
      const size_t start = i;
      while (i < raw.size() && IsBlankChar(raw[i])) ++i;
      appendChar(' ');
      if (i > start + 1) mark(i);
    } else if (c == '"') {
      const size_t start = i++;
      while (i < raw.size() && !(raw[i] == '"' && raw[i - 1] != '\\')) ++i;
      append(std::string_view(raw).substr(start, i - start));
      if (i >= raw.size()) {
        reportPosition_ = i;
        ReportError("missing quote");
      } else {
        ++i;
      }
      appendChar('"');
    } else if (c == '\'') {
      const size_t start = i++;
      while (i < raw.size() && raw[i] != '\'') ++i;
      append(std::string_view(raw).substr(start, i - start));
      if (i >= raw.size()) {
        reportPosition_ = i;
        ReportError("missing apostrophe");
      } else {
        ++i;
      }
      appendChar('\'');
    } else if (c == '/' && next == '*') {
      // A block comment; what follows its end continues this logical line.
      size_t end = raw.find("*/", i + 2);
      const int startFile = lineFile_;
      const int32_t startLine = linePhysical_;
      const bool startFromInclude = lineFromInclude_;
      while (end == std::string::npos) {
        std::string more;
        rawBase_ += raw.size();
        if (!ReadRawLine(more)) break;
        raw = std::move(more);
        end = raw.find("*/");
      }
      // The logical line is located where it started.
      lineFile_ = startFile;
      linePhysical_ = startLine;
      lineFromInclude_ = startFromInclude;
      i = end == std::string::npos ? raw.size() : end + 2;
      mark(i);
    } else if (c == '/' && next == '/') {
      break;
    } else if (IsIdentChar(c)) {
      size_t j = i;
      while (j < raw.size() && IsIdentChar(raw[j])) ++j;
      const std::string_view word = std::string_view(raw).substr(i, j - i);
      const bool first = !sawWord;
      sawWord = true;
      if (first && (word == "define" || word == "undef")) {
        // The directive and the name it defines or removes stay as written.
        append(word);
        protectedWords = 1;
      } else if (protectedWords > 0) {
        append(word);
        --protectedWords;
      } else {
        const std::string_view cut = word.substr(0, kMaxWordChars);
        const std::string* body = MayBeMacro(cut) ? FindMacro(cut) : nullptr;
        if (body != nullptr) {
          mark(i, true);
          append(*body);
          mark(j);
        } else {
          append(cut);
          if (cut.size() < word.size()) mark(j);
        }
      }
      i = j;
    } else {
      // Every other character is copied: a run of them at once.
      size_t j = i + 1;
      while (j < raw.size()) {
        const char d = raw[j];
        if (IsIdentChar(d) || IsBlankChar(d) || d == '"' || d == '\'' || d == '/') break;
        ++j;
      }
      append(std::string_view(raw).substr(i, j - i));
      i = j;
    }
  }
  reportPosition_ = std::min(raw.size(), out.size());
  if (out.size() >= kLongExpandedLine) {
    ReportError("line too long");
    out.resize(kLongExpandedLine);
  }
  reportLine_ = nullptr;
  line_.swap(out);
  lineStretches_.swap(stretches);
  cur_ = 0;
}

// ---- locations ----------------------------------------------------------------

SourceLocation SourceReader::RawLocation(size_t raw) const {
  if (rawStretches_.empty()) return {lineFile_, linePhysical_, static_cast<int32_t>(raw + 1)};
  auto it = rawStretches_.begin();
  if (rawStretches_.size() > 1) {
    it = std::upper_bound(rawStretches_.begin(), rawStretches_.end(), raw,
                          [](size_t r, const RawStretch& s) { return r < s.raw; });
    if (it != rawStretches_.begin()) --it;
  }
  const size_t offset = raw >= it->raw ? raw - it->raw : 0;
  return {lineFile_, it->line, static_cast<int32_t>(it->column + static_cast<int32_t>(offset))};
}

SourceLocation SourceReader::LocationAt(size_t position) const {
  if (lineStretches_.empty()) {
    return {lineFile_, linePhysical_, static_cast<int32_t>(position + 1)};
  }
  // Most lines are one stretch, or the position is in their first.
  auto it = lineStretches_.begin();
  if (lineStretches_.size() > 1 && position >= lineStretches_[1].at) {
    it = std::upper_bound(lineStretches_.begin(), lineStretches_.end(), position,
                          [](size_t p, const LineStretch& s) { return p < s.at; });
    --it;
  }
  const size_t raw = it->macro ? it->raw : it->raw + (position - it->at);
  return RawLocation(raw);
}

std::optional<SourceLocation> SourceReader::MacroLocation(std::string_view name) const {
  const auto it = macroIndex_.find(name);
  if (it == macroIndex_.end() || *it->second < 0) return std::nullopt;
  return slots_[static_cast<size_t>(*it->second)].defined;
}

// ---- cursor operations --------------------------------------------------------

void SourceReader::SkipBlanks() {
  for (;;) {
    while (cur_ < line_.size() && IsBlankChar(line_[cur_])) ++cur_;
    if (cur_ < line_.size() || endOfInput_) return;
    if (!NextLine()) return;
  }
}

void SourceReader::SkipSpacesInLine() {
  while (cur_ < line_.size() && line_[cur_] == ' ') ++cur_;
}

char SourceReader::TakeChar() { return cur_ < line_.size() ? line_[cur_++] : '\0'; }

char SourceReader::TakeCharAcrossLines() {
  while (cur_ >= line_.size()) {
    if (endOfInput_ || !NextLine()) return '\0';
  }
  return line_[cur_++];
}

bool SourceReader::MatchText(std::string_view text) {
  SkipBlanks();
  if (Rest().substr(0, text.size()) != text) return false;
  cur_ += text.size();
  return true;
}

bool SourceReader::MatchWord(std::string_view word) {
  SkipBlanks();
  if (Rest().substr(0, word.size()) != word) return false;
  const size_t after = cur_ + word.size();
  if (after < line_.size() && IsIdentChar(line_[after])) return false;
  cur_ = after;
  return true;
}

bool SourceReader::AtStatementEnd() {
  SkipBlanks();
  return Cur() == ';' || (endOfInput_ && LineExhausted());
}

void SourceReader::ExpectSemicolon() {
  // The ";" ends the statement, and with it any recovery.
  if (MatchText(";")) {
    recovering_ = false;
    lineMistakePending_ = false;
    return;
  }
  ReportError("missing semicolon");
}

void SourceReader::ExpectText(std::string_view text) {
  if (MatchText(text)) return;
  const bool shown = WillShowReport();
  ReportError("missing bracket");
  if (shown) DumpNote(text);
}

void SourceReader::DiscardLine() {
  line_.clear();
  cur_ = 0;
}

bool SourceReader::SkipLine() { return NextLine(); }

void SourceReader::SkipToken() {
  // In recovery the statement is skipped whole, from where the mistake was.
  if (recovering_) return;
  const char c = TakeCharAcrossLines();
  if (c == '\0' && LineExhausted()) return;
  if (IsIdentChar(c)) {
    while (cur_ < line_.size() && IsIdentChar(line_[cur_])) ++cur_;
  } else {
    while (cur_ < line_.size() && !IsIdentChar(line_[cur_])) ++cur_;
  }
  SkipBlanks();
}

// ---- reports --------------------------------------------------------------------

// Called three times for every line read: kept inline in the line reader.
[[gnu::always_inline]] inline void SourceReader::DumpText(std::string_view text) {
  if (dump_ == nullptr) {
    Console() << text;
    return;
  }
  dump_->write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!*dump_) {
    // The dump file is given up; this report and all later dump text go to
    // the console.
    dump_ = nullptr;
    Console() << text;
    ReportError("output file error");
  }
}

void SourceReader::DumpNote(std::string_view text) {
  DumpText(";");
  DumpText(text);
  DumpText("\n");
}

void SourceReader::ReportError(std::string_view message, std::string_view detail) {
  if (reportLine_ != nullptr) {
    // While a line is preprocessed: the line as read; the mistake is the
    // line's own, and the statement it belongs to is not in recovery for it.
    const bool recovering = recovering_;
    Report(reportPosition_, RawLocation(rawBase_ + reportPosition_), message, detail);
    recovering_ = recovering;
    lineReported_ = true;
    return;
  }
  Report(cur_, LocationAt(cur_), message, detail);
}

void SourceReader::ReportErrorAt(size_t position, std::string_view message,
                                 std::string_view detail) {
  position = std::min(position, line_.size());
  Report(position, LocationAt(position), message, detail);
}

void SourceReader::ReportErrorAt(const SourceLocation& where, std::string_view message,
                                 std::string_view detail) {
  Report(reportLine_ != nullptr ? reportPosition_ : cur_, where, message, detail);
}

void SourceReader::ReportErrorAtMacro(std::string_view name, std::string_view message,
                                      std::string_view detail) {
  if (const std::optional<SourceLocation> at = MacroLocation(name)) {
    ReportErrorAt(*at, message, detail);
  } else {
    ReportError(message, detail);
  }
}

void SourceReader::Report(size_t position, const SourceLocation& where, std::string_view message,
                          std::string_view detail) {
  if (recovering_) return;  // the statement already had its report
  recovering_ = true;
  if (lineMistakePending_) {
    // The statement's line had its report: this one follows from it.
    lineMistakePending_ = false;
    return;
  }
  ++errors_;
  if (errors_ > kMaxReportedErrors) {
    if (errors_ == kMaxReportedErrors + 1) {
      DumpNote(kTooManyErrorsNote);
      Console() << '\n' << kTooManyErrorsNote;
      ErrorConsole() << kTooManyErrorsNote << '\n';
    }
    return;
  }
  const std::string& line = reportLine_ != nullptr ? *reportLine_ : line_;
  position = std::min(position, line.size());
  const std::string_view located = detail.empty() ? message : detail;
  if (reportSerial_ != lineSerial_) {
    reportSerial_ = lineSerial_;
    reportsOnLine_ = 0;
  }
  // Every report shows the whole line, and a line expanded by macros holds
  // up to 31,999 characters; a line full of errors would write thousands of
  // such copies. Past the first reports of a line, the rest are located on
  // standard error only.
  if (++reportsOnLine_ > kFullReportsPerLine) {
    if (reportsOnLine_ == kFullReportsPerLine + 1) {
      DumpNote(kMoreReportsNote);
      Console() << '\n' << kMoreReportsNote;
    }
    WriteLocated(where, "error", located);
    return;
  }
  std::string caret = ";";
  caret.reserve(position + message.size() + 4);
  for (size_t i = 0; i < position; ++i) caret.push_back(line[i] == '\t' ? '\t' : ' ');
  caret += "^- ";
  caret += message;
  caret += '\n';
  DumpNote(line);
  DumpText(caret);
  Console() << '\n' << line << '\n' << message;
  WriteLocated(where, "error", located);
}

void SourceReader::ReportWarning(const SourceLocation& where, std::string_view message) {
  if (++warnings_ > kMaxReportedWarnings) return;
  WriteLocated(where, "warning", message);
}

void SourceReader::ReportFatalAt(const SourceLocation& where, std::string_view message) {
  WriteLocated(where, "error", message);
}

void SourceReader::WriteLocated(const SourceLocation& where, const char* kind,
                                std::string_view text) const {
  ErrorConsole() << FileName(where.file) << ':' << where.line << ':' << where.column << ": " << kind
                 << ": " << text << '\n';
}

void SourceReader::WriteErrorTotal() {
  if (errors_ == 0) return;
  const std::string total = errors_ == 1 ? "1 error" : std::to_string(errors_) + " errors";
  DumpNote(total);
  Console() << '\n' << total;
  // Standard error lists every error up to the cap; past it, the total.
  if (errors_ > kMaxReportedErrors) ErrorConsole() << total << '\n';
}

void SourceReader::SkipToStatementEnd(int openBlocks) {
  int depth = openBlocks;
  int parens = 0;
  // A line that starts with "#" is a directive: whatever was open, the
  // statement cannot go on into it.
  auto atDirective = [&] {
    const size_t first = line_.find_first_not_of(" \t");
    return first != std::string::npos && line_[first] == '#' && cur_ <= first;
  };
  if (atDirective()) return;
  for (;;) {
    if (cur_ >= line_.size()) {
      if (endOfInput_ || !NextLine()) return;
      if (atDirective()) return;
      continue;
    }
    const size_t next = line_.find_first_of("\"'(){};", cur_);
    if (next == std::string::npos) {
      cur_ = line_.size();
      continue;
    }
    cur_ = next + 1;
    switch (line_[next]) {
      case '"':
      case '\'': {
        // Preprocessing closed every string and constant on its line.
        const char quote = line_[next];
        while (cur_ < line_.size() && line_[cur_] != quote) {
          if (quote == '"' && line_[cur_] == '\\') ++cur_;
          ++cur_;
        }
        cur_ = std::min(cur_ + 1, line_.size());
        break;
      }
      case '(':
        ++parens;
        break;
      case ')':
        if (parens > 0) --parens;
        break;
      case '{':
        ++depth;
        break;
      case '}':
        if (depth == 0) {
          cur_ = next;  // the enclosing block's end
          return;
        }
        if (--depth == 0) return;
        break;
      case ';':
        if (depth == 0 && parens == 0) return;
        break;
      default:
        break;
    }
  }
}

void SourceReader::ReportUnsupported() {
  Console() << "\n--- Unsupported ---";
  ReportError("--- Unsupported ---");
}

// ---- macros -------------------------------------------------------------------------

const std::string* SourceReader::FindMacro(std::string_view name) const {
  const auto it = macroIndex_.find(name);
  if (it == macroIndex_.end() || *it->second < 0) return nullptr;
  return &slots_[static_cast<size_t>(*it->second)].body;
}

std::string SourceReader::ReadMacroName() {
  SkipBlanks();
  macroNameAt_ = cur_;
  if (!IsLetterChar(Cur())) {
    ReportError("Macro must start with an alpha");
    DiscardLine();
    return {};
  }
  std::string name;
  while (IsIdentChar(Cur())) {
    if (name.size() == kMaxMacroName) {
      ReportError("Macro name is too long; truncated");
      while (IsIdentChar(Cur())) ++cur_;
      break;
    }
    name.push_back(line_[cur_++]);
  }
  return name;
}

void SourceReader::FreeMacro(int slot) {
  Macro& m = slots_[static_cast<size_t>(slot)];
  *macroIndex_.at(m.name) = -1;
  CountShape(m.name, -1);
  m.inUse = false;
  m.name.clear();
  m.body.clear();
  freeSlots_.push(slot);
}

void SourceReader::DefineDirective() {
  lastDefined_.clear();
  const std::string name = ReadMacroName();
  if (name.empty()) return;
  lastDefined_ = name;
  lastDefinedAt_ = LocationAt(macroNameAt_);
  int* entry = nullptr;
  if (const auto it = macroIndex_.find(name); it != macroIndex_.end()) entry = it->second;
  lastDefinedIsNew_ = entry == nullptr;
  int slot;
  if (entry != nullptr && *entry >= 0) {
    slot = *entry;  // redefinition: the body is replaced silently
  } else if (freeSlots_.empty()) {
    ReportError("No room for a macro");
    DiscardLine();
    return;
  } else {
    slot = freeSlots_.top();
    freeSlots_.pop();
    if (entry == nullptr) {
      const auto named = macroNames_.emplace(name, -1).first;
      entry = &named->second;
      macroIndex_.emplace(std::string_view(named->first), entry);
    }
    *entry = slot;
  }
  while (cur_ < line_.size() && IsBlankChar(line_[cur_])) ++cur_;
  std::string_view rest = Rest();
  if (rest.size() > kMaxMacroBody) {
    cur_ += kMaxMacroBody;
    ReportError("Macro body is too long; truncated");
    rest = rest.substr(0, kMaxMacroBody);
  }
  Macro& m = slots_[static_cast<size_t>(slot)];
  m.body.assign(rest);
  if (!m.inUse) {
    m.inUse = true;
    m.name = name;
    CountShape(name, +1);
  }
  m.defined = lastDefinedAt_;
  cur_ = line_.size();
}

void SourceReader::UndefDirective() {
  const std::string name = ReadMacroName();
  if (name.empty()) return;
  if (Rest().substr(0, 3) == "...") {
    cur_ += 3;
    // Every macro whose name begins with `name`: one ordered range.
    for (auto it = macroNames_.lower_bound(name);
         it != macroNames_.end() && it->first.compare(0, name.size(), name) == 0; ++it) {
      if (it->second >= 0) FreeMacro(it->second);
    }
    return;
  }
  if (const auto it = macroIndex_.find(name); it != macroIndex_.end() && *it->second >= 0) {
    FreeMacro(*it->second);
  }
}

bool SourceReader::OpenInclude(const std::string& name, const std::string& includerFolder,
                               std::string& refusal) {
  namespace fs = std::filesystem;
  std::vector<std::string> candidates;
  if (!includerFolder.empty() && fs::path(name).is_relative()) {
    candidates.push_back((fs::path(includerFolder) / name).string());
  }
  candidates.push_back(name);
  for (const std::string& candidate : candidates) {
    std::string text;
    if (const std::optional<ReadFailure> failure =
            ReadRegularFile(candidate, kMaxSourceFileBytes, text)) {
      if (failure->error == ENOENT || failure->error == ENOTDIR) continue;
      refusal = Format(" \"%s\": %s", candidate.c_str(), failure->reason.c_str());
      return false;
    }
    // An include read from an include replaces it; a file met again in such
    // a chain would replace itself for ever, so it cannot be opened.
    std::error_code error;
    const std::string identity = fs::weakly_canonical(candidate, error).string();
    if (!includeChain_.insert(error ? candidate : identity).second) return false;
    include_ = InputFile{};
    include_.text = std::move(text);
    include_.name = candidate;
    include_.index = AddFileName(candidate);
    include_.folder = FolderOf(candidate);
    include_.open = true;
    return true;
  }
  return false;
}

void SourceReader::IncludeDirective() {
  SkipBlanks();
  std::string name = line_.substr(std::min(cur_, line_.size()));
  // The name may stand in quotes or angle brackets, or bare as the source
  // writer puts it; blanks around it (left by a comment) are not part of it.
  while (!name.empty() && IsBlankChar(name.back())) name.pop_back();
  if (name.size() >= 2 && ((name.front() == '"' && name.back() == '"') ||
                           (name.front() == '<' && name.back() == '>'))) {
    name = name.substr(1, name.size() - 2);
  }
  // Names are looked up first beside the file this line came from.
  const std::string folder = lineFromInclude_ ? include_.folder : main_.folder;
  // One include file at a time: a new one replaces the one open.
  if (!lineFromInclude_) includeChain_.clear();
  include_.open = false;
  std::string refusal;
  if (name.empty() || !OpenInclude(name, folder, refusal)) {
    ReportError("open failure on include file" + refusal);
  }
  DiscardLine();
}

}  // namespace mw
