#pragma once
// The named locks of the workstation: a lock file below the data root
// (<root>/run/<name>.lock) held with an exclusive flock. A lock is "taken"
// by one holder at a time, across processes and within one (every
// CNamedLock opens the file anew); the system frees it when its holder's
// process ends, so a holder that died never blocks a start. Programs on
// different data roots never meet.
//
// Two locks serve the start-up:
//   single instance  marks the running workstation of a data root;
//   hand-over        held by a workstation that restarts itself, so its
//                    successor waits until it has ended.

#include <functional>
#include <string>

class CNamedLock {
 public:
  // The outcome of Create.
  enum class Result {
    kTaken,         // this object holds the lock now
    kHeldElsewhere, // another holder has it (the name "already exists")
    kUnavailable,   // no lock file could be made; nobody holds it here
  };

  static constexpr const char* kSingleInstance = "{C0F409D8-4E23-44CF-B4E2-29F2701D0EE3}";
  static constexpr const char* kHandOver = "{C06AD9B5-CADF-4ECE-A63A-DFB581F68B5A}";

  explicit CNamedLock(std::string name);
  ~CNamedLock();
  CNamedLock(const CNamedLock&) = delete;
  CNamedLock& operator=(const CNamedLock&) = delete;

  // Takes the lock unless another holder has it. Taking a lock already held
  // by this object answers kTaken again.
  Result Create();
  // Lets the lock go (nothing when not held).
  void Close();
  bool IsHeld() const { return fd_ != -1; }

  // The lock file of a name below the current data root.
  static std::string PathOf(const std::string& name);

 private:
  std::string name_;
  int fd_ = -1;
};

// Waits while a restarting predecessor holds the hand-over lock: up to 25
// tries with a pause (200 ms) after each failed one; a try that finds it free
// takes it and lets it go at once. Answers the number of tries made; after
// the 25th failed try the start goes on anyway. The pause is the caller's
// to replace (tests count the tries instead of waiting).
int WaitForHandOver(const std::function<void(int milliseconds)>& pause = {});

inline constexpr int kHandOverTries = 25;
inline constexpr int kHandOverPauseMs = 200;
