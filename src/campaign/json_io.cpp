// The JSON IO objects over RapidJSON's SAX writer and iterative reader.
#include "campaign/json_io.h"

// RapidJSON scans strings (and the reader white space) sixteen bytes at a
// time where the machine has SSE2.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <fcntl.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/internal/itoa.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/console.h"
#include "base/files.h"

namespace mw {
namespace {

// The characters Windows-1252 gives the bytes 0x80 to 0x9F; 0 where it
// leaves the byte undefined (the byte then stands for the character of its
// own number).
constexpr uint16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of `text`'s pairs of hexadecimal digits into `p`; false at the
// first pair that is not two digits.
bool DecodeHexPairs(std::string_view text, uint8_t* p) {
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    p[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

const char* TokenName(JsonToken::Type type) {
  switch (type) {
    case JsonToken::kNull:
      return "null";
    case JsonToken::kBool:
      return "true or false";
    case JsonToken::kInt:
    case JsonToken::kBigInt:
    case JsonToken::kDouble:
      return "a number";
    case JsonToken::kString:
      return "a string";
    case JsonToken::kKey:
      return "a key";
    case JsonToken::kStartObject:
      return "an object";
    case JsonToken::kEndObject:
      return "the object's end";
    case JsonToken::kStartArray:
      return "an array";
    case JsonToken::kEndArray:
      return "the array's end";
    default:
      return "the end of the file";
  }
}

}  // namespace

void AppendTextAsUtf8(std::string_view bytes, std::string& out) {
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 0x80 && b < 0xA0 && kHigh1252[b - 0x80] != 0) {
      AppendUtf8(kHigh1252[b - 0x80], out);
    } else {
      AppendUtf8(b, out);
    }
  }
}

bool TextFromUtf8(std::string_view utf8, std::string& bytes, uint32_t& bad) {
  bytes.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    // The reader has checked the encoding: the sequence is well formed.
    const auto b = static_cast<uint8_t>(utf8[i]);
    uint32_t c;
    size_t n;
    if (b < 0x80) {
      c = b, n = 1;
    } else if (b < 0xE0) {
      c = b & 0x1Fu, n = 2;
    } else if (b < 0xF0) {
      c = b & 0x0Fu, n = 3;
    } else {
      c = b & 0x07u, n = 4;
    }
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
    }
    i += n;
    if (c < 0x100) {
      bytes.push_back(static_cast<char>(c));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k) {
      if (kHigh1252[k] == c) found = k;
    }
    if (found < 0) {
      bad = c;
      return false;
    }
    bytes.push_back(static_cast<char>(0x80 + found));
  }
  return true;
}

// ---- Writing ------------------------------------------------------------------

namespace {

// The two lower-case hexadecimal digits of each byte.
struct HexPairs {
  constexpr HexPairs() {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      pairs[2 * b] = kDigits[b >> 4];
      pairs[2 * b + 1] = kDigits[b & 15];
    }
  }
  char pairs[512] = {};
};
constexpr HexPairs kHexPairs;

// Bytes as a quoted string of lower-case hexadecimal digits.
void WriteHexString(rapidjson::StringBuffer& out, const uint8_t* bytes, size_t n) {
  char* p = out.Push(2 + 2 * n);
  *p++ = '"';
  for (size_t i = 0; i < n; ++i, p += 2) std::memcpy(p, kHexPairs.pairs + 2 * bytes[i], 2);
  *p = '"';
}

// The escapes of JSON strings: the quote, the backslash and the control
// characters (by name where JSON has one, else \u00XX).
constexpr char EscapeOf(unsigned char c) {
  if (c >= 0x20) return c == '"' ? '"' : c == '\\' ? '\\' : 0;
  switch (c) {
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    default:
      return 'u';
  }
}

// The escape of each byte, looked up once per character of a text.
struct EscapeTable {
  constexpr EscapeTable() {
    for (int c = 0; c < 256; ++c) escapes[c] = EscapeOf(static_cast<unsigned char>(c));
  }
  char escapes[256] = {};
};
constexpr EscapeTable kEscapes;

