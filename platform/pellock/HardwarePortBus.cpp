/*
 * Gives byte access to a range of x86 ports on Linux: Open gains the right through ioperm and the
 * destructor gives it back. On other platforms Open answers null, so no such bus comes to exist.
 */
#include "pellock/HardwarePortBus.h"

#include <cerrno>
#include <cstring>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define PELLOCK_HAS_PORT_IO 1
#else
#define PELLOCK_HAS_PORT_IO 0
#endif

namespace pellock {

std::unique_ptr<CHardwarePortBus> CHardwarePortBus::Open(unsigned short first, unsigned short count,
                                                         std::string& error) {
#if PELLOCK_HAS_PORT_IO
  // The sum is an int and cannot wrap: 0x3FE + 4 gives 0x402 and is refused, 0x3FC + 4 gives 0x400
  // and passes.
  if (count == 0 || first + count > 0x400) {
    error = "port range must lie below 0x400";
    return nullptr;
  }
  if (ioperm(first, count, 1) != 0) {
    error = std::string("port access refused: ") + std::strerror(errno);
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<CHardwarePortBus>(new CHardwarePortBus(first, count));
#else
  (void)first;
  (void)count;
  error = "this platform has no port I/O";
  return nullptr;
#endif
}

CHardwarePortBus::~CHardwarePortBus() {
#if PELLOCK_HAS_PORT_IO
  ioperm(first_, count_, 0);
#endif
}

unsigned char CHardwarePortBus::ReadByte(unsigned short port) {
#if PELLOCK_HAS_PORT_IO
  if (Covers(port)) return inb(port);
#else
  (void)port;
#endif
  return 0xFF;
}

void CHardwarePortBus::WriteByte(unsigned short port, unsigned char value) {
#if PELLOCK_HAS_PORT_IO
  // outb takes the value first and the port second.
  if (Covers(port)) outb(value, port);
#else
  (void)port;
  (void)value;
#endif
}

}  // namespace pellock
