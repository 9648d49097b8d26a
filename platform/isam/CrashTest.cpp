// Child processes write records and are killed with SIGKILL at random
// moments (at least 200 kills in all): after each kill every write that
// returned 0 is there, nothing is half written, each index holds exactly one
// key per record that should have one, and brackets over two pairs are in
// both pairs or in neither. A reader in a process of its own, running all
// the while, never sees one pair of a bracket without the other. A commit
// that dies at each of its writes to disk in turn leaves both pairs whole.
// ZV_CRASH_SCALE (a whole number, 1 unless set) multiplies the rounds.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "isam/Isam.h"
#include "isam/IsamTestFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

int Scaled(int rounds) {
  const char* scale = std::getenv("ZV_CRASH_SCALE");
  return rounds * std::max(1, scale == nullptr ? 1 : std::atoi(scale));
}

struct Child {
  pid_t pid = -1;
  int output = -1;
  int input = -1;  // the child's standard input, when asked for
};

Child Spawn(const std::string& folder, long first, unsigned seed, const char* mode, const char* extra = nullptr,
            bool withInput = false) {
  int out[2], in[2] = {-1, -1};
  if (pipe(out) != 0 || (withInput && pipe(in) != 0)) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    if (withInput) dup2(in[0], 0);
    for (int fd : {out[0], out[1], in[0], in[1]}) {
      if (fd >= 0) close(fd);
    }
    const std::string firstText = std::to_string(first), seedText = std::to_string(seed);
    execl(ISAM_CRASH_CHILD, ISAM_CRASH_CHILD, folder.c_str(), firstText.c_str(), seedText.c_str(), mode, extra,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  if (withInput) close(in[0]);
  return {pid, out[0], in[1]};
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

// Starts a writer, lets it report at least `lines` writes, kills it at a
// random moment after that and hands back every line it reported.
std::string RunAndKill(const std::string& folder, long first, std::mt19937& random, int lines, int& kills,
                       const char* mode) {
  Child child = Spawn(folder, first, static_cast<unsigned>(random()), mode);
  if (child.pid <= 0) return {};
  std::string reports = ReadReports(child.output, lines);
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
  return ReadAll(child.output, std::move(reports));
}

// What the reports say a record must be like.
struct Expected {
  int32_t least = 0;      // version it has at least
  bool deleting = false;  // a delete was begun: it may be gone
  bool deleted = false;   // a delete returned 0: it is gone
};

// Folds reported lines in; answers how many writes were reported.
long Acknowledge(const std::string& reports, std::map<long, Expected>& expected, long& next) {
  std::istringstream lines(reports);
  char what = 0;
  long n = 0, count = 0;
  int32_t version = 0;
  while (lines >> what >> n >> version) {
    Expected& e = expected[n];
    if (what == 'd') {
      e.deleting = true;
      continue;
    }
    ++count;
    if (what == 'D') {
      e.deleted = true;
    } else {
      e.least = std::max(e.least, version);
    }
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
  // A bracket met by the library is settled: no fence is left behind.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM meta WHERE name='fence'", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(check, 0), 0) << dataFile;
  sqlite3_finalize(check);
  sqlite3_close(db);
}

// Record number -> version of every record in a pair, walked in file order.
using Versions = std::map<long, int32_t>;
Versions ReadVersions(isam::FileNumber f) {
  Versions versions;
  std::vector<uint8_t> buffer(8192);
  isam::Length length = static_cast<isam::Length>(buffer.size());
  for (isam::Code c = isam::FirstVariableRecord(f, buffer.data(), &length); c == isam::kOk;
       length = static_cast<isam::Length>(buffer.size()), c = isam::NextVariableRecord(f, buffer.data(), &length)) {
    versions[std::atol(reinterpret_cast<char*>(buffer.data()) + 1)] = isamtest::ValueOf(buffer.data());
  }
  return versions;
}

// The records of a pair are as the reports require.
void ExpectAcknowledged(const Versions& stored, const std::map<long, Expected>& expected, int round) {
  for (const auto& [number, e] : expected) {
    auto found = stored.find(number);
    if (e.deleted) {
      EXPECT_EQ(found, stored.end()) << "deleted record " << number << " back in round " << round;
    } else if (found == stored.end()) {
      EXPECT_TRUE(e.deleting) << "record " << number << " lost in round " << round;
    } else {
      EXPECT_GE(found->second, e.least) << "rewrite of " << number << " lost in round " << round;
    }
  }
}

class IsamCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    ASSERT_EQ(isam::Start(22, 16, 32, 22), isam::kOk);
  }
  void TearDown() override { isam::Stop(); }

  // Both pairs hold the same records at the same versions, as the reports
  // require, with one key per record in each index.
  void ExpectPairsAgree(isamtest::Description& left, isamtest::Description& right, int round) {
    const Versions inLeft = ReadVersions(left.file.resultFileNumber);
    const Versions inRight = ReadVersions(right.file.resultFileNumber);
    EXPECT_EQ(inLeft, inRight) << "a bracket split in round " << round;
    ExpectAcknowledged(inLeft, expected, round);
    if (!inLeft.empty()) next = std::max(next, inLeft.rbegin()->first + 1);
    for (isamtest::Description* d : {&left, &right}) {
      EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(d->file.resultFileNumber + 1)),
                static_cast<int32_t>(inLeft.size()));
    }
  }

  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("crash");
  std::map<long, Expected> expected;
  long next = 0;
  int kills = 0;
  long reported = 0;
};

