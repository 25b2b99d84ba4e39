// The checked reader's bounds check and the LString primitives of both
// directions.
#include "base/byte_io.h"

#include <cstring>

#include "base/console.h"
#include "base/pages.h"

namespace mw {

void ReadIO::EndsEarly(size_t n) const {
  StopRun(1, Format("\n*** Error *** %s ends early: %s needs %zu bytes at offset %zu, "
                    "only %zu left",
                    data, section, n, pos_, Left()));
}

void ReadIO::Copy(uint8_t* to, size_t n) {
  if (n) std::memcpy(to, bytes_.data() + pos_, n);
  pos_ += n;
}

void ReadIO::GiveBackReadPages() {
  const size_t upTo = pos_ - kGiveBackMargin;
  const size_t gone = GiveBackPages(writable_ + givenBack_, upTo - givenBack_);
  givenBack_ += gone;
  // Where the system refuses, the reader stops asking (less than a page
  // behind the margin is no refusal).
  if (gone == 0 && upTo - givenBack_ >= kGiveBackStep) writable_ = nullptr;
}

void ReadIO::Str(LString& s) { s.assign(StrView()); }

std::string_view ReadIO::StrViewChecked() {
  int16_t n;
  I16(n);
  if (n < 0) {
    pos_ -= 2;
    Refuse("negative string length " + std::to_string(n));
  }
  Need(static_cast<size_t>(n));
  const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_),
                           static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return s;
}

void ReadIO::Refuse(const std::string& what) const {
  StopRun(1, Format("\n*** Error *** %s refused: %s in %s at offset %zu", data, what.c_str(),
                    section, pos_));
}

void WriteIO::Raw(const std::vector<uint8_t>& v, size_t n) {
  // Blocks whose size depends on the layout: a longer block is cut, a shorter
  // one is filled with zero bytes.
  for (size_t i = 0; i < n; ++i) out_.push_back(i < v.size() ? v[i] : 0);
}

void WriteIO::Str(std::string_view s) {
  if (s.size() > 0x7FFF) Refuse(Format("string of %zu bytes is too long", s.size()));
  I16(static_cast<int16_t>(s.size()));
  // As bytes of the buffer's own type, so that the text is copied in one go
  // rather than converted character by character.
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  out_.insert(out_.end(), bytes, bytes + s.size());
}

uint32_t WriteIO::CheckedCount(size_t n, size_t max) const {
  if (n > max) Refuse(Format("%zu entries do not fit the count field", n));
  return static_cast<uint32_t>(n);
}

void WriteIO::Refuse(const std::string& what) const {
  StopRun(1, Format("\n*** Error *** Map cannot be written: %s in %s at offset %zu", what.c_str(),
                    section, out_.size()));
}

}  // namespace mw
