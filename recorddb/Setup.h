#pragma once
// The process-wide start and stop of the ISAM library: started once, on the
// first database or record file, stopped when the process exits.

class CSetup {
 public:
  // Makes sure the library has been started; answers the start-up's outcome.
  static short Init();
  virtual ~CSetup();

  // 0 when the library started, else its file-level error (-1 without one).
  static short Error;

  // The outcome of a start-up call: 0, the state block's file-level error,
  // or -1 when there is no state block.
  static short StartError(short code, const unsigned char* stateBlock);

  CSetup(const CSetup&) = delete;
  CSetup& operator=(const CSetup&) = delete;

 private:
  CSetup();
};
