// Taking a large buffer's pages in one call, and giving back the pages of a
// buffer whose bytes are no longer read.
//
// Each page of fresh memory costs a fault the first time it is written: on
// the machines measured, about 3 microseconds, so that the faults of a large
// map's buffers cost more than inflating it. Asking the kernel for all the
// pages of a buffer that will be filled end to end in one call costs about
// two thirds of that. Only what is certain to be written is worth it: pages
// taken this way count towards the process's memory whether used or not.
#pragma once

#include <cstddef>
#include <vector>

namespace mw {

// Takes the whole pages inside `bytes` bytes at `p` for writing. Nothing
// happens where the system cannot (older kernels): the pages then fault one
// by one as before. The memory's content is unchanged.
void PrefaultForWriting(void* p, size_t bytes);

// Room for `n` items in `v`, its pages taken at once: for a vector that is
// then filled to `n` items right away. An empty vector gets exactly the
// room (nothing is copied for it).
template <class T>
void ReservePrefaulted(std::vector<T>& v, size_t n) {
  if (v.capacity() >= n) return;
  if (v.empty()) std::vector<T>().swap(v);
  v.reserve(n);
  PrefaultForWriting(v.data(), v.capacity() * sizeof(T));
}

// Gives the whole pages inside `bytes` bytes at `p` back to the system and
// returns the length from `p` to the end of the last page given back (0
// when none was): the bytes before that point may read as zero bytes from
// now on. The memory stays the caller's and takes pages again when written.
// Only for memory of the process's own private anonymous mappings (the
// heap, large allocations).
size_t GiveBackPages(void* p, size_t bytes);

}  // namespace mw
