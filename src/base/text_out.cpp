// The text buffer and its targets; see text_out.h.
#include "base/text_out.h"

#include <algorithm>
#include <ostream>

#include "base/staged_file.h"

namespace mw {

// Gathers text in one heap block, with pos_ as the write point and end_ as its limit, and passes
// it on through target_. Appends that fit are finished inline in the header; the rest are split
// here around calls to Drain. The file and stream constructors capture their target by reference,
// so it must outlive the last Drain.
TextOut::TextOut(Target target, size_t capacity)
    : on_(true),
      // Not cleared: only what was appended is ever handed over.
      buffer_(std::make_unique_for_overwrite<char[]>(std::max<size_t>(capacity, 1))),
      capacity_(std::max<size_t>(capacity, 1)),
      target_(std::move(target)) {
  pos_ = buffer_.get();
  end_ = pos_ + capacity_;
}

TextOut::TextOut(StagedFile& file, size_t capacity)
    : TextOut([&file](std::string_view block) { file.Write(block); }, capacity) {}

TextOut::TextOut(std::ostream& stream, size_t capacity)
    : TextOut(
          [&stream](std::string_view block) {
            stream.write(block.data(), static_cast<std::streamsize>(block.size()));
          },
          capacity) {}

// Text still unflushed in `other` comes along, while this object's own is dropped.
TextOut& TextOut::operator=(TextOut&& other) noexcept {
  if (this == &other) return *this;
  on_ = std::exchange(other.on_, false);
  pos_ = std::exchange(other.pos_, nullptr);
  end_ = std::exchange(other.end_, nullptr);
  buffer_ = std::move(other.buffer_);
  capacity_ = std::exchange(other.capacity_, 0);
  target_ = std::move(other.target_);
  other.target_ = nullptr;
  return *this;
}

void TextOut::Drain() {
  const size_t n = static_cast<size_t>(pos_ - buffer_.get());
  pos_ = buffer_.get();
  if (n != 0) target_(std::string_view(buffer_.get(), n));
}

// With capacity 8 and 5 bytes held, appending 10 copies 3, drains 8 and leaves 7 buffered.
void TextOut::AppendSlow(const char* data, size_t size) {
  // Fill the buffer, hand it over, go on: every block is a full buffer.
  while (size > 0) {
    if (pos_ == end_) Drain();
    const size_t n = std::min(size, static_cast<size_t>(end_ - pos_));
    std::memcpy(pos_, data, n);
    pos_ += n;
    data += n;
    size -= n;
  }
}

void TextOut::AppendBlanks(size_t n) {
  while (n > 0) {
    if (pos_ == end_) Drain();
    // At least 1, since the capacity is never 0, so the loop ends.
    const size_t k = std::min(n, static_cast<size_t>(end_ - pos_));
    std::memset(pos_, ' ', k);
    pos_ += k;
    n -= k;
  }
}

// Does not flush the stream or file behind the target.
void TextOut::Flush() {
  if (on_) Drain();
}

}  // namespace mw
