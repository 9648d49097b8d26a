#pragma once
// Finds and removes garbage after the end of the texts of a 323-byte stored
// customer record: every field is a zero-ended text padded with zero bytes,
// and older writers left other bytes behind the terminating zero.

class CUncorruptCustomerBuffer {
 public:
  // Zeroes every byte of the span [start, end) after its first zero byte; a
  // span without a zero byte is left as it is.
  void ZeroEndString(unsigned char* record, int start, int end);
  // The record offset of the first non-zero byte after the span's first zero
  // byte; 0 when there is none.
  int EvalString(unsigned char* record, int start, int end);
  // True when a text field, a 2-byte number field or the identifier is damaged.
  bool DebugStringFields(unsigned char* record);
  // Repairs the text fields and the identifier; number fields are untouched.
  void FixStringFields(unsigned char* record);
};
