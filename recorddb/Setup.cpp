/*
 * Starts the library through one static object and keeps the outcome for later callers.
 */
#include "recorddb/Setup.h"

#include "isam/Isam.h"
#include "mfc/ByteOrder.h"

short CSetup::Error = 0;

short CSetup::StartError(short code, const unsigned char* stateBlock) {
  if (code == 0) return 0;
  if (stateBlock == nullptr) return -1;
  return byteimage::GetI16(stateBlock + isam::kFileErrorOffset);
}

CSetup::CSetup() {
  const short code = isam::Start(22, 16, 32, 22, 0, 0, 0, 0);
  Error = StartError(code, isam::StateBlock(isam::CurrentInstance()));
}

CSetup::~CSetup() { isam::Stop(); }

short CSetup::Init() {
  // A failed start is not tried again: later calls skip the constructor and answer the stored
  // Error.
  static CSetup setup;  // made on the first call, destroyed at process exit
  return Error;
}
