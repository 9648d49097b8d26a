/*
 * Reads and writes the board's memory, either in an array held by the object or over the block
 * port. The array version clips at its end and answers how much fitted, while the port version
 * sends the address once and then relies on the board advancing it with each byte.
 */
#include "mill/BoardMemory.h"

int CSimulatedBoardMemory::Read(unsigned short address, unsigned char* buffer, int count) {
  int n = 0;
  // Stops at the end of the array: ten bytes asked for at address 250 give six.
  for (; n < count && address + n < kSize; ++n) buffer[n] = bytes_[address + n];
  return n;
}

int CSimulatedBoardMemory::Write(unsigned short address, const unsigned char* buffer, int count) {
  int n = 0;
  for (; n < count && address + n < kSize; ++n) bytes_[address + n] = buffer[n];
  return n;
}

void CPortBoardMemory::SetAddress(unsigned short address) {
  ports_.Block().WriteByte(kSetAddress);
  ports_.Block().WriteByte(static_cast<unsigned char>(address & 0xFF));
  ports_.Block().WriteByte(static_cast<unsigned char>(address >> 8));
}

int CPortBoardMemory::Read(unsigned short address, unsigned char* buffer, int count) {
  SetAddress(address);
  for (int i = 0; i < count; ++i) {
    // The latch command has to come before the read, since it puts the byte on the state port.
    ports_.Block().WriteByte(kLatch);
    buffer[i] = ports_.State().ReadByte();
  }
  return count;
}

int CPortBoardMemory::Write(unsigned short address, const unsigned char* buffer, int count) {
  SetAddress(address);
  for (int i = 0; i < count; ++i) {
    ports_.Block().WriteByte(kWrite);
    ports_.Block().WriteByte(buffer[i]);
  }
  return count;
}