// The compact writer of the one-line entries. The entries are most of the
// document (every object, event and cell), and their keys are the Transfer
// walk's own plain lower-case names: they are copied as they are, where a
// general writer would check every character of them for escapes. Values are
// spelled as RapidJSON's compact writer spells them (the same digits, the
// same escapes), so the document reads the same either way.
class LineWriter {
 public:
  void Reset(rapidjson::StringBuffer& out) {
    out_ = &out;
    first_.clear();
    afterKey_ = false;
  }
  // The key's text needs no escapes (the walk's names are plain words).
  // A key opens a member of the object open: a comma before all but the first.
  void Key(const char* key, rapidjson::SizeType n) {
    const bool comma = first_.back() == 0;
    first_.back() = 0;
    char* p = out_->Push(n + 3 + (comma ? 1 : 0));
    if (comma) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, key, n);
    p[n] = '"';
    p[n + 1] = ':';
    afterKey_ = true;
  }
  void Uint(unsigned v) {
    Prefix();
    char* p = out_->Push(10);
    out_->Pop(10 - static_cast<size_t>(rapidjson::internal::u32toa(v, p) - p));
  }
  void Int(int v) {
    Prefix();
    char* p = out_->Push(11);
    out_->Pop(11 - static_cast<size_t>(rapidjson::internal::i32toa(v, p) - p));
  }
  void String(const char* s, rapidjson::SizeType n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Prefix();
    char* const start = out_->Push(2 + 6 * size_t{n});
    char* p = start;
    *p++ = '"';
    for (rapidjson::SizeType i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      const char e = kEscapes.escapes[c];
      if (e == 0) {
        *p++ = static_cast<char>(c);
        continue;
      }
      *p++ = '\\';
      *p++ = e;
      if (e == 'u') {
        *p++ = '0';
        *p++ = '0';
        *p++ = kDigits[c >> 4];
        *p++ = kDigits[c & 15];
      }
    }
    *p++ = '"';
    out_->Pop(2 + 6 * size_t{n} - static_cast<size_t>(p - start));
  }
  // Bytes as a string of lower-case hexadecimal digits, written in place.
  void Hex(const uint8_t* bytes, size_t n) {
    Prefix();
    WriteHexString(*out_, bytes, n);
  }
  void StartObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('['); }
  void EndArray() { Close(']'); }

 private:
  // The comma before every value of a container but its first; none after a key.
  void Prefix() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!first_.empty()) {
      if (!first_.back()) *out_->Push(1) = ',';
      first_.back() = false;
    }
  }
  void Open(char c) {
    Prefix();
    *out_->Push(1) = c;
    first_.push_back(true);
  }
  void Close(char c) {
    *out_->Push(1) = c;
    first_.pop_back();
  }

  rapidjson::StringBuffer* out_ = nullptr;
  std::vector<uint8_t> first_;  // per open container: no value written yet
  bool afterKey_ = false;
};

}  // namespace

// The document is indented down to the entries of the maps' lists (players,
// events, objects, cells, ...); each such entry is one line, written
// compactly: a change to an object or an event is one changed line in a
// diff, and the file stays small.
struct JsonWriteIO::Impl {
  Impl() : pretty(buffer) { pretty.SetIndent(' ', 1); }

  // Calls `f` with the writer the next token goes to.
  template <class F>
  void Emit(F&& f) {
    if (lineDepth > 0) {
      f(line);
    } else {
      f(pretty);
    }
  }
  // The pretty writer puts the entry's comma, line break and indentation
  // (as for a value it is given whole), then the compact writer writes the
  // entry into the same text.
  void StartLine() {
    pretty.RawValue("", 0, rapidjson::kObjectType);
    line.Reset(buffer);
    lineDepth = objects.size();
  }
  void EndLine() { lineDepth = 0; }

  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> pretty;
  LineWriter line;
  size_t lineDepth = 0;  // the depth of the entry written as one line, 0 for none
  // Whether each open container is an object (its values take keys).
  std::vector<uint8_t> objects;
};

// Entries of arrays this deep are lines: the campaign, its maps array, a
// map and the map's list are the four levels above them.
constexpr size_t kLineDepth = 4;

JsonWriteIO::JsonWriteIO(Layout mapLayout) : layout(mapLayout), impl_(std::make_unique<Impl>()) {}

JsonWriteIO::~JsonWriteIO() = default;

std::string_view JsonWriteIO::Text() const {
  return {impl_->buffer.GetString(), impl_->buffer.GetSize()};
}

void JsonWriteIO::Name(const char* n) {
  const char* key = pending_ != nullptr ? pending_ : n;
  pending_ = nullptr;
  if (!impl_->objects.empty() && impl_->objects.back()) {
    if (key == nullptr) Refuse("a field without a name");
    const auto size = static_cast<rapidjson::SizeType>(std::strlen(key));
    impl_->Emit([&](auto& w) { w.Key(key, size); });
  }
}

