#pragma once
// Runs a piece of work in a forked child process and reports what it cost:
// its exit code, the growth of its peak resident memory over what it had at
// the start, and its wall time. For tests of how much a reader may claim on a
// hostile file: the child's memory is its own, so a reader that runs away
// cannot disturb the test process.
#include <cstdint>
#include <functional>
#include <string>

struct TChildRun {
  bool Exited = false;      // the child ended by returning (not by a signal)
  int ExitCode = -1;        // what work returned
  int Signal = 0;           // the signal that ended it, when not Exited
  int64_t PeakGrowthKb = 0; // peak resident size minus resident size at start
  double Seconds = 0;       // wall time of work
};

// Forks; the child runs work and exits with its result (0..255).
TChildRun RunInChild(const std::function<int()>& work);

// Goal for what a reader may claim on a file of fileBytes bytes: 8 times the
// file plus 64 MB of peak memory, and 1 s per MB of input (at least 1 s).
inline int64_t ReaderMemoryGoalKb(uint64_t fileBytes) { return static_cast<int64_t>(fileBytes * 8 / 1024) + 64 * 1024; }
inline double ReaderTimeGoalSeconds(uint64_t fileBytes) {
  double mb = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
  return mb < 1.0 ? 1.0 : mb;
}
