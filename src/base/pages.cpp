/*
 * Both calls shrink a buffer to the whole pages inside it and pass that range to madvise, so
 * neighbours sharing an edge page are untouched. A buffer without a whole page is left alone.
 */
#include "base/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace mw {

namespace {
// Linux 5.14 and later; older kernels refuse the request, harmlessly.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif
// Below this the faults cost less than the call.
constexpr size_t kWorthIt = 64 * 1024;

uintptr_t PageBytes() {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return page;
}
}  // namespace

void PrefaultForWriting(void* p, size_t bytes) {
  if (p == nullptr || bytes < kWorthIt) return;
  const uintptr_t page = PageBytes();
  const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
  if (to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite);
}

size_t GiveBackPages(void* p, size_t bytes) {
  if (p == nullptr) return 0;
  const uintptr_t page = PageBytes();
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  // With 4096-byte pages, a buffer from 5000 to 13000 gives the range 8192 to 12288.
  const uintptr_t from = (start + page - 1) & ~(page - 1);
  const uintptr_t to = (start + bytes) & ~(page - 1);
  if (to <= from) return 0;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) return 0;
  // Measured from `p`, so the kept bytes before the first whole page count too: 12288 - 5000 =
  // 7288.
  return to - start;
}

}  // namespace mw
