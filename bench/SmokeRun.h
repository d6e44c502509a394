#pragma once
// Whether a benchmark runs as its one-iteration smoke test.
#include <fstream>
#include <string>

// True when the command line asks for the smoke run (--benchmark_min_time=0).
inline bool SmokeRun() {
  static const bool smoke = [] {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0'))
      if (arg == "--benchmark_min_time=0" || arg == "--benchmark_min_time=0s") return true;
    return false;
  }();
  return smoke;
}
