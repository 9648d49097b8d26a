#pragma once
// The address-lookup page: a body of 9 to 40 bytes holding the data
// service's address, one zero byte and its port in decimal.
//
// A page is accepted only when the address is a dotted-decimal IPv4 address
// in its canonical form (the transport connects to no other) and the port is
// 1..65535, written as digits that only blanks, line ends or zero bytes may
// follow. A page without a zero byte, or with no port, has no usable port
// and is refused.

#include "mfc/MfcTypes.h"

namespace corvane {

inline constexpr unsigned long kLookupPageMinBytes = 9;
inline constexpr unsigned long kLookupPageMaxBytes = 40;

struct LookupResult {
  CString address;
  unsigned port = 0;
};

// Splits and checks the body; the result is written only when it is accepted.
bool ParseLookupPage(const unsigned char* body, unsigned long length, LookupResult& result);

}  // namespace corvane
