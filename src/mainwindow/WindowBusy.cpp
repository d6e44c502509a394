#include "mainwindow/WindowBusy.h"

#include <utility>

bool TWindowBusy::Enter(const std::string& name, std::function<void()> stop) {
  if (busy_) return false;
  busy_ = true;
  name_ = name;
  stop_ = std::move(stop);
  return true;
}

void TWindowBusy::Leave() {
  busy_ = false;
  name_.clear();
  stop_ = nullptr;
  if (closeRequested_) {
    closeRequested_ = false;
    if (CloseWindow) CloseWindow();
  }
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

TBusyScope::TBusyScope(TWindowBusy& busy, const std::string& name, std::function<void()> stop)
    : busy_(busy), entered_(busy.Enter(name, std::move(stop))) {}

TBusyScope::~TBusyScope() {
  if (entered_) busy_.Leave();
}
