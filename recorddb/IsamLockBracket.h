#pragma once
// Holds the ISAM library's lock control for the lifetime of the object: one
// member call, or a whole key listing.

#include "isam/Isam.h"

class CIsamLockBracket {
 public:
  CIsamLockBracket() { isam::LockControl(2); }
  ~CIsamLockBracket() { isam::LockControl(0); }
  CIsamLockBracket(const CIsamLockBracket&) = delete;
  CIsamLockBracket& operator=(const CIsamLockBracket&) = delete;
};