TEST_F(IsamCrash, KilledWritersLoseNoReturnedWrite) {
  std::mt19937 random(20261217);
  const int rounds = Scaled(100);
  for (int round = 0; round < rounds; ++round) {
    const std::string reports = RunAndKill(folder, next, random, static_cast<int>(3 + random() % 25), kills, "single");
    reported += Acknowledge(reports, expected, next);

    isamtest::Description d(folder, "crash", true);
    ASSERT_EQ(isam::OpenFiles(&d.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
    const isam::FileNumber f = d.file.resultFileNumber;
    const Versions stored = ReadVersions(f);
    ExpectAcknowledged(stored, expected, round);
    if (!stored.empty()) next = std::max(next, stored.rbegin()->first + 1);
    // Every record, also one whose report the kill cut off, has exactly its keys.
    std::vector<uint8_t> buffer(8192);
    long named = 0;
    for (const auto& [number, version] : stored) {
      auto target = isamtest::CodeTarget("R" + std::to_string(number));
      isam::Length length = static_cast<isam::Length>(buffer.size());
      ASSERT_EQ(isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), target.data(), buffer.data(), &length),
                isam::kOk);
      EXPECT_EQ(isamtest::ValueOf(buffer.data()), version);
      if (buffer[12] != 0) ++named;
    }
    const auto records = static_cast<int32_t>(stored.size());
    EXPECT_EQ(isam::CountRecords(f), records);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 1)), records);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 2)), named);
    EXPECT_EQ(isam::CountKeys(static_cast<isam::FileNumber>(f + 3)), records);
    long walked = 0;  // each key leads to its record
    isam::Length length = static_cast<isam::Length>(buffer.size());
    for (isam::Code c = isam::FirstVariableRecord(static_cast<isam::FileNumber>(f + 2), buffer.data(), &length);
         c == isam::kOk; length = static_cast<isam::Length>(buffer.size()),
                    c = isam::NextVariableRecord(static_cast<isam::FileNumber>(f + 2), buffer.data(), &length)) {
      ++walked;
    }
    EXPECT_EQ(walked, named);
    ASSERT_EQ(isam::CloseFile(f), isam::kOk);
    ExpectIntact(folder + "crash.dat");
  }
  EXPECT_EQ(kills, rounds);          // the children really died mid-run
  EXPECT_GE(reported, rounds * 3);   // and got real work done
  const long deleted = std::count_if(expected.begin(), expected.end(), [](const auto& e) { return e.second.deleted; });
  EXPECT_GT(deleted, 0);
}

