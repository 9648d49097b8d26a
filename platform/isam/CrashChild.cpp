// Helper program of the crash tests. Arguments: folder (with separator),
// first record number, random seed, and a mode:
//
//   single      adds, rewrites, deletes and groups of adds in one pair
//   pairs       brackets over two pairs, "left" and "right", each adding,
//               rewriting or deleting record n in both
//   grow        the same brackets, adds and rewrites only
//   read        reads both pairs over and over until its standard input
//               closes (see below)
//   bracket-at  followed by k: one bracket over both pairs (a rewrite, an
//               add and a delete in each) whose commit dies at its k-th
//               write to disk
//   bracket-after  the same, dying right after its k-th write
//   hold        opens both pairs, says "ready", waits until its standard
//               input closes, reads both pairs (settling what a dead bracket
//               left) and exits without closing them, as a process that dies
//               would
//
// The writers run until they are killed and report on stdout each write
// that returned 0, with one write per line so that a line is either whole in
// the pipe or absent:
//   "A <n> <version>"  record n was added
//   "W <n> <version>"  record n was rewritten with that version
//   "d <n> 0"          record n is about to be deleted (it may be gone)
//   "D <n> 0"          record n was deleted
// A bracket's line comes once its commit returned 0.
//
// The reader reads one pair's records and then the other's (in turn the
// left or the right first), sometimes inside one lock bracket and then the
// first pair once more. As the writers only add and rewrite, a record seen
// in one read must be seen, at the same or a later version, by every read
// after it; "BAD ..." reports a read that saw less: a bracket half made.
// Its last line is "R <checks> <skipped>" (checks skipped because a read
// failed).
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "isam/Isam.h"
#include "isam/IsamTestFiles.h"

namespace {

std::string Code(long n) { return "R" + std::to_string(n); }

std::vector<uint8_t> Make(long n, int32_t version, std::mt19937& random) {
  const std::string name = n % 5 == 0 ? "" : "n" + std::to_string(n % 7);  // every fifth: null key
  const std::string tail(random() % 6000, static_cast<char>('a' + n % 26));
  return isamtest::Record(Code(n), name, version, tail);
}

void Say(const char* line, size_t length) {
  if (write(1, line, length) != static_cast<ssize_t>(length)) std::_Exit(3);
}

void Report(char what, long n, int32_t version) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%c %ld %d\n", what, n, version);
  Say(line, static_cast<size_t>(length));
}

// Opens the pair, creating it with its schema when it is missing; -1 on failure.
isam::FileNumber OpenOrCreate(isamtest::Description& d) {
  if (isam::OpenFiles(&d.file, ".dat", ".idx", 0) == isam::kFileNotFound) {
    if (isam::CreateFiles(&d.file, ".dat", ".idx", 2270, 0, 0) != isam::kOk) return -1;
    if (isam::StoreSchema(d.file.resultFileNumber, d.fields, 4) != isam::kOk) return -1;
  }
  return d.file.resultFileNumber;
}

// Record n's version in the pair (its current record from then on), or -1.
int32_t ReadVersion(isam::FileNumber f, long n, std::vector<uint8_t>& buffer) {
  auto target = isamtest::CodeTarget(Code(n));
  isam::Length length = static_cast<isam::Length>(buffer.size());
  if (isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), target.data(), buffer.data(), &length) !=
      isam::kOk) {
    return -1;
  }
  return isamtest::ValueOf(buffer.data());
}

enum class Change { kAdd, kRewrite, kDelete };

// One change of record n in a pair inside the caller's bracket; the version
// it gave the record through `version`.
bool Apply(isam::FileNumber f, Change change, long n, int32_t& version, std::mt19937& random,
           std::vector<uint8_t>& buffer) {
  if (change != Change::kAdd) {
    const int32_t stored = ReadVersion(f, n, buffer);
    if (stored < 0) return false;
    version = stored + 1;
  }
  if (change == Change::kDelete) return isam::DeleteVariableRecord(f) == isam::kOk;
  auto r = Make(n, version, random);
  const isam::Length length = static_cast<isam::Length>(r.size());
  return (change == Change::kAdd ? isam::AddVariableRecord(f, r.data(), length)
                                 : isam::RewriteVariableRecord(f, r.data(), length)) == isam::kOk;
}

