// Text output of the dump, source and include writers.
//
// A TextOut appends to one large character buffer of its own and hands the
// buffer to its target whenever it is full, so a file gets its text in a few
// big writes instead of one stream call per field. The target is a staged
// file, a std::ostream (tests, and callers that hold a stream), any function
// taking blocks, or nothing.
//
// A TextOut that writes nowhere is off: every append, number and blank run
// returns at its first test, before anything is formatted, and the writers
// that build a piece of text before appending it ask On() first. A run that
// was not asked for the dump or the source still walks the maps, objects and
// scripts for the checks made on the way (range messages on the console,
// stops on records that cannot be written); only the text is skipped.
//
// Blocks are handed over whole: every block but the last of a Flush is the
// buffer's full capacity. A failed write of the target stops the run from the
// append or Flush that needed room (a staged file stops with its write
// message); the buffer is emptied before the target is called, so nothing is
// handed over twice.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <utility>

namespace mw {

class StagedFile;

class TextOut {
 public:
  using Target = std::function<void(std::string_view block)>;

  static constexpr size_t kDefaultCapacity = size_t{64} << 10;
  // Room that a number is formatted in directly.
  static constexpr size_t kNumberRoom = 24;

  // Off: writes nowhere.
  TextOut() = default;
  // Into a staged file, through StagedFile::Write.
  explicit TextOut(StagedFile& file, size_t capacity = kDefaultCapacity);
  // Into a stream, with its write(); a failure shows in the stream's state.
  explicit TextOut(std::ostream& stream, size_t capacity = kDefaultCapacity);
  // Into a function that takes each block; a capacity of 0 counts as 1.
  explicit TextOut(Target target, size_t capacity = kDefaultCapacity);

  // A moved-from TextOut is off.
  TextOut(TextOut&& other) noexcept { *this = std::move(other); }
  TextOut& operator=(TextOut&& other) noexcept;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  // Drops what was not flushed: a run that stops commits nothing, and a
  // destructor must not stop it once more.
  ~TextOut() = default;

  bool On() const { return on_; }

  void Append(const char* data, size_t size) {
    if (!on_) return;
    if (size <= static_cast<size_t>(end_ - pos_)) {
      std::memcpy(pos_, data, size);
      pos_ += size;
      return;
    }
    AppendSlow(data, size);
  }
  void Append(std::string_view text) { Append(text.data(), text.size()); }
  void Append(const char* text) {
    if (on_) Append(text, std::strlen(text));
  }

  void Put(char c) {
    if (!on_) return;
    if (pos_ == end_) Drain();
    *pos_++ = c;
  }

  // An integer in decimal, with std::to_chars: no locale or stream flag
  // changes it.
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) void Decimal(T value) {
    if (!on_) return;
    if (static_cast<size_t>(end_ - pos_) >= kNumberRoom) {
      pos_ = std::to_chars(pos_, end_, value).ptr;
      return;
    }
    char digits[kNumberRoom];
    const char* last = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendSlow(digits, static_cast<size_t>(last - digits));
  }

  // `n` blanks (indentation); nothing for n <= 0.
  void Blanks(int n) {
    if (!on_ || n <= 0) return;
    // The usual indentation as one fixed-size copy; what it writes past the
    // n blanks lies in the free part of the buffer and is written over.
    if (n <= static_cast<int>(kBlankRun) && static_cast<size_t>(end_ - pos_) >= kBlankRun) {
      std::memcpy(pos_, kBlankRunText, kBlankRun);
      pos_ += n;
      return;
    }
    AppendBlanks(static_cast<size_t>(n));
  }

  // Room for up to `n` bytes written in place, for writers that transform
  // text byte by byte: where they go, or nullptr when the buffer has less
  // room left (or the output is off). Advance(to) then keeps what was
  // written up to `to`, which lies at most `n` bytes on.
  char* Room(size_t n) { return on_ && n <= static_cast<size_t>(end_ - pos_) ? pos_ : nullptr; }
  void Advance(char* to) { pos_ = to; }

  // Hands what is buffered to the target.
  void Flush();

  TextOut& operator<<(const char* text) {
    Append(text);
    return *this;
  }
  TextOut& operator<<(std::string_view text) {
    Append(text);
    return *this;
  }
  TextOut& operator<<(char c) {
    Put(c);
    return *this;
  }
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TextOut& operator<<(T value) {
    Decimal(value);
    return *this;
  }

 private:
  static constexpr size_t kBlankRun = 32;
  static constexpr char kBlankRunText[] = "                                ";
  static_assert(sizeof kBlankRunText == kBlankRun + 1);

  void AppendSlow(const char* data, size_t size);
  void AppendBlanks(size_t n);
  // Hands the full part of the buffer to the target and empties it.
  void Drain();

  bool on_ = false;
  char* pos_ = nullptr;
  char* end_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  Target target_;
};

}  // namespace mw
