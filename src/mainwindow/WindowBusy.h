#pragma once
// The long command a window runs, if any. Long commands (a compile, a sprite
// merge, a photo map, an export) let the window process its events while they
// work, so handlers run inside them: a handler asks here before it starts
// another long command or changes the objects the running one works on, and
// the window asks here before it closes.
#include <functional>
#include <string>

class TWindowBusy {
 public:
  // Starts a long command; stop asks it to end early (it polls its own stop
  // request). False, and nothing changes, while another one runs.
  bool Enter(const std::string& name, std::function<void()> stop);
  // The command has returned. When a close was asked for meanwhile,
  // CloseWindow runs now.
  void Leave();
  bool Busy() const { return busy_; }
  const std::string& Running() const { return name_; }
  // Asks the running command to stop; nothing while idle.
  void RequestStop();
  // The window was asked to close: while busy the command is asked to stop
  // and the close waits for Leave (true: the close must wait).
  bool DeferClose();
  bool CloseRequested() const { return closeRequested_; }
  // What Leave runs after a deferred close (set by the window).
  std::function<void()> CloseWindow;

 private:
  bool busy_ = false;
  bool closeRequested_ = false;
  std::string name_;
  std::function<void()> stop_;
};

// Enters on construction when nothing runs; leaves on destruction when it
// entered.
class TBusyScope {
 public:
  TBusyScope(TWindowBusy& busy, const std::string& name, std::function<void()> stop);
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  TWindowBusy& busy_;
  bool entered_;
};