TEST_F(IsamCrash, KilledBracketsOverTwoFilesStayWhole) {
  std::mt19937 random(20261218);
  const int rounds = Scaled(60);
  // Every other round the pairs stay open here while the child writes and
  // dies: a process holding the files meets the crash's leftovers too.
  isamtest::Description left(folder, "left", true), right(folder, "right", true);
  for (int round = 0; round < rounds; ++round) {
    const std::string reports = RunAndKill(folder, next, random, static_cast<int>(2 + random() % 12), kills, "pairs");
    reported += Acknowledge(reports, expected, next);

    if (left.file.resultFileNumber < 0) {
      ASSERT_EQ(isam::OpenFiles(&left.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
      ASSERT_EQ(isam::OpenFiles(&right.file, ".dat", ".idx", 0), isam::kOk) << "round " << round;
    }
    ExpectPairsAgree(left, right, round);
    if (round % 2 == 0) {
      ASSERT_EQ(isam::CloseFiles(&left.file), isam::kOk);
      ASSERT_EQ(isam::CloseFiles(&right.file), isam::kOk);
      left.file.resultFileNumber = right.file.resultFileNumber = -1;
    }
    ExpectIntact(folder + "left.dat");
    ExpectIntact(folder + "right.dat");
  }
  EXPECT_EQ(kills, rounds);
  EXPECT_GE(reported, rounds * 2);
}

// A reader runs in a process of its own while writers of brackets over both
// pairs come and are killed; it settles the fences the dead ones leave.
TEST_F(IsamCrash, ReadersOfAnotherProcessNeverSeeHalfABracket) {
  std::mt19937 random(20261219);
  const int rounds = Scaled(50);
  {
    isamtest::Description left(folder, "left", true), right(folder, "right", true);
    for (isamtest::Description* d : {&left, &right}) {
      ASSERT_EQ(isam::CreateFiles(&d->file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
      ASSERT_EQ(isam::StoreSchema(d->file.resultFileNumber, d->fields, 4), isam::kOk);
      ASSERT_EQ(isam::CloseFiles(&d->file), isam::kOk);
    }
  }
  Child reader = Spawn(folder, 0, 7, "read", nullptr, true);
  ASSERT_GT(reader.pid, 0);
  for (int round = 0; round < rounds; ++round) {
    reported += Acknowledge(RunAndKill(folder, next, random, static_cast<int>(2 + random() % 10), kills, "grow"),
                            expected, next);
  }
  close(reader.input);  // the reader ends its round and reports
  const std::string seen = ReadAll(reader.output, {});
  int status = 0;
  waitpid(reader.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  EXPECT_EQ(seen.find("BAD"), std::string::npos) << seen;
  long checks = 0, skipped = 0;
  ASSERT_EQ(std::sscanf(seen.c_str() + seen.rfind('R'), "R %ld %ld", &checks, &skipped), 2) << seen;
  EXPECT_GE(checks, rounds) << "the reader hardly read";
  EXPECT_LE(skipped, checks / 10) << "reads failed";
  EXPECT_EQ(kills, rounds);

  isamtest::Description left(folder, "left", true), right(folder, "right", true);
  ASSERT_EQ(isam::OpenFiles(&left.file, ".dat", ".idx", 0), isam::kOk);
  ASSERT_EQ(isam::OpenFiles(&right.file, ".dat", ".idx", 0), isam::kOk);
  ExpectPairsAgree(left, right, rounds);
}

// The commit of a bracket over two pairs dies at its first write to disk,
// then (in fresh pairs) at its second, and so on until it completes: each
// time both pairs reopen with the bracket whole or not at all. With `held`,
// the commit dies right after each write instead, while another process
// holds both pairs open; that process then reads them, settling what the
// bracket left, and dies too, so the pairs reopen after SQLite's recovery of
// the logs: what the holder settled must still hold then.
void DieAtEveryWriteOfACommit(const std::string& folder, bool held) {
  std::mt19937 random(20261220);
  int died = 0;
  bool committed = false;
  for (long k = 0; k < 200 && !committed; ++k) {
    const std::string at = folder + std::to_string(k) + "/";
    std::filesystem::create_directories(at);
    {
      isamtest::Description left(at, "left", true), right(at, "right", true);
      for (isamtest::Description* d : {&left, &right}) {
        ASSERT_EQ(isam::CreateFiles(&d->file, ".dat", ".idx", 2270, 0, 0), isam::kOk);
        ASSERT_EQ(isam::StoreSchema(d->file.resultFileNumber, d->fields, 4), isam::kOk);
        for (long n : {0, 1}) {
          auto r = isamtest::Record("R" + std::to_string(n), "n", 5, "tail");
          ASSERT_EQ(isam::AddVariableRecord(d->file.resultFileNumber, r.data(), static_cast<isam::Length>(r.size())),
                    isam::kOk);
        }
        ASSERT_EQ(isam::CloseFiles(&d->file), isam::kOk);
      }
    }
    Child holder;
    if (held) {
      holder = Spawn(at, 0, 0, "hold", nullptr, true);
      ASSERT_GT(holder.pid, 0);
      ASSERT_EQ(ReadReports(holder.output, 1), "ready\n") << "k " << k;
    }
    const std::string kText = std::to_string(k);
    Child child = Spawn(at, 2, static_cast<unsigned>(random()), held ? "bracket-after" : "bracket-at", kText.c_str());
    ASSERT_GT(child.pid, 0);
    ReadAll(child.output, {});
    int status = 0;
    waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 9 || WEXITSTATUS(status) == 0)) << "k " << k;
    committed = WEXITSTATUS(status) == 0;
    if (!committed) ++died;
    if (held) {
      close(holder.input);
      ReadAll(holder.output, {});
      waitpid(holder.pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "k " << k;
    }

    isamtest::Description left(at, "left", true), right(at, "right", true);
    ASSERT_EQ(isam::OpenFiles(&left.file, ".dat", ".idx", 0), isam::kOk) << "k " << k;
    ASSERT_EQ(isam::OpenFiles(&right.file, ".dat", ".idx", 0), isam::kOk) << "k " << k;
    const Versions inLeft = ReadVersions(left.file.resultFileNumber);
    EXPECT_EQ(inLeft, ReadVersions(right.file.resultFileNumber)) << "a bracket split at write " << k;
    const Versions before{{0, 5}, {1, 5}}, after{{0, 6}, {2, 0}};
    EXPECT_TRUE(inLeft == before || inLeft == after) << "a bracket half made at write " << k;
    if (committed) {
      EXPECT_EQ(inLeft, after);
    }
    ASSERT_EQ(isam::CloseFiles(&left.file), isam::kOk);
    ASSERT_EQ(isam::CloseFiles(&right.file), isam::kOk);
    ExpectIntact(at + "left.dat");
    ExpectIntact(at + "right.dat");
  }
  EXPECT_TRUE(committed);
  EXPECT_GE(died, 5);  // the commit writes at least that often
}

TEST_F(IsamCrash, ABracketDyingAtAnyWriteOfItsCommitStaysWhole) { DieAtEveryWriteOfACommit(folder, false); }

TEST_F(IsamCrash, WhatALiveProcessSettledOfADeadCommitHoldsAfterRecovery) {
  DieAtEveryWriteOfACommit(folder, true);
}

}  // namespace
