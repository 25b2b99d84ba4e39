// Reading and writing the little-endian fields of a map.
//
// Every record of the map format is described once, by a function template
// `Transfer(IO& io, Record& r)` that names the record's fields in file order.
// ReadIO fills the record from map bytes, WriteIO appends the record's bytes to
// an output buffer; so the reader and the writer cannot drift apart, and a map
// read and written unchanged comes out byte for byte.
//
// ReadIO is the only code that touches map bytes while parsing. Its Need() is
// the one bounds check: every primitive asks for its bytes first, and a map
// that ends early is refused with what was being read and the offset, never
// read past its end. Integers are assembled with shifts, so the host's byte
// order does not matter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/map_text.h"
#include "base/pooled_name.h"

namespace mw {

// A string as the map stores it: int16 length, then the bytes, no terminator.
// In memory the bytes are held as they are (any byte value, no NUL needed).
using LString = std::string;

// Where a part of a layout begins in the written bytes, and its name.
struct PartStart {
  size_t offset = 0;
  const char* name = "";
};

// What the IO objects know about the layout being read or written.
struct Layout {
  int version = 0;      // format version of the map as read, or the target version when writing
  int readVersion = 0;  // the map's version as read (the writer needs both)
  // The "object value" before an object's type record: in real maps the
  // layout version of that record, for readers of records that changed.
  int recordVersion = 0;
  // The map is laid out in the fixed layout: every record in one form whatever
  // its object value, the rules blocks at fixed sizes, every placed event with
  // its audience. Otherwise it is read and written as the game's editors save
  // it: records by their version, counted rules blocks, placed events by the
  // version word of their ID.
  bool fixedLayout = false;
  // Writing: the run chose the format version to write (-wv), rather than
  // keeping the map's own.
  bool versionChosen = false;
  // How the map numbers its object types (a campaign Numbering). Reading a
  // map of version 29 or later, the numbering stays open until an object's
  // (code, name) pair tells the 2.x from the newest one; `numberingObject`
  // then holds the position of that object (shown as the user sees it).
  int typeNumbering = 0;
  bool numberingOpen = false;
  long long numberingObject[3] = {0, 0, 0};
  bool Is2x() const { return version >= 29; }
  // Writing a map read in the 2.x layout into the 1.x layout: type codes above
  // 16 move down by 2 and the new types have no place.
  bool Lowers2xTypes() const { return readVersion >= 29 && version < 29; }
};

class ReadIO {
 public:
  static constexpr bool kReading = true;
  static constexpr bool kJson = false;

  explicit ReadIO(std::span<const uint8_t> bytes, size_t offset = 0, Layout mapLayout = {})
      : layout(mapLayout), bytes_(bytes), pos_(offset) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return bytes_.size() - pos_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

  // The one bounds check. `n` bytes must be left at the current offset. It
  // comes before every primitive, so the test is inlined and only the refusal
  // is a call.
  [[gnu::always_inline]] void Need(size_t n) const {
    if (n > Left()) [[unlikely]]
      EndsEarly(n);
  }

