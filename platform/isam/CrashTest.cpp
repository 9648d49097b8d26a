// A child process writes records and is killed with SIGKILL at random
// moments; after each kill the pair must reopen with every write that
// returned 0, and each index must hold exactly one key per record that
// should have one. A second child writes brackets over two pairs: after each
// kill both pairs hold every bracket whole or not at all.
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

Child Spawn(const std::string& folder, long first, unsigned seed, const char* mode = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    const std::string firstText = std::to_string(first), seedText = std::to_string(seed);
    execl(ISAM_CRASH_CHILD, ISAM_CRASH_CHILD, folder.c_str(), firstText.c_str(), seedText.c_str(), mode,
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

// Starts a child, lets it report at least `lines` writes, kills it at a
// random moment after that and hands back every line it reported.
std::string RunAndKill(const std::string& folder, long first, std::mt19937& random, int lines, int& kills,
                       const char* mode = nullptr) {
  Child child = Spawn(folder, first, static_cast<unsigned>(random()), mode);
  if (child.pid <= 0) return {};
  std::string reports = ReadReports(child.output, lines);
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (WIFSIGNALED(status)) ++kills;
  return ReadAll(child.output, std::move(reports));
}

// Folds reported lines into record number -> least version it must have.
long Acknowledge(const std::string& reports, std::map<long, int32_t>& acknowledged, long& next) {
  std::istringstream lines(reports);
  char what = 0;
  long n = 0, count = 0;
  int32_t version = 0;
  while (lines >> what >> n >> version) {
    ++count;
    acknowledged[n] = std::max(acknowledged.count(n) ? acknowledged[n] : 0, version);
    next = std::max(next, n + 1);
  }
  return count;
}

void ExpectIntact(const std::string& dataFile) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dataFile.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << dataFile;
  sqlite3_finalize(check);
  sqlite3_close(db);
}

class IsamCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    ASSERT_EQ(isam::Start(22, 16, 32, 22), isam::kOk);
  }
  void TearDown() override { isam::Stop(); }

  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("crash");
  std::map<long, int32_t> acknowledged;  // record number -> least version it must have
  long next = 0;
  int kills = 0;
  long reported = 0;
};

TEST_F(IsamCrash, KilledWritersLoseNoReturnedWrite) {
  std::mt19937 random(20261217);

  for (int round = 0; round < 25; ++round) {
    const std::string reports = RunAndKill(folder, next, random, static_cast<int>(5 + random() % 30), kills);
    reported += Acknowledge(reports, acknowledged, next);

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
    ExpectIntact(folder + "crash.dat");
  }
  EXPECT_GT(kills, 20);                     // the children really died mid-run
  EXPECT_GE(reported, 25 * 5);              // and got real work done
}

// Record number -> version of every record in a pair, walked in file order.
std::map<long, int32_t> Versions(isam::FileNumber f) {
  std::map<long, int32_t> versions;
  std::vector<uint8_t> buffer(8192);
  isam::Length length = static_cast<isam::Length>(buffer.size());
  for (isam::Code c = isam::FirstVariableRecord(f, buffer.data(), &length); c == isam::kOk;
       length = static_cast<isam::Length>(buffer.size()), c = isam::NextVariableRecord(f, buffer.data(), &length)) {
    versions[std::atol(reinterpret_cast<char*>(buffer.data()) + 1)] = isamtest::ValueOf(buffer.data());
  }
  return versions;
}

TEST_F(IsamCrash, KilledBracketsOverTwoFilesStayWhole) {
  std::mt19937 random(20261218);

  // Every other round the pairs stay open here while the child writes and
  // dies: a process holding the files meets the crash's leftovers too.
  isamtest::Description left(folder, "left", true), right(folder, "right", true);
  for (int round = 0; round < 20; ++round) {
    const std::string reports = RunAndKill(folder, next, random, static_cast<int>(3 + random() % 15), kills, "pairs");
    reported += Acknowledge(reports, acknowledged, next);

    if (left.file.resultFileNumber < 0) {
      ASSERT_EQ(isam::OpenFiles(&left.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
      ASSERT_EQ(isam::OpenFiles(&right.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
    }
    const auto inLeft = Versions(left.file.resultFileNumber);
    const auto inRight = Versions(right.file.resultFileNumber);
    EXPECT_EQ(inLeft, inRight) << "a bracket split in round " << round;
    for (const auto& [number, least] : acknowledged) {
      auto found = inLeft.find(number);
      ASSERT_NE(found, inLeft.end()) << "bracket of " << number << " lost in round " << round;
      EXPECT_GE(found->second, least) << "rewrite of " << number << " lost in round " << round;
    }
    if (!inLeft.empty()) next = std::max(next, inLeft.rbegin()->first + 1);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(left.file.resultFileNumber + 1)),
              static_cast<int32_t>(inLeft.size()));
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(right.file.resultFileNumber + 1)),
              static_cast<int32_t>(inRight.size()));
    if (round % 2 == 0) {
      ASSERT_EQ(isam::CloseFiles(&left.file), isam::kOk);
      ASSERT_EQ(isam::CloseFiles(&right.file), isam::kOk);
      left.file.resultFileNumber = right.file.resultFileNumber = -1;
    }
    ExpectIntact(folder + "left.dat");
    ExpectIntact(folder + "right.dat");
  }
  EXPECT_GT(kills, 16);
  EXPECT_GE(reported, 20 * 3);
}

}  // namespace
