#pragma once
// The long command a window runs, if any. Long commands (a compile, a sprite
// merge, a photo map, an export) let the window process its events while they
// work, so handlers run inside them: a handler asks here before it starts
// another long command or changes the objects the running one works on, and
// the window asks here before it closes.
#include <cstdint>
#include <functional>
#include <string>

// The objects a window shares between its commands, as a set of bits.
using TSharedObjects = uint8_t;
inline constexpr TSharedObjects kCurMap = 1;
inline constexpr TSharedObjects kCurWRX = 2;
inline constexpr TSharedObjects kTilesets = 4;
inline constexpr TSharedObjects kSpriteGenerator = 8;
inline constexpr TSharedObjects kGenerator = 16;
inline constexpr TSharedObjects kPictureLoader = 32;
inline constexpr TSharedObjects kAllSharedObjects = 63;

// What a command does, as far as a long command running meanwhile cares.
struct TCommandClass {
  bool Long = false;           // processes window events while it works
  TSharedObjects Changes = 0;  // objects it replaces or modifies
  TSharedObjects Reads = 0;    // objects it only reads
};

class TWindowBusy {
 public:
  // Starts a long command that changes the objects changes; stop asks it to
  // end early (it polls its own stop request). False, and nothing changes,
  // while another one runs.
  bool Enter(const std::string& name, std::function<void()> stop, TSharedObjects changes = kAllSharedObjects);
  // The command has returned. Finished runs (with what refused commands
  // would have changed meanwhile); when a close was asked for meanwhile,
  // CloseWindow runs next.
  void Leave();
  bool Busy() const { return busy_; }
  const std::string& Running() const { return name_; }
  // May a command of this class run now? Always while idle. While a long
  // command runs: no other long command, nothing that changes a shared
  // object, nothing that reads an object the running command changes.
  bool Allows(const TCommandClass& command) const;
  // Allows, and remembers what a refused command would have changed.
  bool Admit(const TCommandClass& command);
  // Asks the running command to stop; nothing while idle.
  void RequestStop();
  // The window was asked to close: while busy the command is asked to stop
  // and the close waits for Leave (true: the close must wait).
  bool DeferClose();
  bool CloseRequested() const { return closeRequested_; }
  // What Leave runs (set by the window).
  std::function<void(TSharedObjects refusedChanges)> Finished;
  std::function<void()> CloseWindow;

 private:
  bool busy_ = false;
  bool closeRequested_ = false;
  std::string name_;
  std::function<void()> stop_;
  TSharedObjects changes_ = 0;
  TSharedObjects refused_ = 0;
};

// Enters on construction when nothing runs; leaves on destruction when it
// entered.
class TBusyScope {
 public:
  TBusyScope(TWindowBusy& busy, const std::string& name, std::function<void()> stop,
             TSharedObjects changes = kAllSharedObjects);
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  TWindowBusy& busy_;
  bool entered_;
};
