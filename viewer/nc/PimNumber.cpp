/*
 * Turns a folder listing into a table of taken numbers, then picks the lowest free one and formats
 * it. The search works on the table alone, so it can run without a folder.
 */
#include "viewer/nc/PimNumber.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

namespace glimrow {

namespace {

// The number a file name gives as "dddddd.pim" (any case); -1 otherwise.
int ProgramNumberOf(std::string_view name) {
  constexpr std::string_view kExtension = ".pim";
  // The exact length, 10 characters, keeps the fixed indexes below within the name.
  if (name.size() != 6 + kExtension.size()) return -1;
  int number = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = name[i];
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  for (std::size_t i = 0; i < kExtension.size(); ++i) {
    if (mfc::ToLowerAscii(name[6 + i]) != kExtension[i]) return -1;
  }
  return number;
}

}  // namespace

std::vector<bool> TakenPIMNumbers(const char* folder) {
  // Any six digits index within this table; "000000.pim" marks entry 0, which the search skips.
  std::vector<bool> taken(kLastPIMNumber + 1, false);
  const std::filesystem::path mapped(kabrin::MapPath(folder == nullptr ? "" : folder));
  std::error_code error;
  std::filesystem::directory_iterator entries(mapped.empty() ? std::filesystem::path(".") : mapped, error);
  if (error) return taken;  // a missing or unreadable folder holds no program
  for (const std::filesystem::directory_entry& entry : entries) {
    const int number = ProgramNumberOf(entry.path().filename().native());
    if (number >= 0) taken[static_cast<std::size_t>(number)] = true;
  }
  return taken;
}

int FirstFreePIMNumber(const std::vector<bool>& taken) {
  for (int n = 1; n <= kLastPIMNumber; ++n) {
    // Numbers past the end of a short table count as free, so an empty table gives 1.
    if (static_cast<std::size_t>(n) >= taken.size() || !taken[static_cast<std::size_t>(n)]) return n;
  }
  return 0;
}

bool FindNextPIMNumber(const char* folder, CString& number) {
  const int free = FirstFreePIMNumber(TakenPIMNumbers(folder));
  if (free == 0) return false;
  // Zero-padded to match the file names: 42 becomes "000042".
  number = mfc::FormatString("%06d", free);
  return true;
}

}  // namespace glimrow
