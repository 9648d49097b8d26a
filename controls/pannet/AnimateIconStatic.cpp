// The icon sequence static.

#include "controls/pannet/AnimateIconStatic.h"

#include <QTimerEvent>

// Steps through a list of icon ids, one per timer tick. The timer event calls Next, which shows
// the icon at position_ and moves position_ on. An empty position_ means that the next call starts
// at the end given by the direction.
CAnimateIconStatic::CAnimateIconStatic(QWidget* parent) : CStatic(parent) {}

CAnimateIconStatic::~CAnimateIconStatic() { KillTimer(); }

void CAnimateIconStatic::ClearList() {
  ids_.clear();
  // The stored iterator is invalid once the list is cleared.
  position_.reset();
}

void CAnimateIconStatic::KillTimer() {
  if (timerId_ != 0) killTimer(timerId_);
  timerId_ = 0;
}

void CAnimateIconStatic::SetDelay(UINT milliseconds) {
  // KillTimer leaves running_ alone, so the test below still knows whether to restart.
  KillTimer();
  delay_ = milliseconds;
  if (running_) {
    timerId_ = startTimer(static_cast<int>(delay_));
    running_ = timerId_ != 0;
  }
}

bool CAnimateIconStatic::Start() {
  if (ids_.empty()) return false;
  KillTimer();
  timerId_ = startTimer(static_cast<int>(delay_));
  running_ = timerId_ != 0;
  return running_;
}

void CAnimateIconStatic::Stop() {
  if (!running_) return;
  KillTimer();
  running_ = false;
  forward_ = true;
  // Direction and position are reset before Next, which therefore shows the first icon.
  position_.reset();
  Next();
}

bool CAnimateIconStatic::Next() {
  if (ids_.empty()) return false;
  auto node = position_ ? *position_ : (forward_ ? ids_.begin() : std::prev(ids_.end()));
  if (forward_) {
    auto following = std::next(node);
    position_ = following == ids_.end() ? std::nullopt : std::optional(following);
  } else {
    position_ = node == ids_.begin() ? std::nullopt : std::optional(std::prev(node));
  }
  // An icon that cannot be loaded shows nothing; the icon shown before is let go.
  SetIcon(LoadImageResource(*node & 0xFFFF, type_, width_, height_));
  return true;
}

void CAnimateIconStatic::timerEvent(QTimerEvent* /*event*/) { Next(); }
