// The remote client over loopback: a name search answered with 1,000
// customers (one foot report each) through the executor, which connects,
// sends, receives and decodes the reports and makes the customers, against
// reading the very same reply over a plain socket in the same run. The test
// data service answers both from memory (the reply of one real search on
// its database), so the server's database work is not measured.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "configdb/ApplicationSettings.h"
#include "mfc/StringFormat.h"
#include "netclient/FootReportTasks.h"
#include "netclient/RemoteTaskExecutor.h"
#include "netclient/TestDataService.h"
#include "recorddb/ByteImage.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr int kCustomers = 1000;
const char* const kName = "Benchmark";

// The service is made inside the static's constructor, after the library's
// own statics, so that it is closed before they go at exit.
struct Served {
  Served();
  testsupport::TempDataRoot root;
  std::unique_ptr<corvane_test::TestDataService> service;
  corvane_test::Bytes request;
  std::size_t replyBytes = 0;
};

Served::Served() {
  service = std::make_unique<corvane_test::TestDataService>(root.Folder("service"));
  CClientDatabase& db = service->Database();
  {
    CClientDatabase::CWriteTransaction transaction(db);
    for (int i = 0; i < kCustomers; ++i) {
      const std::string id = mfc::FormatString("R%06d", i);
      db_Client c{};
      byteimage::SetFieldText(c.LastName, kName);
      byteimage::SetFieldText(c.FirstName, mfc::FormatString("F%04d", i).c_str());
      byteimage::SetFieldText(c.ID, id.c_str());
      CCustomer customer(c);
      db.InsertCustomer(customer);
      db_FootRecord f{};
      byteimage::SetFieldText(f.ID, id.c_str());
      for (int r = 0; r < CFoot::kRows; ++r) {
        for (int k = 0; k < CFoot::kColumns; ++k) f.RawData[r][k] = static_cast<uint16_t>(i + r * k);
      }
      f.Date = 1700000000 + i;
      CFoot foot(f);
      db.InsertFoot(foot);
    }
    transaction.Commit();
  }
  service->Start();
  CApplicationSettings::SetStartupDirectory(root.Folder("config").c_str());
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  settings.SetServerAddress("127.0.0.1");
  settings.SetServerPortNum(service->Port());

  // One real search; later ones are answered with its reply.
  const std::string name = kName;
  request = corvane_test::BuildRequest(87, corvane_test::Bytes(name.begin(), name.end()));
  CRemoteTaskExecutor executor;
  auto* task = new CFootReportByNameTask(kName, "");
  if (executor.DoTask(task, nullptr) != CRemoteTaskExecutor::kSucceeded || task->GetReportList()->Count() != kCustomers) {
    std::abort();
  }
  const corvane_test::Bytes reply = service->LastReply();
  replyBytes = reply.size();
  service->ScriptReply(87, reply);
}

Served& Service() {
  static Served served;
  return served;
}

void BM_NameSearchThroughExecutor(benchmark::State& state) {
  Served& served = Service();
  for (auto _ : state) {
    CRemoteTaskExecutor executor;
    auto* task = new CFootReportByNameTask(kName, "");
    if (executor.DoTask(task, nullptr) != CRemoteTaskExecutor::kSucceeded) state.SkipWithError("search failed");
    std::unique_ptr<CSmartByteRecordList> customers(task->StealRecordList());
    if (customers == nullptr || customers->GetCount() != kCustomers) state.SkipWithError("wrong customer count");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * served.replyBytes));
  state.counters["reply_bytes"] = static_cast<double>(served.replyBytes);
}
BENCHMARK(BM_NameSearchThroughExecutor)->Unit(benchmark::kMicrosecond);

// The same exchange with nothing but a socket: connect, send, read to the end.
void BM_SameReplyOverPlainSocket(benchmark::State& state) {
  Served& served = Service();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(served.service->Port());
  std::vector<unsigned char> buffer(served.replyBytes + 0x8000);
  for (auto _ : state) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) state.SkipWithError("connect");
    send(fd, served.request.data(), served.request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    std::size_t received = 0;
    for (ssize_t n; (n = recv(fd, buffer.data() + received, buffer.size() - received, 0)) > 0;) {
      received += static_cast<std::size_t>(n);
    }
    close(fd);
    if (received != served.replyBytes) state.SkipWithError("short reply");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * served.replyBytes));
}
BENCHMARK(BM_SameReplyOverPlainSocket)->Unit(benchmark::kMicrosecond);

}  // namespace
