#pragma once
// The test data service on a temporary data root, with the application
// settings pointing the data-service endpoint at it, and short time-outs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configdb/ApplicationSettings.h"
#include "netclient/TestDataService.h"
#include "netclient/WinSocket.h"
#include "testsupport/TempDataRoot.h"

namespace corvane_test {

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
    settings.SetServerAddress(address);
    settings.SetServerPortNum(port);
  }

  TestDataService& Service() { return *service_; }

 private:
  std::unique_ptr<TestDataService> service_;
  SocketTimeouts saved_;
  inline static int count_ = 0;
};

}  // namespace corvane_test
