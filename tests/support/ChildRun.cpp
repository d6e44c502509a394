/*
 * Measures work in a forked child and sends the figures back as text through a pipe. The parent
 * reads the pipe to its end, then collects the exit status, and so learns of a signal even when no
 * report came.
 */
#include "support/ChildRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// A line "Name:   n kB" of /proc/self/status, in kB (0 when missing).
int64_t StatusKb(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(name);
  while (std::getline(in, line)) {
    // The colon must follow at once, so a longer field name with the same beginning does not
    // match.
    if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':') return std::atoll(line.c_str() + n + 1);
  }
  return 0;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

}  // namespace

TChildRun RunInChild(const std::function<int()>& work) {
  TChildRun run;
  int pipes[2];
  if (pipe(pipes) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipes[0]);
    // Must come before the start reading, so that the peak read later belongs to work alone.
    ResetPeak();
    const int64_t start = StatusKb("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    const int code = work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int64_t growth = StatusKb("VmHWM") - start;
    char report[64];
    const int len = std::snprintf(report, sizeof report, "%lld %.6f", static_cast<long long>(growth), seconds);
    // _exit ends the child without running the exit handlers or flushing the stdio buffers copied
    // from the parent.
    if (write(pipes[1], report, static_cast<size_t>(len)) != len) _exit(255);
    _exit(code & 0xFF);
  }
  // The parent's write end must be closed, or the read loop below would never see the end of the
  // pipe.
  close(pipes[1]);
  if (pid < 0) {
    close(pipes[0]);
    return run;
  }
  std::string text;
  char buf[64];
  for (ssize_t r; (r = read(pipes[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(r));
  close(pipes[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.Exited = WIFEXITED(status);
  if (run.Exited) run.ExitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
  long long growth = 0;
  double seconds = 0;
  // A child that died in work sent nothing, so both figures stay 0.
  if (std::sscanf(text.c_str(), "%lld %lf", &growth, &seconds) == 2) {
    run.PeakGrowthKb = growth;
    run.Seconds = seconds;
  }
  return run;
}
