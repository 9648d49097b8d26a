#pragma once
// The test data service on a temporary data root, with the application
// settings pointing the data-service endpoint at it, and short time-outs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configdb/ApplicationSettings.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestDataService.h"
#include "netclient/TestLoopback.h"
#include "netclient/WinSocket.h"
#include "testsupport/TempDataRoot.h"

namespace corvane_test {

// A ping whose endpoint and lookup the test decides.
class SteeredPing : public CPingTask {
 public:
  SteeredPing(unsigned port, unsigned portAfterLookup, bool lookupWorks, int& lookups)
      : port_(port), after_(portAfterLookup), works_(lookupWorks), lookups_(lookups) {}
  CString GetServerAddress() override { return "127.0.0.1"; }
  unsigned GetServerPortNumber() override { return port_; }
  bool GetServerUpdate() override {
    ++lookups_;
    if (works_) port_ = after_;
    return works_;
  }

 private:
  unsigned port_;
  unsigned after_;
  bool works_;
  int& lookups_;
};

// The runs of a task whose first connect fails: one lookup, then one retry.
struct LookupRetryCase {
  const char* name;
  bool lookupWorks;
  bool retryReachesService;
  bool succeeds;
  int code;
  const char* text;
};
inline constexpr LookupRetryCase kLookupRetryCases[] = {
    {"lookup finds the service", true, true, true, 0, "Data service ready"},
    {"lookup fails", false, false, false, -2, "Error connecting to Server"},
    {"retry fails too", true, false, false, -2, "Error connecting to Server"},
};

// One data root and one settings singleton for the whole test program.
inline testsupport::TempDataRoot& ProgramRoot() {
  static testsupport::TempDataRoot root;
  return root;
}

class ServiceTest : public ::testing::Test {
 protected:
  static constexpr int kShortTimeoutMs = 400;

  void SetUp() override {
    CApplicationSettings::SetStartupDirectory(ProgramRoot().Folder("config").c_str());
    service_ = std::make_unique<TestDataService>(ProgramRoot().Folder("service" + std::to_string(++count_)));
    ASSERT_TRUE(service_->Start());
    PointSettingsAt("127.0.0.1", service_->Port());
    saved_ = CWinSocket::GetDefaultTimeouts();
    CWinSocket::SetDefaultTimeouts({kShortTimeoutMs, 5000, 5000});
  }
  void TearDown() override {
    CWinSocket::SetDefaultTimeouts(saved_);
    service_.reset();
  }

  static void PointSettingsAt(const char* address, unsigned port) {
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    settings.SetServerAddress(settings.EncodeString(address));
    settings.SetServerPortNum(port);
  }

  static void PointQueryServerAt(const char* address, unsigned port) {
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    settings.SetQueryServerAddress(settings.EncodeString(address));
    settings.SetQueryServerPortNum(port);
  }

  TestDataService& Service() { return *service_; }

 private:
  std::unique_ptr<TestDataService> service_;
  SocketTimeouts saved_;
  inline static int count_ = 0;
};

}  // namespace corvane_test