  // The primitives read like a table: one line each. Every record's reader
  // is made of them, so they are always inline (the bounds check included;
  // only a refusal is a call).
  // clang-format off
  [[gnu::always_inline]] void U8(uint8_t& v) { Need(1); v = bytes_[pos_++]; }
  [[gnu::always_inline]] void I8(int8_t& v) { uint8_t u; U8(u); v = static_cast<int8_t>(u); }
  [[gnu::always_inline]] void U16(uint16_t& v) {
    Need(2);
    v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
  }
  [[gnu::always_inline]] void I16(int16_t& v) { uint16_t u; U16(u); v = static_cast<int16_t>(u); }
  [[gnu::always_inline]] void U32(uint32_t& v) {
    Need(4);
    v = static_cast<uint32_t>(bytes_[pos_]) | (static_cast<uint32_t>(bytes_[pos_ + 1]) << 8) |
        (static_cast<uint32_t>(bytes_[pos_ + 2]) << 16) |
        (static_cast<uint32_t>(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
  }
  [[gnu::always_inline]] void I32(int32_t& v) { uint32_t u; U32(u); v = static_cast<int32_t>(u); }
  // Flags are stored as int8, true when not 0; the byte is kept as it was.
  bool Flag(uint8_t& v) { U8(v); return v != 0; }

  template <size_t N>
  void Raw(std::array<uint8_t, N>& a) { Need(N); Copy(a.data(), N); }
  void Raw(std::vector<uint8_t>& v, size_t n) { Need(n); v.resize(n); Copy(v.data(), n); }
  // A view of the next n bytes (for records that are moved as a whole).
  std::span<const uint8_t> View(size_t n) {
    Need(n);
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  void Str(LString& s);
  // A pooled name is interned straight from the map bytes.
  void Str(PooledName& s) { s = StrView(); }
  void Str(MapText& s) { s = StrView(); }
  // The next LString's bytes, as a view of the map bytes. The common case,
  // a length and its bytes in the map, is inline; a negative length or one
  // past the end is refused out of line.
  std::string_view StrView() {
    if (Left() >= 2) {
      const size_t n = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
      if (n <= 0x7FFF && n <= Left() - 2) {
        const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_ + 2), n);
        pos_ += 2 + n;
        return s;
      }
    }
    return StrViewChecked();
  }

  // Counts that size an array. `minItemBytes` is the least an item takes in
  // the file: a count that the bytes left cannot hold is refused before
  // anything is allocated for it.
  template <class Vec>
  void Count8(Vec& v, size_t minItemBytes = 1) { uint8_t n; U8(n); Items(v, n, minItemBytes); }
  template <class Vec>
  void Count16(Vec& v, size_t minItemBytes = 1) { uint16_t n; U16(n); Items(v, n, minItemBytes); }
  template <class Vec>
  void CountI16(Vec& v, size_t minItemBytes = 1) {
    int16_t n;
    I16(n);
    if (n < 0) Refuse("negative count " + std::to_string(n));
    Items(v, static_cast<size_t>(n), minItemBytes);
  }

  // The named forms: the name is the field's key in the campaign's JSON form
  // (campaign/json_io.h); the bytes do not hold it.
  ReadIO& Key(const char*) { return *this; }
  void U8(const char*, uint8_t& v) { U8(v); }
  void I8(const char*, int8_t& v) { I8(v); }
  void U16(const char*, uint16_t& v) { U16(v); }
  void I16(const char*, int16_t& v) { I16(v); }
  void U32(const char*, uint32_t& v) { U32(v); }
  void I32(const char*, int32_t& v) { I32(v); }
  bool Flag(const char*, uint8_t& v) { return Flag(v); }
  template <size_t N>
  void Raw(const char*, std::array<uint8_t, N>& a) { Raw(a); }
  void Raw(const char*, std::vector<uint8_t>& v, size_t n) { Raw(v, n); }
  template <class S>
  void Str(const char*, S& s) { Str(s); }
  template <class Vec>
  void Count8(const char*, Vec& v, size_t minItemBytes = 1) { Count8(v, minItemBytes); }
  template <class Vec>
  void Count16(const char*, Vec& v, size_t minItemBytes = 1) { Count16(v, minItemBytes); }
  template <class Vec>
  void CountI16(const char*, Vec& v, size_t minItemBytes = 1) { CountI16(v, minItemBytes); }

  // Refuses the map: "\n*** Error *** Map refused: <what> in <section> at offset <n>".
  [[noreturn]] void Refuse(const std::string& what) const;

  // Parts are marked only where bytes are written (see WriteIO::Mark).
  void Mark(const char*) {}

  // A reader reads its bytes once, front to back: when its buffer is the
  // caller's to change (`writable` holds the same bytes as the reader's
  // view), the pages behind it may go back to the system as it moves on, so
  // that a large map's buffer does not stay whole in memory beside the model
  // read from it. The readers of the map's parts call GiveBackRead between
  // records; it gives back in steps of kGiveBackStep and keeps the last
  // kGiveBackMargin bytes read (the messages about a record show its bytes).
  // GiveBackAllRead gives back what lies behind the margin, whatever its
  // size: before the part of the map that the model goes on viewing.
  // GivenBack() is how many bytes from the start may read as zero bytes.
  void AllowGivingBack(uint8_t* writable) { writable_ = writable; }
  void GiveBackRead() {
    if (writable_ != nullptr && pos_ - givenBack_ >= kGiveBackStep + kGiveBackMargin) {
      GiveBackReadPages();
    }
  }
  void GiveBackAllRead() {
    if (writable_ != nullptr && pos_ > givenBack_ + kGiveBackMargin) GiveBackReadPages();
  }
  size_t GivenBack() const { return givenBack_; }
  static constexpr size_t kGiveBackStep = 1024 * 1024;
  static constexpr size_t kGiveBackMargin = 64 * 1024;

  // What is being read, for the messages; set by SectionScope.
  const char* section = "map";
  // What the bytes are, for the messages: "Map data" or "Campaign file".
  const char* data = "Map data";
  Layout layout;
  // The state of the recursive script reader over these bytes: the depth the
  // next command takes (an event body sets it to 3; bare scripts of objects
  // read the depth the last event body left) and how many commands are being
  // read inside each other at the moment.
  int scriptDepth = 0;
  int scriptNesting = 0;

 private:
  // Refuses the map that ends before `n` more bytes: what was being read, where.
  [[noreturn]] void EndsEarly(size_t n) const;
  // StrView with every check: what refuses a string the map does not hold.
  std::string_view StrViewChecked();
  template <class Vec>
  void Items(Vec& v, size_t n, size_t minItemBytes) {
    Need(n * minItemBytes);
    v.clear();
    v.resize(n);
  }
  void Copy(uint8_t* to, size_t n);
  void GiveBackReadPages();
  std::span<const uint8_t> bytes_;
  size_t pos_;
  uint8_t* writable_ = nullptr;
  size_t givenBack_ = 0;
  // clang-format on
};

// Between records of every IO: the map reader gives back what it has read
// (ReadIO::GiveBackRead); the others have nothing to give back.
template <class IO>
void GiveBackRead(IO& io) {
  if constexpr (std::is_same_v<IO, ReadIO>) io.GiveBackRead();
}

class WriteIO {
 public:
  static constexpr bool kReading = false;
  static constexpr bool kJson = false;

