// The arena's blocks.
#include "base/arena.h"

#include <algorithm>
#include <cstdlib>

#include "base/pages.h"

namespace mw {

namespace {

// Every block starts with its link to the one before; the items follow at
// the strictest alignment.
constexpr size_t kHeaderBytes = alignof(std::max_align_t) > sizeof(void*)
                                    ? alignof(std::max_align_t)
                                    : sizeof(void*);

// Blocks from this size on are handed out in windows of prefaulted pages.
constexpr size_t kPrefaultBlockBytes = 256 * 1024;
constexpr size_t kPrefaultWindowBytes = 128 * 1024;

}  // namespace

Arena::~Arena() {
  while (head_ != nullptr) {
    Block* previous = head_->previous;
    std::free(head_);
    head_ = previous;
  }
}

Arena::Block* Arena::NewBlock(size_t bytes) {
  if (bytes > SIZE_MAX - kHeaderBytes) throw std::bad_alloc();
  void* memory = std::malloc(kHeaderBytes + bytes);
  if (memory == nullptr) throw std::bad_alloc();
  ++blockCount_;
  bytesHeld_ += bytes;
  return static_cast<Block*>(memory);
}

void* Arena::AllocateSlow(size_t bytes, size_t align) {
  const size_t needed = bytes + align;  // room for the alignment in any block
  if (needed < bytes) throw std::bad_alloc();
  // A large block is handed out a window at a time, the window's pages
  // taken in one call as the cursor reaches it (see base/pages.h): a block
  // that is filled then costs a third less than page faults one by one, and
  // the last block takes no page that is never used.
  if (cursor_ != nullptr && blockEnd_ > end_ &&
      needed <= static_cast<size_t>(blockEnd_ - cursor_)) {
    const size_t window =
        std::min(std::max(kPrefaultWindowBytes, needed), static_cast<size_t>(blockEnd_ - end_));
    PrefaultForWriting(end_, window);
    end_ += window;
    return Allocate(bytes, align);
  }
  if (needed > kMaxBlockBytes / 4) {
    // A block of its own, behind the current one, which stays current.
    Block* block = NewBlock(needed);
    if (head_ != nullptr) {
      block->previous = head_->previous;
      head_->previous = block;
    } else {
      block->previous = nullptr;
      head_ = block;
      cursor_ = end_ = reinterpret_cast<char*>(block) + kHeaderBytes + needed;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(block) + kHeaderBytes;
    return reinterpret_cast<void*>((start + (align - 1)) & ~(align - 1));
  }
  while (nextBlockBytes_ < needed) nextBlockBytes_ *= 2;
  Block* block = NewBlock(nextBlockBytes_);
  block->previous = head_;
  head_ = block;
  cursor_ = reinterpret_cast<char*>(block) + kHeaderBytes;
  blockEnd_ = cursor_ + nextBlockBytes_;
  end_ = nextBlockBytes_ >= kPrefaultBlockBytes ? cursor_ : blockEnd_;
  nextBlockBytes_ = std::min(nextBlockBytes_ * 2, kMaxBlockBytes);
  return Allocate(bytes, align);
}

}  // namespace mw
