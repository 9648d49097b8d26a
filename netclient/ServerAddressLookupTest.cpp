// The address lookup against a web server of the test's own: a good page
// updates and saves the data-service endpoint (the address in its encoded
// form); every bad page leaves the settings as they were.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "configdb/BoundsSettings.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/TestRawSetting.h"
#include "configdb/TestVirtualStr.h"
#include "netclient/RemoteTaskExecutor.h"
#include "netclient/ServerAddressLookup.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/TestScriptedPeer.h"
#include "recorddb/ByteImage.h"

namespace {

using namespace std::string_literals;
using configdb_test::TestVirtualStr;
using corvane_test::Bytes;
using corvane_test::TestScriptedPeer;
using corvane_test::TextBytes;
using Clock = std::chrono::steady_clock;

constexpr const char* kPagePath = "/where/data.txt";
constexpr const char* kOldAddress = "10.9.9.9";
constexpr unsigned kOldPort = 1111;

Bytes Page(const std::string& status, const std::string& body, const std::string& length = "") {
  const std::string announced = length.empty() ? std::to_string(body.size()) : length;
  return TextBytes("HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + announced +
                   "\r\n\r\n" + body);
}

// The data-service endpoint as the settings file holds it.
struct StoredEndpoint {
  std::string address;  // encoded
  uint32_t port;
};

StoredEndpoint ReadStoredEndpoint() {
  configdb_test::RawSetting raw(CBoundsSettings::kName);
  CConfigDatabase db(CApplicationSettings::GetReference().GetConfigDirectory().c_str());
  EXPECT_EQ(db.RetrieveRecord(raw), 0);
  const std::vector<unsigned char>& block = raw.Bytes();
  if (block.size() < 871) return {};
  const char* text = reinterpret_cast<const char*>(&block[839]);
  return {std::string(text, strnlen(text, 32)), byteimage::GetU32(&block[835])};
}

class ServerAddressLookup : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    CApplicationSettings::SetStartupDirectory(corvane_test::ProgramRoot().Folder("config").c_str());
    static bool encoderInstalled = false;
    if (!encoderInstalled) {
      CApplicationSettings::GetReference().InstallVS(new TestVirtualStr);
      encoderInstalled = true;
    }
    ServiceTest::SetUp();
    setenv("no_proxy", "127.0.0.1", 1);
    ASSERT_TRUE(page_.Start());
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    PointSettingsAt(kOldAddress, kOldPort);
    ASSERT_TRUE(settings.SaveBoundsSettings());
    settings.SetIPURL("127.0.0.1:" + std::to_string(page_.Port()));
    settings.SetIPWebsite(settings.EncodeString(kPagePath));
    corvane::SetLookupTimeout(3000);
  }

  void ExpectEndpointUntouched() {
    const CApplicationSettings& settings = CApplicationSettings::GetReference();
    EXPECT_EQ(settings.RetrieveServerAddress(), kOldAddress);
    EXPECT_EQ(settings.RetrieveServerPortNum(), kOldPort);
    const StoredEndpoint stored = ReadStoredEndpoint();
    EXPECT_EQ(stored.address, TestVirtualStr::Encode(kOldAddress));
    EXPECT_EQ(stored.port, kOldPort);
  }

  TestScriptedPeer page_{TestScriptedPeer::RequestEnd::kHttpHead};
};

TEST_F(ServerAddressLookup, GoodPageUpdatesAndSavesTheEncodedAddress) {
  page_.Script({Page("200 OK", "10.0.0.7\0"s "5400")});
  EXPECT_TRUE(corvane::UpdateServerFromLookupPage());

  const CApplicationSettings& settings = CApplicationSettings::GetReference();
  EXPECT_EQ(settings.RetrieveServerAddress(), "10.0.0.7");
  EXPECT_EQ(settings.RetrieveServerPortNum(), 5400u);
  const StoredEndpoint stored = ReadStoredEndpoint();
  EXPECT_EQ(stored.address, TestVirtualStr::Encode("10.0.0.7"));
  EXPECT_NE(stored.address, "10.0.0.7");
  EXPECT_EQ(stored.port, 5400u);

  const std::vector<Bytes> requests = page_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string request(requests[0].begin(), requests[0].end());
  EXPECT_EQ(request.rfind("GET /where/data.txt HTTP/1.0\r\n", 0), 0u) << request;
  for (const char* header : {"\r\nUser-Agent: HttpCall\r\n", "\r\nAccept: text/*\r\n", "\r\nAccept-Language: en-us\r\n",
                             "\r\nHost: 127.0.0.1:"}) {
    EXPECT_NE(request.find(header), std::string::npos) << header << " in\n" << request;
  }
}

