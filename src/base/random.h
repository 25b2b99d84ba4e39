// The process-wide pseudo-random generator.
//
// The map marker seeds it with the time of the run for every map, and the
// decorator draws from it afterwards, so two runs decorate a map differently
// while a run with a known seed is repeatable. It is a linear congruential
// generator of our own, independent of the C library's rand(), so its
// sequence is the same on every platform for a given seed.
#pragma once

#include <cstdint>

namespace mw {

// The largest value DrawRandom() yields.
inline constexpr int kRandomMax = 32767;

// Restarts the sequence from `seed`.
void SeedRandom(uint32_t seed);

// The next value of the sequence, from 0 to kRandomMax.
int DrawRandom();

}  // namespace mw
