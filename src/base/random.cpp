// The process-wide generator: a 32-bit linear congruential generator whose
// values are taken from its better-mixed upper bits.
#include "base/random.h"

namespace mw {
namespace {

// The classic constants of a 32-bit LCG; the low bits of such a generator
// repeat with short periods, so each value is taken from bits 16 to 30.
constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kIncrement = 12345u;

uint32_t randomState = 1;

}  // namespace

void SeedRandom(uint32_t seed) { randomState = seed; }

int DrawRandom() {
  // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
  randomState = randomState * kMultiplier + kIncrement;
  return static_cast<int>((randomState >> 16) & static_cast<uint32_t>(kRandomMax));
}

}  // namespace mw