TEST_F(ServerAddressLookup, BadPagesLeaveTheSettingsUntouched) {
  struct Case {
    const char* name;
    Bytes reply;
  };
  const Case cases[] = {
      {"short body", Page("200 OK", "1.2.3.4\0"s)},
      {"long body", Page("200 OK", "10.0.0.7\0"s + std::string(32, '1'))},
      {"not found", Page("404 Not Found", "10.0.0.7\0"s "5400")},
      {"server error", Page("500 Internal Server Error", "10.0.0.7\0"s "5400")},
      {"name for an address", Page("200 OK", "db.example\0"s "5400")},
      {"port out of range", Page("200 OK", "10.0.0.7\0"s "70000")},
      {"no port", Page("200 OK", "10.0.0.7\0"s)},
      {"port with garbage", Page("200 OK", "10.0.0.7\0"s "54;rm")},
      {"huge Content-Length", Page("200 OK", "10.0.0.7\0"s "5400", "99999999999")},
      {"body past its Content-Length", TextBytes("HTTP/1.0 200 OK\r\n\r\n" + std::string(1 << 20, '7'))},
      {"no reply", {}},
      {"not HTTP", TextBytes("10.0.0.7\0"s "5400")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page_.Script({c.reply});
    const auto start = Clock::now();
    EXPECT_FALSE(corvane::UpdateServerFromLookupPage());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    ExpectEndpointUntouched();
  }
  EXPECT_EQ(page_.Exchanges(), static_cast<int>(std::size(cases)));
}

TEST_F(ServerAddressLookup, RedirectToAnotherPageIsFollowed) {
  const std::string moved = "HTTP/1.0 302 Found\r\nLocation: /moved.txt\r\nContent-Length: 0\r\n\r\n";
  page_.Script({TextBytes(moved), Page("200 OK", "10.0.0.8\0"s "5401")});
  EXPECT_TRUE(corvane::UpdateServerFromLookupPage());
  EXPECT_EQ(CApplicationSettings::GetReference().RetrieveServerAddress(), "10.0.0.8");
  const std::vector<Bytes> requests = page_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string second(requests[1].begin(), requests[1].end());
  EXPECT_EQ(second.rfind("GET /moved.txt HTTP/1.0\r\n", 0), 0u) << second;
}

TEST_F(ServerAddressLookup, SilentServerTimesOut) {
  page_.SetStall(true);
  corvane::SetLookupTimeout(500);
  const auto start = Clock::now();
  EXPECT_FALSE(corvane::UpdateServerFromLookupPage());
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(450));
  EXPECT_LT(elapsed, std::chrono::seconds(3));
  ExpectEndpointUntouched();
}

TEST_F(ServerAddressLookup, MissingOrUnusableSettingsAskNoServer) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  const CString host = settings.RetrieveIPURL();
  struct Case {
    const char* name;
    CString host;
    CString path;
  };
  const Case cases[] = {
      {"no page path", host, ""},
      {"no host", "", kPagePath},
      {"host with a path", "127.0.0.1/x", kPagePath},
      {"host with credentials", "user@127.0.0.1", kPagePath},
      {"port out of range", "127.0.0.1:70000", kPagePath},
      {"blank in the path", host, "/where data.txt"},
  };
  page_.Script({Page("200 OK", "10.0.0.7\0"s "5400")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetIPURL(c.host);
    settings.SetIPWebsite(settings.EncodeString(c.path.c_str()));
    EXPECT_FALSE(corvane::UpdateServerFromLookupPage());
    ExpectEndpointUntouched();
  }
  EXPECT_EQ(page_.Exchanges(), 0);
  // A path without its leading slash gets one.
  settings.SetIPURL(host);
  settings.SetIPWebsite(settings.EncodeString("where/data.txt"));
  EXPECT_TRUE(corvane::UpdateServerFromLookupPage());
}

TEST_F(ServerAddressLookup, ExecutorRetriesAtTheAddressThePageNames) {
  // The stored endpoint is dead; the page names the running data service.
  PointSettingsAt("127.0.0.1", corvane_test::ClosedPort());
  page_.Script({Page("200 OK", "127.0.0.1\0"s + std::to_string(Service().Port()))});
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(executor.GetErrorCode(), 0);
  EXPECT_EQ(executor.GetResultString(), "Data service ready");
  EXPECT_EQ(page_.Exchanges(), 1);
  EXPECT_EQ(ReadStoredEndpoint().port, Service().Port());

  // A page that names no usable endpoint: no retry, the executor's text.
  PointSettingsAt("127.0.0.1", corvane_test::ClosedPort());
  page_.Script({Page("200 OK", "1.2.3.4\0"s)});
  CRemoteTaskExecutor refused;
  EXPECT_EQ(refused.DoTask(new CPingTask(), nullptr), CRemoteTaskExecutor::kFailed);
  EXPECT_EQ(refused.GetErrorCode(), -2);
  EXPECT_EQ(refused.GetResultString(), "Error connecting to Server");
}

}  // namespace
