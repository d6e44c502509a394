#pragma once
// The run-time random generator, one per thread: each thread's generator is
// seeded once (from the clock and the thread, or by SeedRunTimeRandom), so
// threads never share state and calls in one clock tick do not repeat.
#include <cstdint>

// Seeds the calling thread's generator (tests and workers with fixed seeds).
void SeedRunTimeRandom(uint64_t seed);
// Reseeds the calling thread's generator from the clock.
void RandomizeRunTimeRandom();
// A value in 0 .. n - 1 (0 when n <= 0).
int32_t RunTimeRandom(int32_t n);
// A value in [0, 1).
double RunTimeRandomFloat();