  explicit WriteIO(std::vector<uint8_t>& out, Layout mapLayout = {})
      : layout(mapLayout), out_(out) {}

  size_t Offset() const { return out_.size(); }
  std::vector<uint8_t>& Out() { return out_; }

  // The primitives read like a table: one line each.
  // clang-format off
  void U8(const uint8_t& v) { out_.push_back(v); }
  void I8(const int8_t& v) { out_.push_back(static_cast<uint8_t>(v)); }
  void U16(const uint16_t& v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void I16(const int16_t& v) { U16(static_cast<uint16_t>(v)); }
  void U32(const uint32_t& v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(const int32_t& v) { U32(static_cast<uint32_t>(v)); }
  bool Flag(const uint8_t& v) { U8(v); return v != 0; }

  template <size_t N>
  void Raw(const std::array<uint8_t, N>& a) { out_.insert(out_.end(), a.begin(), a.end()); }
  void Raw(const std::vector<uint8_t>& v, size_t n);
  void View(std::span<const uint8_t> s) { out_.insert(out_.end(), s.begin(), s.end()); }
  void Str(std::string_view s);

  template <class Vec>
  void Count8(const Vec& v, size_t = 1) { U8(static_cast<uint8_t>(CheckedCount(v.size(), 0xFF))); }
  template <class Vec>
  void Count16(const Vec& v, size_t = 1) { U16(CheckedCount(v.size(), 0xFFFF)); }
  template <class Vec>
  void CountI16(const Vec& v, size_t = 1) {
    I16(static_cast<int16_t>(CheckedCount(v.size(), 0x7FFF)));
  }

  // The named forms (see ReadIO).
  WriteIO& Key(const char*) { return *this; }
  void U8(const char*, const uint8_t& v) { U8(v); }
  void I8(const char*, const int8_t& v) { I8(v); }
  void U16(const char*, const uint16_t& v) { U16(v); }
  void I16(const char*, const int16_t& v) { I16(v); }
  void U32(const char*, const uint32_t& v) { U32(v); }
  void I32(const char*, const int32_t& v) { I32(v); }
  bool Flag(const char*, const uint8_t& v) { return Flag(v); }
  template <size_t N>
  void Raw(const char*, const std::array<uint8_t, N>& a) { Raw(a); }
  void Raw(const char*, const std::vector<uint8_t>& v, size_t n) { Raw(v, n); }
  void Str(const char*, std::string_view s) { Str(s); }
  template <class Vec>
  void Count8(const char*, const Vec& v, size_t = 1) { Count8(v); }
  template <class Vec>
  void Count16(const char*, const Vec& v, size_t = 1) { Count16(v); }
  template <class Vec>
  void CountI16(const char*, const Vec& v, size_t = 1) { CountI16(v); }

  [[noreturn]] void Refuse(const std::string& what) const;

  // Records that the part `name` begins here, when the caller asked for the
  // parts; a report of where two layouts differ names the part from these.
  void Mark(const char* name) {
    if (parts != nullptr) parts->push_back({Offset(), name});
  }

  const char* section = "map";
  Layout layout;
  // How many commands the script writer is writing inside each other.
  int scriptNesting = 0;
  std::vector<PartStart>* parts = nullptr;

 private:
  uint32_t CheckedCount(size_t n, size_t max) const;
  std::vector<uint8_t>& out_;
  // clang-format on
};

// Names the record being read or written for the duration of a scope.
template <class IO>
class SectionScope {
 public:
  SectionScope(IO& io, const char* name) : io_(io), saved_(io.section) { io.section = name; }
  ~SectionScope() { io_.section = saved_; }
  SectionScope(const SectionScope&) = delete;
  SectionScope& operator=(const SectionScope&) = delete;

 private:
  IO& io_;
  const char* saved_;
};

}  // namespace mw
