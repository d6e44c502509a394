/*
 * Guards a window against commands started from events that a long command processes. Enter
 * records the running command, Admit judges newcomers against it, and Leave reports the refused
 * changes and carries out a postponed close. TBusyScope pairs Enter with Leave on every return
 * path.
 */
#include "mainwindow/WindowBusy.h"

#include <utility>

bool TWindowBusy::Enter(const std::string& name, std::function<void()> stop, TSharedObjects changes) {
  if (busy_) return false;
  busy_ = true;
  name_ = name;
  stop_ = std::move(stop);
  changes_ = changes;
  refused_ = 0;
  return true;
}

void TWindowBusy::Leave() {
  busy_ = false;
  name_.clear();
  stop_ = nullptr;
  changes_ = 0;
  // The idle state is restored before the callback, so Finished may start another command.
  const TSharedObjects refused = refused_;
  refused_ = 0;
  if (Finished) Finished(refused);
  if (closeRequested_) {
    closeRequested_ = false;
    if (CloseWindow) CloseWindow();
  }
}

bool TWindowBusy::Allows(const TCommandClass& command) const {
  if (!busy_) return true;
  return !command.Long && command.Changes == 0 && (command.Reads & changes_) == 0;
}

bool TWindowBusy::Admit(const TCommandClass& command) {
  if (Allows(command)) return true;
  refused_ |= command.Changes;
  return false;
}

void TWindowBusy::RequestStop() {
  if (busy_ && stop_) stop_();
}

bool TWindowBusy::DeferClose() {
  if (!busy_) return false;
  closeRequested_ = true;
  RequestStop();
  return true;
}

TBusyScope::TBusyScope(TWindowBusy& busy, const std::string& name, std::function<void()> stop,
                       TSharedObjects changes)
    : busy_(busy), entered_(busy.Enter(name, std::move(stop), changes)) {}

TBusyScope::~TBusyScope() {
  // A scope that was refused must not end the command already running.
  if (entered_) busy_.Leave();
}
