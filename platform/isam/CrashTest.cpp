// A child process writes records and is killed with SIGKILL at random
// moments; after each kill the pair must reopen with every write that
// returned 0, and each index must hold exactly one key per record that
// should have one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "isam/Isam.h"
#include "isam/IsamTestFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

struct Child {
  pid_t pid = -1;
  int output = -1;
};

Child Spawn(const std::string& folder, long first, unsigned seed) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string firstText = std::to_string(first), seedText = std::to_string(seed);
    execl(ISAM_CRASH_CHILD, ISAM_CRASH_CHILD, folder.c_str(), firstText.c_str(), seedText.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads the child's reports until it has made at least `lines` writes (or
// three seconds passed), so that each kill hits a child at work.
std::string ReadReports(int fd, int lines) {
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::count(text.begin(), text.end(), '\n') < lines && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  return text;
}

std::string ReadAll(int fd, std::string text) {
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  close(fd);
  return text;
}

TEST(IsamCrash, KilledWritersLoseNoReturnedWrite) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("crash");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(isam::Start(22, 16, 32, 22), isam::kOk);
  std::mt19937 random(20261217);
  std::map<long, int32_t> acknowledged;  // record number -> least version it must have
  long next = 0;
  int kills = 0;
  long reported = 0;

  for (int round = 0; round < 25; ++round) {
    Child child = Spawn(folder, next, static_cast<unsigned>(random()));
    ASSERT_GT(child.pid, 0);
    std::string reports = ReadReports(child.output, static_cast<int>(5 + random() % 30));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFSIGNALED(status)) ++kills;
    std::istringstream lines(ReadAll(child.output, std::move(reports)));
    char what = 0;
    long n = 0;
    int32_t version = 0;
    while (lines >> what >> n >> version) {
      ++reported;
      acknowledged[n] = std::max(acknowledged.count(n) ? acknowledged[n] : 0, version);
      next = std::max(next, n + 1);
    }

    isamtest::Description d(folder, "crash", true);
    ASSERT_EQ(isam::OpenFiles(&d.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
    const isam::FileNumber f = d.file.resultFileNumber;
    std::vector<uint8_t> buffer(8192);
    for (const auto& [number, least] : acknowledged) {
      auto target = isamtest::CodeTarget("R" + std::to_string(number));
      isam::Length length = static_cast<isam::Length>(buffer.size());
      ASSERT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), target.data(), buffer.data(), &length),
                isam::kOk)
          << "record " << number << " lost in round " << round;
      EXPECT_GE(isamtest::ValueOf(buffer.data()), least) << "rewrite of " << number << " lost";
    }
    // Every record, also one whose report the kill cut off, has exactly its keys.
    long records = 0, named = 0;
    isam::Length length = static_cast<isam::Length>(buffer.size());
    for (isam::Code c = isam::FirstVariableRecord(f, buffer.data(), &length); c == isam::kOk;
         length = static_cast<isam::Length>(buffer.size()), c = isam::NextVariableRecord(f, buffer.data(), &length)) {
      ++records;
      if (buffer[12] != 0) ++named;
      const long number = std::atol(reinterpret_cast<char*>(buffer.data()) + 1);
      next = std::max(next, number + 1);
      auto target = isamtest::CodeTarget(isamtest::CodeOf(buffer.data()));
      EXPECT_NE(isam::FindKey(static_cast<isam::FileNumber>(f + 1), target.data()), 0);
    }
    EXPECT_EQ(isam::CountRecords(f), records);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 1)), records);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 2)), named);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 3)), records);
    long walked = 0;  // each key leads to its record
    for (isam::Code c = isam::FirstVariableRecord(static_cast<isam::FileNumber>(f + 2), buffer.data(), &length);
         c == isam::kOk; length = static_cast<isam::Length>(buffer.size()),
                    c = isam::NextVariableRecord(static_cast<isam::FileNumber>(f + 2), buffer.data(), &length)) {
      ++walked;
    }
    EXPECT_EQ(walked, named);
    ASSERT_EQ(isam::CloseFile(f), isam::kOk);

    sqlite3* db = nullptr;
    const std::string data = folder + "crash.dat";
    ASSERT_EQ(sqlite3_open(data.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
  }
  EXPECT_GT(kills, 20);                     // the children really died mid-run
  EXPECT_GE(reported, 25 * 5);              // and got real work done
  isam::Stop();
}

}  // namespace
