#pragma once
// The interface through which the client database scrambles the stored form
// of a foot before it is written and unscrambles it after it is read. The
// workstation supplies the implementation; the database that is given one
// owns it and deletes it through the virtual destructor.
//
// What the database requires of an implementation:
// - it works in place on a stored foot record of at least 1252 bytes and
//   returns the pointer it was given;
// - bytes 0 to 81 (scan site, ID, scan date, local foot number: the bytes the
//   component file's keys are built from) are never changed;
// - Unscramble(Scramble(record)) gives the record back;
// - for the database's fixed test input, Scramble yields the database's fixed
//   expected bytes (see BuffererKnownAnswer.h).

class CBufferer {
 public:
  virtual ~CBufferer() = 0;
  virtual unsigned char* Scramble(unsigned char* record) = 0;
  virtual unsigned char* Unscramble(unsigned char* record) = 0;

  CBufferer(const CBufferer&) = default;
  CBufferer& operator=(const CBufferer&) = default;

 protected:
  CBufferer() = default;
};

inline CBufferer::~CBufferer() = default;
