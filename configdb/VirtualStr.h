#pragma once
// The stored-string encoder. The workstation implements it and hands one to
// the settings object (CApplicationSettings::InstallVS), which owns it from
// then on and deletes it through the virtual destructor.
//
// What the settings rely on: EncodeString returns exactly as many characters
// as it is given, none of them a zero byte, so an encoded text fits the same
// fixed field as the plain one; DecodeString(EncodeString(t)) == t; both are
// stateless and cannot fail.

#include "mfc/MfcTypes.h"

class CVirtualStr {
 public:
  virtual ~CVirtualStr() = 0;
  virtual void ScrambleBytes(unsigned char* bytes, int length) = 0;
  virtual void UnscrambleBytes(unsigned char* bytes, int length) = 0;
  virtual CString EncodeString(const char* text) = 0;
  virtual CString DecodeString(const char* text) = 0;
  virtual CString PackToText(const char* text) = 0;
  virtual CString UnpackText(const char* text) = 0;
};

inline CVirtualStr::~CVirtualStr() = default;
