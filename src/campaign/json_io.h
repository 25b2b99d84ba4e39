// The JSON direction of the records' layouts.
//
// The Transfer functions of records.h name every field they move (the name is
// the field's key in the JSON form; the byte directions ignore it). With a
// JsonWriteIO they write the model as JSON, with a JsonReadIO they fill it
// from JSON: the same walk that lays the map's bytes out, so a record kind
// gets its JSON form with no code of its own, and the JSON holds exactly what
// the bytes hold.
//
// The structure comes from a few more calls that the byte directions ignore:
// Key(name) names the group or script the next call transfers, FieldGroup
// opens a JSON object for a record's fields, Count*(name, v) opens the array
// of a counted list and Items()/Values() walk its entries (each entry an
// object, or a single value); a fixed-size array is walked by Items(name, v)
// or Values(name, v).
//
// Both sides stream (RapidJSON's SAX writer and its iterative pull reader):
// the reader takes one token at a time from the file, in the order the
// walk asks for them, so a campaign read from JSON takes no more memory than
// its model. Keys must therefore come in the order the writer gives them; a
// key out of place, a value of the wrong type or out of its field's range is
// refused with the JSON path of the fault.
//
// Texts are the map's single-byte texts decoded as Windows-1252 into UTF-8.
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the characters U+0081 ... of their number, so every byte string has
// one spelling; reading takes any character from U+0000 to U+00FF as the
// byte of its number, and the Windows-1252 characters above as their bytes.
// Bytes the model keeps without interpreting them are lower-case hexadecimal
// strings.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"

namespace mw {

// The map's single-byte text as UTF-8, and back (nullopt-like: false when a
// character has no byte; `bad` then holds it).
void AppendTextAsUtf8(std::string_view bytes, std::string& out);
bool TextFromUtf8(std::string_view utf8, std::string& bytes, uint32_t& bad);

class JsonWriteIO {
 public:
  static constexpr bool kReading = false;
  static constexpr bool kJson = true;

  explicit JsonWriteIO(Layout mapLayout = {});
  ~JsonWriteIO();
  JsonWriteIO(const JsonWriteIO&) = delete;
  JsonWriteIO& operator=(const JsonWriteIO&) = delete;

  size_t Offset() const { return 0; }
  void Mark(const char*) {}
  // The text written so far (the whole document once its object is closed).
  std::string_view Text() const;

  // The next value, group or array goes under this key.
  JsonWriteIO& Key(const char* name) {
    pending_ = name;
    return *this;
  }

  // clang-format off
  void U8(const char* n, const uint8_t& v) { Name(n); Uint(v); }
  void I8(const char* n, const int8_t& v) { Name(n); Int(v); }
  void U16(const char* n, const uint16_t& v) { Name(n); Uint(v); }
  void I16(const char* n, const int16_t& v) { Name(n); Int(v); }
  void U32(const char* n, const uint32_t& v) { Name(n); Uint(v); }
  void I32(const char* n, const int32_t& v) { Name(n); Int(v); }
  bool Flag(const char* n, const uint8_t& v) { U8(n, v); return v != 0; }
  template <size_t N>
  void Raw(const char* n, const std::array<uint8_t, N>& a) { Name(n); Hex(a.data(), N); }
  void Raw(const char* n, const std::vector<uint8_t>& v, size_t) { Name(n); Hex(v.data(), v.size()); }
  void Bytes(const char* n, const std::vector<uint8_t>& v) { Name(n); Hex(v.data(), v.size()); }
  void Bytes(const char* n, std::span<const uint8_t> v) { Name(n); Hex(v.data(), v.size()); }
  void Str(const char* n, std::string_view s) { Name(n); TextValue(s); }
  void Word(const char* n, std::string_view s);  // a plain ASCII string (command names, enums)
  // clang-format on

  // A counted list: the array under `n`; its entries follow through
  // Items(v) or Values(v).
  template <class Vec>
  void Count8(const char* n, const Vec&, size_t = 1) {
    BeginArray(n);
  }
  template <class Vec>
  void Count16(const char* n, const Vec&, size_t = 1) {
    BeginArray(n);
  }
  template <class Vec>
  void CountI16(const char* n, const Vec&, size_t = 1) {
    BeginArray(n);
  }
  template <class Vec>
  void CountI32(const char* n, const Vec&, size_t = 1) {
    BeginArray(n);
  }

  void BeginObject(const char* n = nullptr);
  void EndObject();
  void BeginArray(const char* n = nullptr);
  void EndArray();

  [[noreturn]] void Refuse(const std::string& what) const;

  const char* section = "map";
  Layout layout;
  int scriptNesting = 0;
  std::vector<PartStart>* parts = nullptr;

