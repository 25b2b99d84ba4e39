// Memory handed out from blocks and given back all at once.
//
// Script trees are many small nodes, each with a few short arrays, that live
// exactly as long as the campaign holding them. Taking them one by one from
// the general allocator costs a call per node and per array when they are
// made, and a walk over all of them when they go; an arena hands them out by
// moving a cursor through a block and frees its blocks as a whole, without
// looking at what they hold. What lives in an arena is therefore trivially
// destructible: nothing of it is destroyed one by one.
//
// Blocks grow from a small first one up to a ceiling, so a campaign with a
// handful of scripts takes little and a large one needs few blocks; a request
// too big for the ceiling gets a block of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace mw {

class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // `bytes` bytes aligned to `align` (a power of two no larger than
  // alignof(std::max_align_t)); throws std::bad_alloc when no block can be had.
  void* Allocate(size_t bytes, size_t align) {
    const uintptr_t at = (reinterpret_cast<uintptr_t>(cursor_) + (align - 1)) & ~(align - 1);
    if (cursor_ != nullptr && bytes <= static_cast<size_t>(end_ - cursor_) &&
        at - reinterpret_cast<uintptr_t>(cursor_) <= static_cast<size_t>(end_ - cursor_) - bytes) {
      cursor_ = reinterpret_cast<char*>(at) + bytes;
      return reinterpret_cast<void*>(at);
    }
    return AllocateSlow(bytes, align);
  }

  // Lengthens the allocation at `p` of `oldBytes` to `newBytes` where it
  // stands, when it is the newest of the current block and the block has
  // room; false otherwise (nothing changes).
  bool Extend(void* p, size_t oldBytes, size_t newBytes) {
    char* const tail = static_cast<char*>(p) + oldBytes;
    if (p == nullptr || tail != cursor_ || newBytes < oldBytes ||
        newBytes - oldBytes > static_cast<size_t>(end_ - cursor_)) {
      return false;
    }
    cursor_ += newBytes - oldBytes;
    return true;
  }

  size_t BlockCount() const { return blockCount_; }
  // Bytes of all blocks held, in use or not.
  size_t BytesHeld() const { return bytesHeld_; }

  static constexpr size_t kFirstBlockBytes = 4 * 1024;
  static constexpr size_t kMaxBlockBytes = 1024 * 1024;

 private:
  struct Block {
    Block* previous;
  };
  void* AllocateSlow(size_t bytes, size_t align);
  Block* NewBlock(size_t bytes);

  Block* head_ = nullptr;
  char* cursor_ = nullptr;
  char* end_ = nullptr;       // the end of what the cursor may hand out now
  char* blockEnd_ = nullptr;  // the end of the current block
  size_t nextBlockBytes_ = kFirstBlockBytes;
  size_t blockCount_ = 0;
  size_t bytesHeld_ = 0;
};

// An array whose storage is in an arena: a vector's reading interface, and
// filling through the arena that the storage comes from. The arena must
// outlive the array; the array never gives its storage back (the arena does).
// Copies would share storage, so there are none: Assign copies the items.
//
// The array itself is one pointer: its size and capacity stand in the
// storage, just before the items (an empty array that never had items has no
// storage at all). Script trees hold three arrays in every node, most of
// them empty or short.
template <class T>
class ArenaArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "an arena holds only what needs no destructor");
  static_assert(alignof(T) <= 8, "items follow an 8-byte header");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  ArenaArray() = default;
  ArenaArray(const ArenaArray&) = delete;
  ArenaArray& operator=(const ArenaArray&) = delete;
  // Moving hands the storage over (both stay in the same arena).
  ArenaArray(ArenaArray&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  ArenaArray& operator=(ArenaArray&& other) noexcept {
    data_ = other.data_;
    other.data_ = nullptr;
    return *this;
  }
  ~ArenaArray() = default;

  size_t size() const { return data_ != nullptr ? Head()->size : 0; }
  bool empty() const { return size() == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size(); }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size(); }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size() - 1]; }
  const T& back() const { return data_[size() - 1]; }

  // Room for `n` items in all without moving again.
  void Reserve(Arena& arena, size_t n) {
    if (n > Capacity()) Grow(arena, n);
  }
  void Append(Arena& arena, const T& item) {
    const size_t n = size();
    if (n == Capacity()) Grow(arena, n < 4 ? 4 : n * size_t{2});
    data_[n] = item;
    Head()->size = static_cast<uint32_t>(n + 1);
  }
  // The items of `items`, in place of those held.
  void Assign(Arena& arena, std::span<const T> items) {
    Clear();
    if (items.empty()) return;
    Reserve(arena, items.size());
    std::memcpy(static_cast<void*>(data_), items.data(), items.size() * sizeof(T));
    Head()->size = static_cast<uint32_t>(items.size());
  }
  void Assign(Arena& arena, std::initializer_list<std::type_identity_t<T>> items) {
    Assign(arena, std::span<const T>(items.begin(), items.size()));
  }
  void Assign(Arena& arena, const ArenaArray& from) {
    if (&from != this) Assign(arena, std::span<const T>(from.data(), from.size()));
  }
  // `n` value-initialised items in place of those held.
  void AssignZeros(Arena& arena, size_t n) {
    Clear();
    if (n == 0) return;
    Reserve(arena, n);
    for (size_t i = 0; i < n; ++i) data_[i] = T{};
    Head()->size = static_cast<uint32_t>(n);
  }
  void Clear() {
    if (data_ != nullptr) Head()->size = 0;
  }

  friend bool operator==(const ArenaArray& a, const ArenaArray& b) {
    return Same(a, b.data(), b.size());
  }
  friend bool operator==(const ArenaArray& a, const std::vector<T>& b) {
    return Same(a, b.data(), b.size());
  }

 private:
  struct Header {
    uint32_t size;
    uint32_t capacity;
  };
  static constexpr size_t kHeaderBytes = 8;
  static_assert(sizeof(Header) == kHeaderBytes);

  Header* Head() const {
    return reinterpret_cast<Header*>(reinterpret_cast<char*>(data_) - kHeaderBytes);
  }
  size_t Capacity() const { return data_ != nullptr ? Head()->capacity : 0; }

  void Grow(Arena& arena, size_t n) {
    if (n > UINT32_MAX / sizeof(T)) throw std::bad_alloc();
    const size_t held = size();
    const size_t capacity = Capacity();
    if (data_ != nullptr &&
        arena.Extend(Head(), kHeaderBytes + capacity * sizeof(T), kHeaderBytes + n * sizeof(T))) {
      Head()->capacity = static_cast<uint32_t>(n);
      return;
    }
    char* block = static_cast<char*>(arena.Allocate(kHeaderBytes + n * sizeof(T), 8));
    T* fresh = reinterpret_cast<T*>(block + kHeaderBytes);
    if (held > 0) std::memcpy(static_cast<void*>(fresh), data_, held * sizeof(T));
    data_ = fresh;
    Head()->size = static_cast<uint32_t>(held);
    Head()->capacity = static_cast<uint32_t>(n);
  }

  static bool Same(const ArenaArray& a, const T* b, size_t n) {
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!(a.data_[i] == b[i])) return false;
    }
    return true;
  }

  T* data_ = nullptr;
};

}  // namespace mw
