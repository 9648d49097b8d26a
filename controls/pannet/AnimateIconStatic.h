#pragma once
// A static that shows a sequence of icon resources one after another on a
// timer, forward or in reverse, starting over after the last. Stopping shows
// the first icon again; the last icon shown stays on the control.

#include <list>
#include <optional>

#include "mfcgui/Resources.h"
#include "mfcgui/Static.h"

class CAnimateIconStatic : public CStatic {
  Q_OBJECT

 public:
  explicit CAnimateIconStatic(QWidget* parent = nullptr);
  ~CAnimateIconStatic() override;

  void Add(UINT id) { ids_.push_back(id); }
  void Add(const std::list<UINT>& ids) { ids_.insert(ids_.end(), ids.begin(), ids.end()); }
  void ClearList();
  // Size asked of the image loader (0 x 0: the resource's own size).
  void SetDimensions(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetType(UINT type) { type_ = type; }
  void SetForward() { forward_ = true; }
  void SetReverse() { forward_ = false; }
  // Stops the timer, stores the delay and starts again when it was running.
  void SetDelay(UINT milliseconds);

  // Starts (or restarts) the timer; false when there are no ids or no timer.
  bool Start();
  // When running: stops, goes back to forward and shows the first icon.
  void Stop();
  // Shows the next icon of the sequence; false when there are no ids.
  bool Next();

  bool IsRunning() const { return running_; }
  UINT GetDelay() const { return delay_; }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void KillTimer();

  std::list<UINT> ids_;
  int width_ = 0;
  int height_ = 0;
  std::optional<std::list<UINT>::iterator> position_;
  UINT delay_ = 1000;
  UINT type_ = IMAGE_ICON;
  bool running_ = false;
  bool forward_ = true;
  int timerId_ = 0;
};