 private:
  void Name(const char* n);
  void Uint(uint32_t v);
  void Int(int32_t v);
  void Hex(const uint8_t* p, size_t n);
  void TextValue(std::string_view s);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  const char* pending_ = nullptr;
  std::string scratch_;
};

// The JSON token the reader has taken.
struct JsonToken {
  enum Type : uint8_t {
    kNone,
    kNull,
    kBool,
    kInt,
    kDouble,
    kBigInt,
    kString,
    kKey,
    kStartObject,
    kEndObject,
    kStartArray,
    kEndArray,
  };
  Type type = kNone;
  int64_t integer = 0;
  std::string_view text;  // a string's or key's text, valid until the next token
};

class JsonReadIO {
 public:
  static constexpr bool kReading = true;
  static constexpr bool kJson = true;

  // Reads the file `fileName` (named in the messages as it is given).
  explicit JsonReadIO(const std::string& fileName);
  ~JsonReadIO();
  JsonReadIO(const JsonReadIO&) = delete;
  JsonReadIO& operator=(const JsonReadIO&) = delete;

  size_t Offset() const { return 0; }
  void Mark(const char*) {}

  JsonReadIO& Key(const char* name) {
    pending_ = name;
    return *this;
  }

  // clang-format off
  void U8(const char* n, uint8_t& v) { v = static_cast<uint8_t>(Integer(n, 0, 0xFF)); }
  void I8(const char* n, int8_t& v) { v = static_cast<int8_t>(Integer(n, -0x80, 0x7F)); }
  void U16(const char* n, uint16_t& v) { v = static_cast<uint16_t>(Integer(n, 0, 0xFFFF)); }
  void I16(const char* n, int16_t& v) { v = static_cast<int16_t>(Integer(n, -0x8000, 0x7FFF)); }
  void U32(const char* n, uint32_t& v) { v = static_cast<uint32_t>(Integer(n, 0, 0xFFFFFFFFLL)); }
  void I32(const char* n, int32_t& v) {
    v = static_cast<int32_t>(Integer(n, -0x80000000LL, 0x7FFFFFFFLL));
  }
  bool Flag(const char* n, uint8_t& v) { U8(n, v); return v != 0; }
  template <size_t N>
  void Raw(const char* n, std::array<uint8_t, N>& a) { HexInto(n, a.data(), N); }
  void Raw(const char* n, std::vector<uint8_t>& v, size_t size) {
    v.resize(size);
    HexInto(n, v.data(), size);
  }
  // Bytes of any length.
  void Bytes(const char* n, std::vector<uint8_t>& v);
  void Str(const char* n, LString& s) { s = Text(n); }
  void Str(const char* n, PooledName& s) { s = Text(n); }
  void Str(const char* n, MapText& s) { s = Text(n); }
  std::string Word(const char* n);
  // clang-format on

  template <class Vec>
  void Count8(const char* n, Vec& v, size_t = 1) {
    Counted(n, v, 0xFF);
  }
  template <class Vec>
  void Count16(const char* n, Vec& v, size_t = 1) {
    Counted(n, v, 0xFFFF);
  }
  template <class Vec>
  void CountI16(const char* n, Vec& v, size_t = 1) {
    Counted(n, v, 0x7FFF);
  }
  template <class Vec>
  void CountI32(const char* n, Vec& v, size_t = 1) {
    Counted(n, v, 0x7FFFFFFF);
  }

  void BeginObject(const char* n = nullptr);
  void EndObject();
  // Opens the array under `n`; `most` entries at most, `exact` when it must
  // hold exactly that many.
  void BeginArray(const char* n = nullptr, size_t most = SIZE_MAX, bool exact = false);
  // Whether another entry follows in the open array (the entry's index is
  // `index`; refuses one past the array's most).
  bool MoreItems(size_t index);
  void EndArray();
  // The next token is a string (peeked, not taken).
  bool NextIsString();
  // Takes the document's end: nothing but white space may follow.
  void Finish();

  // "<file>: <path>: <what>", status 1.
  [[noreturn]] void Refuse(const std::string& what) const;
  // The JSON path of the value being read: "maps[0].objects[12].record".
  std::string Path() const;
  const std::string& FileName() const { return fileName_; }

  const char* section = "map";
  Layout layout;
  int scriptDepth = 0;
  int scriptNesting = 0;

 private:
  template <class Vec>
  void Counted(const char* n, Vec& v, size_t most) {
    v.clear();
    BeginArray(n, most, false);
  }
  int64_t Integer(const char* n, int64_t min, int64_t max);
  std::string Text(const char* n);
  void HexInto(const char* n, uint8_t* p, size_t size);
  // Takes the key `n` (or the pending key) when inside an object.
  void Name(const char* n);
  const JsonToken& Peek();
  JsonToken& Take();
  [[noreturn]] void Unexpected(const char* wanted);