void JsonWriteIO::Uint(uint32_t v) {
  impl_->Emit([&](auto& w) { w.Uint(v); });
}
void JsonWriteIO::Int(int32_t v) {
  impl_->Emit([&](auto& w) { w.Int(v); });
}

void JsonWriteIO::Hex(const uint8_t* p, size_t n) {
  if (impl_->lineDepth > 0) {
    impl_->line.Hex(p, n);
    return;
  }
  // Hexadecimal digits need no escapes: the pretty writer puts the value's
  // comma, line break and indentation, and the digits go in after them.
  impl_->pretty.RawValue("", 0, rapidjson::kStringType);
  WriteHexString(impl_->buffer, p, n);
}

void JsonWriteIO::TextValue(std::string_view s) {
  // Plain ASCII, as most names are, is its own UTF-8.
  bool ascii = true;
  for (char c : s) ascii &= static_cast<uint8_t>(c) < 0x80;
  if (ascii) {
    impl_->Emit([&](auto& w) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); });
    return;
  }
  scratch_.clear();
  AppendTextAsUtf8(s, scratch_);
  impl_->Emit([&](auto& w) {
    w.String(scratch_.data(), static_cast<rapidjson::SizeType>(scratch_.size()));
  });
}

void JsonWriteIO::Word(const char* n, std::string_view s) {
  Name(n);
  TextValue(s);
}

void JsonWriteIO::BeginObject(const char* n) {
  Name(n);
  Impl& d = *impl_;
  if (d.lineDepth == 0 && d.objects.size() >= kLineDepth && !d.objects.back()) d.StartLine();
  d.Emit([](auto& w) { w.StartObject(); });
  d.objects.push_back(true);
}

void JsonWriteIO::EndObject() {
  Impl& d = *impl_;
  d.Emit([](auto& w) { w.EndObject(); });
  d.objects.pop_back();
  if (d.lineDepth > 0 && d.objects.size() == d.lineDepth) d.EndLine();
}

void JsonWriteIO::BeginArray(const char* n) {
  Name(n);
  impl_->Emit([](auto& w) { w.StartArray(); });
  impl_->objects.push_back(false);
}

void JsonWriteIO::EndArray() {
  impl_->Emit([](auto& w) { w.EndArray(); });
  impl_->objects.pop_back();
}

void JsonWriteIO::Refuse(const std::string& what) const {
  StopRun(1, "\n*** Error *** JSON not written: " + what);
}

// ---- Reading ------------------------------------------------------------------

namespace {

// A batch of tokens handed from the parser's thread to the reader: the
// tokens, and the texts of their strings and keys end to end.
struct TokenBatch {
  struct Entry {
    JsonToken::Type type;
    int64_t integer;
    size_t at;
    size_t size;
  };
  std::vector<Entry> tokens;
  std::string texts;
  void Clear() {
    tokens.clear();
    texts.clear();
  }
};

constexpr size_t kBatchTokens = 8192;

constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

}  // namespace

// RapidJSON's reader pushes tokens into a handler; the Transfer walk pulls
// them. The parser therefore runs on a thread of its own and hands its tokens
// over in batches, two at most in flight, so that the file streams through
// in a bounded amount of memory. The walk's refusal ends the parser early.
struct JsonReadIO::Impl {
  // Takes each token RapidJSON's parser hands over.
  struct Handler {
    Impl* d;
    bool Null() { return Add(JsonToken::kNull); }
    bool Bool(bool) { return Add(JsonToken::kBool); }
    bool Int(int v) { return Add(JsonToken::kInt, v); }
    bool Uint(unsigned v) { return Add(JsonToken::kInt, v); }
    bool Int64(int64_t v) { return Add(JsonToken::kInt, v); }
    bool Uint64(uint64_t v) {
      if (v > static_cast<uint64_t>(INT64_MAX)) return Add(JsonToken::kBigInt);
      return Add(JsonToken::kInt, static_cast<int64_t>(v));
    }
    bool Double(double) { return Add(JsonToken::kDouble); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return Add(JsonToken::kDouble); }
    bool String(const char* s, rapidjson::SizeType n, bool) {
      return Add(JsonToken::kString, 0, s, n);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return Add(JsonToken::kKey, 0, s, n); }
    bool StartObject() { return Add(JsonToken::kStartObject); }
    bool EndObject(rapidjson::SizeType) { return Add(JsonToken::kEndObject); }
    bool StartArray() { return Add(JsonToken::kStartArray); }
    bool EndArray(rapidjson::SizeType) { return Add(JsonToken::kEndArray); }

