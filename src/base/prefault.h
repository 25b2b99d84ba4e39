// Taking a large buffer's pages in one call before it is filled.
//
// Each page of fresh memory costs a fault the first time it is written: on
// the machines measured, about 3 microseconds, so that the faults of a large
// map's buffers cost more than inflating it. Asking the kernel for all the
// pages of a buffer that will be filled end to end in one call costs about
// two thirds of that. Only what is certain to be written is worth it: pages
// taken this way count towards the process's memory whether used or not.
#pragma once

#include <cstddef>

namespace mw {

// Takes the whole pages inside `bytes` bytes at `p` for writing. Nothing
// happens where the system cannot (older kernels): the pages then fault one
// by one as before. The memory's content is unchanged.
void PrefaultForWriting(void* p, size_t bytes);

}  // namespace mw
