// Helper program of the crash test: adds and rewrites records in one pair
// until it is killed, and reports on stdout each write that returned 0:
//   "A <n> <version>"   record n was added
//   "W <n> <version>"   record n was rewritten with that version
// Arguments: folder (with separator), first record number, random seed.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string folder = argv[1];
  long next = std::atol(argv[2]);
  std::mt19937 random(static_cast<unsigned>(std::atol(argv[3])));
  isam::Start(22, 16, 32, 22);
  isamtest::Description d(folder, "crash", true);
  if (isam::OpenFiles(&d.file, ".dat", ".idx", 0) == isam::kFileNotFound) {
    if (isam::CreateFiles(&d.file, ".dat", ".idx", 2270, 0, 0) != isam::kOk) return 4;
    if (isam::StoreSchema(d.file.resultFileNumber, d.fields, 4) != isam::kOk) return 5;
  }
  const isam::FileNumber f = d.file.resultFileNumber;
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
      auto target = isamtest::CodeTarget(Code(n));
      isam::Length length = static_cast<isam::Length>(buffer.size());
      if (isam::ReadEqualVariable(static_cast<isam::FileNumber>(f + 1), target.data(), buffer.data(), &length) !=
          isam::kOk) {
        continue;
      }
      const int32_t version = isamtest::ValueOf(buffer.data()) + 1;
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
