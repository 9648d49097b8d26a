// Reading the address-lookup page's body.

#include "netclient/LookupPage.h"

#include <arpa/inet.h>

#include <cstring>

namespace corvane {

namespace {

// The address as inet_pton reads it and inet_ntop writes it back: no names,
// no short, octal or zero-padded forms.
bool IsCanonicalAddress(const CString& text) {
  in_addr address{};
  // inet_pton returns 1 only for a valid address; 0 and -1 both count as refusal.
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
  char back[INET_ADDRSTRLEN] = {};
  return inet_ntop(AF_INET, &address, back, sizeof back) != nullptr && text == back;
}

bool IsTrailer(unsigned char c) { return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ParseLookupPage(const unsigned char* body, unsigned long length, LookupResult& result) {
  if (body == nullptr || length < kLookupPageMinBytes || length > kLookupPageMaxBytes) return false;
  const auto* zero = static_cast<const unsigned char*>(std::memchr(body, 0, length));
  if (zero == nullptr) return false;
  const CString address(reinterpret_cast<const char*>(body), static_cast<std::size_t>(zero - body));
  if (!IsCanonicalAddress(address)) return false;

  const unsigned char* at = zero + 1;
  const unsigned char* end = body + length;
  unsigned long port = 0;
  int digits = 0;
  for (; at < end && *at >= '0' && *at <= '9'; ++at) {
    port = port * 10 + (*at - '0');
    // Five digits are enough for 65535. Stopping at the sixth keeps the number below 1000000, so
    // it cannot overflow; leading zeros count too, so "005400" is refused.
    if (++digits > 5) return false;
  }
  // After the digits only trailer bytes may follow up to the end, so "54x0" fails at the "x".
  for (; at < end; ++at) {
    if (!IsTrailer(*at)) return false;
  }
  if (digits == 0 || port == 0 || port > 65535) return false;
  result.address = address;
  result.port = static_cast<unsigned>(port);
  return true;
}

}  // namespace corvane