// One bracket over both pairs after another, the pair written first chosen at random.
[[noreturn]] void WritePairs(isam::FileNumber left, isam::FileNumber right, long next, bool deletes,
                             std::mt19937& random) {
  std::vector<uint8_t> buffer(8192);
  for (;;) {
    isam::FileNumber files[2] = {left, right};
    if (random() % 2 == 0) std::swap(files[0], files[1]);
    const unsigned pick = random() % 10;
    const Change change = next == 0 || pick < 6 ? Change::kAdd : (deletes && pick == 9 ? Change::kDelete : Change::kRewrite);
    const long n = change == Change::kAdd ? next++ : static_cast<long>(random() % static_cast<unsigned long>(next));
    if (change == Change::kDelete) Report('d', n, 0);
    isam::BeginTransaction();
    bool written = true;
    int32_t version = 0;
    for (isam::FileNumber f : files) written = written && Apply(f, change, n, version, random, buffer);
    if (!written) {
      isam::AbortTransaction();
    } else if (isam::CommitTransaction() == isam::kOk) {
      Report(change == Change::kAdd ? 'A' : (change == Change::kDelete ? 'D' : 'W'), n,
             change == Change::kDelete ? 0 : version);
    }
  }
}

[[noreturn]] void WriteSingle(isam::FileNumber f, long next, std::mt19937& random) {
  std::vector<uint8_t> buffer(8192);
  for (;;) {
    const unsigned pick = random() % 20;
    if (pick < 10 || next == 0) {
      auto r = Make(next, 0, random);
      if (isam::AddVariableRecord(f, r.data(), static_cast<isam::Length>(r.size())) == isam::kOk) Report('A', next, 0);
      ++next;
    } else if (pick < 18) {
      const long n = static_cast<long>(random() % static_cast<unsigned long>(next));
      const bool remove = pick >= 16;
      if (ReadVersion(f, n, buffer) < 0) continue;  // deleted before
      if (remove) {
        Report('d', n, 0);
        if (isam::DeleteVariableRecord(f) == isam::kOk) Report('D', n, 0);
        continue;
      }
      int32_t version = 0;
      if (Apply(f, Change::kRewrite, n, version, random, buffer)) Report('W', n, version);
    } else {
      // A group of adds in one bracket: all become visible at the commit.
      const long first = next;
      isam::BeginTransaction();
      for (int i = 0; i < 5; ++i, ++next) {
        auto r = Make(next, 0, random);
        isam::AddVariableRecord(f, r.data(), static_cast<isam::Length>(r.size()));
      }
      if (isam::CommitTransaction() == isam::kOk) {
        for (long n = first; n < next; ++n) Report('A', n, 0);
      }
    }
  }
}

// ---- the reader ----

using Versions = std::map<long, int32_t>;

// Record number -> version of every record of a pair; false when a read failed.
bool Read(isam::FileNumber f, Versions& versions) {
  versions.clear();
  std::vector<uint8_t> buffer(8192);
  isam::Length length = static_cast<isam::Length>(buffer.size());
  isam::Code c = isam::FirstVariableRecord(f, buffer.data(), &length);
  for (; c == isam::kOk;
       length = static_cast<isam::Length>(buffer.size()), c = isam::NextVariableRecord(f, buffer.data(), &length)) {
    versions[std::atol(reinterpret_cast<char*>(buffer.data()) + 1)] = isamtest::ValueOf(buffer.data());
  }
  return c == isam::kNoRecord;
}

// Every record of `earlier` is in `later`, at the same or a later version.
bool Follows(const Versions& earlier, const Versions& later, const char* what) {
  for (const auto& [n, version] : earlier) {
    auto found = later.find(n);
    if (found == later.end() || found->second < version) {
      char line[128];
      const int length = std::snprintf(line, sizeof line, "BAD %s: record %ld at %d, then %d\n", what, n, version,
                                       found == later.end() ? -1 : found->second);
      Say(line, static_cast<size_t>(length));
      return false;
    }
  }
  return true;
}

bool InputOpen() {
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return true;
  char c;
  return read(0, &c, 1) > 0;
}