  struct Frame {
    bool array = false;
    const char* key = nullptr;  // the last key taken in an object
    size_t index = 0;           // the entry being read in an array
    size_t most = SIZE_MAX;
    bool exact = false;
  };
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string fileName_;
  std::vector<Frame> frames_;
  const char* pending_ = nullptr;
};

// The entries of an array, walked by a range-for. Each entry is a JSON object
// (kObjects) or a single value. The array closes when the walk ends, unless
// an exception leaves it.
template <class IO, class C, bool kObjects>
class JsonItems {
 public:
  JsonItems(IO& io, C& c) : io_(io), c_(c), exceptions_(std::uncaught_exceptions()) {}
  ~JsonItems() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) io_.EndArray();
  }
  JsonItems(const JsonItems&) = delete;
  JsonItems& operator=(const JsonItems&) = delete;

  struct End {};
  struct Iterator {
    JsonItems* items;
    auto& operator*() { return items->At(); }
    Iterator& operator++() {
      items->Next();
      return *this;
    }
    bool operator!=(End) const { return items->More(); }
  };
  Iterator begin() { return {this}; }
  End end() { return {}; }

 private:
  auto& At() {
    if constexpr (kObjects) io_.BeginObject();
    return c_[index_];
  }
  void Next() {
    if constexpr (kObjects) io_.EndObject();
    ++index_;
  }
  bool More() {
    if constexpr (IO::kReading) {
      if (!io_.MoreItems(index_)) return false;
      if constexpr (requires { c_.emplace_back(); }) {
        if (index_ == c_.size()) c_.emplace_back();
      }
      return index_ < c_.size();
    } else {
      return index_ < c_.size();
    }
  }
  IO& io_;
  C& c_;
  size_t index_ = 0;
  int exceptions_;
};

// The array walks for every IO: the byte directions walk the container
// itself. Items(v)/Values(v) continue the array a Count*() opened;
// Items(name, v)/Values(name, v) open one of the container's fixed size.
template <class IO, class C>
decltype(auto) Items(IO& io, C& c) {
  if constexpr (IO::kJson) {
    return JsonItems<IO, C, true>(io, c);
  } else {
    return (c);
  }
}
template <class IO, class C>
decltype(auto) Values(IO& io, C& c) {
  if constexpr (IO::kJson) {
    return JsonItems<IO, C, false>(io, c);
  } else {
    return (c);
  }
}
// Opens the JSON array `name` of exactly the container's size; nothing for
// the byte directions.
template <class IO, class C>
void BeginFixedArray(IO& io, const char* name, const C& c) {
  if constexpr (IO::kJson) {
    if constexpr (IO::kReading) {
      io.BeginArray(name, c.size(), true);
    } else {
      io.BeginArray(name);
    }
  }
}
template <class IO, class C>
decltype(auto) Items(IO& io, const char* name, C& c) {
  BeginFixedArray(io, name, c);
  return Items(io, c);
}
template <class IO, class C>
decltype(auto) Values(IO& io, const char* name, C& c) {
  BeginFixedArray(io, name, c);
  return Values(io, c);
}

// The fields of a record as one JSON object under `name` (or the key the
// caller gave with Key()); nothing for the byte directions.
template <class IO>
class FieldGroup {
 public:
  explicit FieldGroup(IO& io, const char* name = nullptr)
      : io_(io), exceptions_(std::uncaught_exceptions()) {
    if constexpr (IO::kJson) io.BeginObject(name);
  }
  ~FieldGroup() noexcept(false) {
    if constexpr (IO::kJson) {
      if (std::uncaught_exceptions() == exceptions_) io_.EndObject();
    }
  }
  FieldGroup(const FieldGroup&) = delete;
  FieldGroup& operator=(const FieldGroup&) = delete;

 private:
  IO& io_;
  int exceptions_;
};

// The script trees in JSON: {"cmd": "if", "args": [...]} (script_json.cpp).
struct ScriptNode;
void WriteScriptJson(const ScriptNode& node, JsonWriteIO& io);
void ReadScriptJson(ScriptNode& node, JsonReadIO& io);

struct MapData;
struct CampaignFile;
// One map as a JSON object (map_layout.cpp), in the layout its bytes have.
void WriteMapJson(JsonWriteIO& io, MapData& m);
// Fills the map from the JSON object at the reader; `scriptDepth` as ReadMap.
int ReadMapJson(JsonReadIO& io, MapData& m, int scriptDepth);

}  // namespace mw
