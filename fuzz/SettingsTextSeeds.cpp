// The starting corpus of the settings text fuzz targets: <root>/installation_text
// and <root>/site_prefix_text, made afresh from sample files of both kinds.

#include <string>
#include <vector>

#include "SeedFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Text(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

namespace seeds {

bool WriteSettingsTextSeeds(const fs::path& root) {
  bool ok = true;
  const fs::path installation = FreshFolder(root, "installation_text");
  ok &= Write(installation, "password", Text("; installer\r\nDefaultPassword=s3cret\r\n"));
  ok &= Write(installation, "comments_and_spaces", Text("# comment\n\n  defaultpassword =with space \r\nOther=1\n"));
  ok &= Write(installation, "too_long", Text("DefaultPassword=12345678901234567\nDefaultPassword=short\n"));
  ok &= Write(installation, "no_end", Text("NoEquals\nDefaultPassword=x=y"));

  const fs::path prefixes = FreshFolder(root, "site_prefix_text");
  ok &= Write(prefixes, "written", Text("AB, 0\r\nZX, 1\r\nab, 1\r\n"));
  ok &= Write(prefixes, "hand_made", Text(" cd ,0, ignored, parts\nno comma\n , 1\nef,\nGH, 2"));
  return ok;
}

}  // namespace seeds
