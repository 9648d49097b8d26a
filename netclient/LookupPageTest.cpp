// The body of the address-lookup page: what is stored and what is refused.

#include <gtest/gtest.h>

#include <string>

#include "netclient/LookupPage.h"

namespace {

// The body is a std::string because it holds zero bytes, which a plain C string could not carry.
struct PageCase {
  std::string body;
  bool accepted;
  const char* address;
  unsigned port;
};

TEST(LookupPage, SplitsAddressAndPortAndRefusesWhatCannotBeUsed) {
  using namespace std::string_literals;
  // Adjacent literals are joined before the s suffix applies, so the length counts the zero byte
  // and all that follows it. The split is needed: written together, "\05400" would be read as the
  // octal escape \054 followed by "00".
  const PageCase cases[] = {
      {"10.0.0.7\0"s "5400", true, "10.0.0.7", 5400},                  // 13 bytes
      {"192.168.100.200\0"s "65535\r\n", true, "192.168.100.200", 65535},
      {"10.0.0.7\0"s "1\0\0"s, true, "10.0.0.7", 1},
      {"1.2.3.4\0"s "1", true, "1.2.3.4", 1},                          // 9 bytes, the least
      {"1.2.3.4\0"s, false, "", 0},                                     // 8 bytes
      {"10.0.0.7\0"s + std::string(32, '0'), false, "", 0},            // 41 bytes
      {"10.0.0.7\0"s "    ", false, "", 0},                            // no port: port 0
      {"10.0.0.7\0"s "0", false, "", 0},
      {"10.0.0.7\0"s "65536", false, "", 0},
      {"10.0.0.7\0"s "99999999", false, "", 0},
      {"10.0.0.7\0"s "54x0", false, "", 0},
      {"10.0.0.75400", false, "", 0},                                   // no zero byte
      {"server.lan\0"s "5400", false, "", 0},                          // a name
      {"010.0.0.7\0"s "5400", false, "", 0},                           // zero-padded
      {"10.0.7\0"s "5400", false, "", 0},                              // short form
      {"10.0.0.256\0"s "5400", false, "", 0},
      {" 10.0.0.7\0"s "5400", false, "", 0},
  };
  for (const PageCase& c : cases) {
    corvane::LookupResult result;
    // A marker value: a refused page must leave it standing, which shows that nothing is written
    // before all checks have passed.
    result.address = "unchanged";
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.body.data());
    // The size comes from the string, not from a search for a zero, so the bytes after the
    // separator are passed too.
    EXPECT_EQ(corvane::ParseLookupPage(bytes, c.body.size(), result), c.accepted) << c.body;
    if (c.accepted) {
      EXPECT_EQ(result.address, c.address);
      EXPECT_EQ(result.port, c.port);
    } else {
      EXPECT_EQ(result.address, "unchanged");
    }
  }
}

}  // namespace
