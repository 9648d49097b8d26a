// Helper program of the crash test: adds and rewrites records in one pair
// until it is killed, and reports on stdout each write that returned 0:
//   "A <n> <version>"   record n was added
//   "W <n> <version>"   record n was rewritten with that version
// Arguments: folder (with separator), first record number, random seed, and
// optionally "pairs": then every write is a bracket over two pairs, "left"
// and "right", that adds record n to both or rewrites it in both, and a line
// is reported when the bracket's commit returned 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

void Report(char what, long n, int32_t version) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%c %ld %d\n", what, n, version);
  // One write per line: a line is either whole in the pipe or absent.
  if (write(1, line, static_cast<size_t>(length)) != length) std::_Exit(3);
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

// One bracket over both pairs, the pair written first chosen at random.
[[noreturn]] void WritePairs(isam::FileNumber left, isam::FileNumber right, long next, std::mt19937& random) {
  std::vector<uint8_t> buffer(8192);
  for (;;) {
    isam::FileNumber files[2] = {left, right};
    if (random() % 2 == 0) std::swap(files[0], files[1]);
    const bool add = next == 0 || random() % 10 < 7;
    const long n = add ? next++ : static_cast<long>(random() % static_cast<unsigned long>(next));
    isam::BeginTransaction();
    bool written = true;
    int32_t version = 0;
    for (isam::FileNumber f : files) {
      if (!add) {
        const int32_t stored = ReadVersion(f, n, buffer);
        written = written && stored >= 0;
        version = stored + 1;
      }
      auto r = Make(n, version, random);
      const isam::Length length = static_cast<isam::Length>(r.size());
      written = written && (add ? isam::AddVariableRecord(f, r.data(), length)
                                : isam::RewriteVariableRecord(f, r.data(), length)) == isam::kOk;
    }
    if (!written) {
      isam::AbortTransaction();
    } else if (isam::CommitTransaction() == isam::kOk) {
      Report(add ? 'A' : 'W', n, version);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  const std::string folder = argv[1];
  long next = std::atol(argv[2]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[3])));
  isam::Start(22, 16, 32, 22);
  if (argc == 5) {
    isamtest::Description left(folder, "left", true), right(folder, "right", true);
    const isam::FileNumber l = OpenOrCreate(left), r = OpenOrCreate(right);
    if (l < 0 || r < 0) return 4;
    WritePairs(l, r, next, random);
  }
  isamtest::Description d(folder, "crash", true);
  const isam::FileNumber f = OpenOrCreate(d);
  if (f < 0) return 6;
  std::vector<uint8_t> buffer(8192);
  for (;;) {
    const unsigned pick = random() % 10;
    if (pick < 6 || next == 0) {
      auto r = Make(next, 0, random);
      if (isam::AddVariableRecord(f, r.data(), static_cast<isam::Length>(r.size())) == isam::kOk) Report('A', next, 0);
      ++next;
    } else if (pick < 9) {
      const long n = static_cast<long>(random() % static_cast<unsigned long>(next));
      const int32_t stored = ReadVersion(f, n, buffer);
      if (stored < 0) continue;
      const int32_t version = stored + 1;
      auto r = Make(n, version, random);
      if (isam::RewriteVariableRecord(f, r.data(), static_cast<isam::Length>(r.size())) == isam::kOk) {
        Report('W', n, version);
      }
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