    bool Add(JsonToken::Type type, int64_t v = 0, const char* s = nullptr, size_t n = 0) {
      TokenBatch& b = d->fill;
      b.tokens.push_back({type, v, b.texts.size(), n});
      if (n > 0) b.texts.append(s, n);
      if (b.tokens.size() < kBatchTokens) return true;
      return d->HandOver();
    }
  };

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      abort = true;
    }
    changed.notify_all();
    if (parser.joinable()) parser.join();
    if (file != nullptr) std::fclose(file);
  }

  // Parser's side: waits for the slot to be free, then hands `fill` over.
  bool HandOver() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return !readyFull || abort; });
    if (abort) return false;
    std::swap(fill, ready);
    readyFull = true;
    fill.Clear();
    lock.unlock();
    changed.notify_all();
    return true;
  }

  void Parse() {
    rapidjson::FileReadStream stream(file, buffer, sizeof buffer);
    Handler handler{this};
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
    if (result.Code() == rapidjson::kParseErrorTermination) return;  // the walk ended it
    // The end, or the fault, as the last token.
    fill.tokens.push_back({JsonToken::kNone, 0, 0, 0});
    if (result.IsError()) {
      errorText = Format("not well-formed JSON at offset %zu: %s", result.Offset(),
                         rapidjson::GetParseError_En(result.Code()));
    }
    HandOver();
  }

  // Reader's side: the next batch, once the parser has handed it over.
  void NextBatch() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return readyFull; });
    std::swap(current, ready);
    readyFull = false;
    position = 0;
    lock.unlock();
    changed.notify_all();
  }

  std::FILE* file = nullptr;
  char buffer[65536];
  std::thread parser;
  std::mutex mutex;
  std::condition_variable changed;
  bool readyFull = false;
  bool abort = false;
  TokenBatch fill, ready, current;
  size_t position = 0;
  std::string errorText;  // set by the parser before its last batch
  JsonToken token;
  bool ended = false;
};

JsonReadIO::JsonReadIO(const std::string& fileName)
    : impl_(std::make_unique<Impl>()), fileName_(fileName) {
  // Opened as campaign files are, with their message when it fails.
  const auto refuse = [&](int error) {
    StopRun(-1, Format("\nError:_open failed.\n  Filename:\"%s\"\n  Mode=%i\n  %s",
                       fileName.c_str(), ReadOnlyOpenFlags(), std::strerror(error)));
  };
  const int fd = ::open(fileName.c_str(), ReadOnlyOpenFlags());
  if (fd < 0) refuse(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    refuse(error);
  }
  impl_->file = ::fdopen(fd, "rb");
  if (impl_->file == nullptr) {
    const int error = errno;
    ::close(fd);
    refuse(error);
  }
  impl_->parser = std::thread([d = impl_.get()] { d->Parse(); });
}

JsonReadIO::~JsonReadIO() = default;

const JsonToken& JsonReadIO::Peek() {
  Impl& d = *impl_;
  if (d.ended) return d.token;
  if (d.position >= d.current.tokens.size()) d.NextBatch();
  const TokenBatch::Entry& e = d.current.tokens[d.position];
  d.token.type = e.type;
  d.token.integer = e.integer;
  d.token.text = std::string_view(d.current.texts.data() + e.at, e.size);
  if (e.type == JsonToken::kNone) {
    d.ended = true;
    if (!d.errorText.empty()) Refuse(d.errorText);
  }
  return d.token;
}

JsonToken& JsonReadIO::Take() {
  Peek();
  if (!impl_->ended) ++impl_->position;
  return impl_->token;
}

void JsonReadIO::Unexpected(const char* wanted) {
  const JsonToken& t = Peek();
  if (t.type == JsonToken::kKey)
    Refuse(Format("expected %s, found the key \"%s\"", wanted, std::string(t.text).c_str()));
  Refuse(Format("expected %s, found %s", wanted, TokenName(t.type)));
}

void JsonReadIO::Name(const char* n) {
  const char* key = pending_ != nullptr ? pending_ : n;
  pending_ = nullptr;
  if (frames_.empty()) return;
  Frame& frame = frames_.back();
  if (frame.array) return;
  const JsonToken& t = Peek();
  if (t.type != JsonToken::kKey || t.text != key) {
    frame.key = nullptr;
    if (t.type == JsonToken::kEndObject) Refuse(Format("the key \"%s\" is missing", key));
    Unexpected(Format("the key \"%s\"", key).c_str());
  }
  Take();
  frame.key = key;
}