[[noreturn]] void ReadPairs(isam::FileNumber left, isam::FileNumber right, std::mt19937& random) {
  long checks = 0, skipped = 0;
  while (InputOpen()) {
    isam::FileNumber first = left, second = right;
    if (random() % 2 == 0) std::swap(first, second);
    const bool bracket = random() % 2 == 0;
    Versions a, b, c;
    if (bracket) isam::LockControl(2);
    bool read = Read(first, a) && Read(second, b);
    if (read && bracket) read = Read(first, c);
    if (bracket) isam::LockControl(0);
    if (!read) {
      ++skipped;
      continue;
    }
    ++checks;
    Follows(a, b, "second file behind the first");
    if (bracket) Follows(b, c, "first file read again behind the second");
  }
  char line[64];
  const int length = std::snprintf(line, sizeof line, "R %ld %ld\n", checks, skipped);
  Say(line, static_cast<size_t>(length));
  std::_Exit(0);
}

// Holds both pairs open until the standard input closes, then reads them and
// dies.
[[noreturn]] void Hold(isam::FileNumber left, isam::FileNumber right) {
  Say("ready\n", 6);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  Versions versions;
  const bool read = Read(left, versions) && Read(right, versions);
  std::_Exit(read ? 0 : 7);
}

// ---- a commit that dies at its k-th write to disk ----

sqlite3_syscall_ptr g_pwrite = nullptr;
long g_writesLeft = -1;
bool g_dieAfter = false;  // the k-th write is made before the process dies

ssize_t DyingPwrite(int fd, const void* data, size_t size, off_t offset) {
  const bool last = g_writesLeft >= 0 && g_writesLeft-- == 0;
  if (last && !g_dieAfter) std::_Exit(9);
  const ssize_t written = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(g_pwrite)(fd, data, size, offset);
  if (last) std::_Exit(9);
  return written;
}

// Rewrites record 0, adds record `next` and deletes record 1 in both pairs in
// one bracket; exits 0 when the commit returned 0.
[[noreturn]] void DieInCommit(isam::FileNumber left, isam::FileNumber right, long next, long k,
                              std::mt19937& random) {
  sqlite3_vfs* unix = sqlite3_vfs_find("unix");
  const char* name = unix->xGetSystemCall(unix, "pwrite64") != nullptr ? "pwrite64" : "pwrite";
  g_pwrite = unix->xGetSystemCall(unix, name);
  unix->xSetSystemCall(unix, name, reinterpret_cast<sqlite3_syscall_ptr>(DyingPwrite));
  std::vector<uint8_t> buffer(8192);
  isam::BeginTransaction();
  bool written = true;
  for (isam::FileNumber f : {left, right}) {
    int32_t version = 0;
    written = written && Apply(f, Change::kRewrite, 0, version, random, buffer);
    version = 0;
    written = written && Apply(f, Change::kAdd, next, version, random, buffer);
    written = written && Apply(f, Change::kDelete, 1, version, random, buffer);
  }
  if (!written) std::_Exit(5);
  g_writesLeft = k;
  std::_Exit(isam::CommitTransaction() == isam::kOk ? 0 : 6);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const std::string folder = argv[1];
  long next = std::atol(argv[2]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[3])));
  const std::string mode = argv[4];
  isam::Start(22, 16, 32, 22);
  if (mode == "single") {
    isamtest::Description d(folder, "crash", true);
    const isam::FileNumber f = OpenOrCreate(d);
    if (f < 0) return 6;
    WriteSingle(f, next, random);
  }
  isamtest::Description left(folder, "left", true), right(folder, "right", true);
  const isam::FileNumber l = OpenOrCreate(left), r = OpenOrCreate(right);
  if (l < 0 || r < 0) return 4;
  if (mode == "pairs" || mode == "grow") WritePairs(l, r, next, mode == "pairs", random);
  if (mode == "read") ReadPairs(l, r, random);
  if ((mode == "bracket-at" || mode == "bracket-after") && argc == 6) {
    g_dieAfter = mode == "bracket-after";
    DieInCommit(l, r, next, std::atol(argv[5]), random);
  }
  if (mode == "hold") Hold(l, r);
  return 2;
}
