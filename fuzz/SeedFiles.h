#pragma once
// Writing seed files: a fresh folder per fuzz target, one file per seed.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace seeds {

inline bool Write(const std::filesystem::path& folder, const std::string& name,
                  const std::vector<unsigned char>& bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

inline std::filesystem::path FreshFolder(const std::filesystem::path& root, const char* name) {
  const std::filesystem::path folder = root / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The reply seeds of the remote client's parsers (ReplySeeds.cpp).
bool WriteReplySeeds(const std::filesystem::path& root);
// The transfer-file seeds (TransferFileSeeds.cpp).
bool WriteTransferFileSeeds(const std::filesystem::path& root);
// The seeds of the settings text readers (SettingsTextSeeds.cpp).
bool WriteSettingsTextSeeds(const std::filesystem::path& root);

// The seeds of the G-code readers and conversions (GCodeSeeds.cpp).
bool WriteGCodeSeeds(const std::filesystem::path& root);

}  // namespace seeds