int64_t JsonReadIO::Integer(const char* n, int64_t min, int64_t max) {
  Name(n);
  const JsonToken& t = Peek();
  if (t.type == JsonToken::kDouble || t.type == JsonToken::kBigInt ||
      (t.type == JsonToken::kInt && (t.integer < min || t.integer > max))) {
    Refuse(Format("must be a whole number from %lld to %lld", static_cast<long long>(min),
                  static_cast<long long>(max)));
  }
  if (t.type != JsonToken::kInt) Unexpected("a number");
  return Take().integer;
}

std::string JsonReadIO::Text(const char* n) {
  Name(n);
  if (Peek().type != JsonToken::kString) Unexpected("a string");
  std::string bytes;
  uint32_t bad = 0;
  if (!TextFromUtf8(Take().text, bytes, bad)) {
    Refuse(Format("the character U+%04X has no byte in the map's texts (Windows-1252)", bad));
  }
  if (bytes.size() > 0x7FFF) Refuse("a text of more than 32767 bytes");
  return bytes;
}

std::string JsonReadIO::Word(const char* n) {
  Name(n);
  if (Peek().type != JsonToken::kString) Unexpected("a string");
  return std::string(Take().text);
}

bool JsonReadIO::NextIsString() { return Peek().type == JsonToken::kString; }

void JsonReadIO::HexInto(const char* n, uint8_t* p, size_t size) {
  Name(n);
  if (Peek().type != JsonToken::kString) Unexpected("a string of hexadecimal digits");
  const std::string_view text = Take().text;
  if (text.size() != 2 * size) {
    Refuse(Format("must be %zu bytes (%zu hexadecimal digits), not %zu digits", size, 2 * size,
                  text.size()));
  }
  if (!DecodeHexPairs(text, p)) Refuse("must be hexadecimal digits");
}

void JsonReadIO::Bytes(const char* n, std::vector<uint8_t>& v) {
  Name(n);
  if (Peek().type != JsonToken::kString) Unexpected("a string of hexadecimal digits");
  const std::string_view text = Peek().text;
  if (text.size() % 2 != 0) Refuse("an odd number of hexadecimal digits");
  v.resize(text.size() / 2);
  if (!DecodeHexPairs(text, v.data())) Refuse("must be hexadecimal digits");
  Take();
}

void JsonReadIO::BeginObject(const char* n) {
  Name(n);
  if (Peek().type != JsonToken::kStartObject) Unexpected("an object");
  Take();
  frames_.push_back(Frame{});
}

void JsonReadIO::EndObject() {
  const JsonToken& t = Peek();
  if (t.type != JsonToken::kEndObject) {
    frames_.back().key = nullptr;
    if (t.type == JsonToken::kKey)
      Refuse(Format("the key \"%s\" does not belong here", std::string(t.text).c_str()));
    Unexpected("the object's end");
  }
  Take();
  frames_.pop_back();
}

void JsonReadIO::BeginArray(const char* n, size_t most, bool exact) {
  Name(n);
  if (Peek().type != JsonToken::kStartArray) Unexpected("an array");
  Take();
  Frame frame;
  frame.array = true;
  frame.most = most;
  frame.exact = exact;
  frames_.push_back(frame);
}

bool JsonReadIO::MoreItems(size_t index) {
  Frame& frame = frames_.back();
  frame.index = index;
  if (Peek().type == JsonToken::kEndArray) {
    if (frame.exact && index != frame.most) {
      Refuse(Format("must hold %zu entries, not %zu", frame.most, index));
    }
    return false;
  }
  if (index >= frame.most) Refuse(Format("must hold at most %zu entries", frame.most));
  return true;
}

void JsonReadIO::EndArray() {
  if (Peek().type != JsonToken::kEndArray) Unexpected("the array's end");
  Take();
  frames_.pop_back();
}

void JsonReadIO::Finish() {
  // The parser refuses anything but white space after the document.
  if (Peek().type != JsonToken::kNone) Unexpected("the end of the file");
}

std::string JsonReadIO::Path() const {
  std::string path;
  for (const Frame& frame : frames_) {
    if (frame.array) {
      path += Format("[%zu]", frame.index);
    } else if (frame.key != nullptr) {
      if (!path.empty()) path += '.';
      path += frame.key;
    }
  }
  return path.empty() ? "the top" : path;
}

void JsonReadIO::Refuse(const std::string& what) const {
  StopRun(1, Format("\n*** Error *** %s: %s: %s", fileName_.c_str(), Path().c_str(), what.c_str()));
}

}  // namespace mw
