#pragma once
// The stored-string encoder: the settings keep addresses and credentials in
// the form this interface makes. The workstation supplies the implementation
// and hands it to the settings, which own and delete it.
//
// What the settings require: DecodeString(EncodeString(t)) == t for every
// text; EncodeString returns exactly as many characters as it is given, none
// of them a zero byte; both are stateless and cannot fail.

#include "mfc/MfcTypes.h"

class CVirtualStr {
 public:
  virtual ~CVirtualStr() = 0;
  // Scrambles length bytes in place; UnscrambleBytes undoes it.
  virtual void ScrambleBytes(unsigned char* buffer, int length) = 0;
  virtual void UnscrambleBytes(unsigned char* buffer, int length) = 0;
  // One output character for each input character.
  virtual CString EncodeString(const char* text) = 0;
  virtual CString DecodeString(const char* text) = 0;
  // A second encoding into printable characters, and its inverse.
  virtual CString PackToText(const char* text) = 0;
  virtual CString UnpackText(const char* text) = 0;

  CVirtualStr(const CVirtualStr&) = default;
  CVirtualStr& operator=(const CVirtualStr&) = default;

 protected:
  CVirtualStr() = default;
};

inline CVirtualStr::~CVirtualStr() = default;
