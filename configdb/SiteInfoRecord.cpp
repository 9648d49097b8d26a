/*
 * Copies the site description between its structure and a gap-free byte image. Reading and writing
 * share one walk over the text fields, so their offsets cannot drift apart; adding or reordering a
 * field there changes the stored layout for both.
 */
#include "configdb/SiteInfoRecord.h"

#include <cstring>

#include "configdb/ByteFields.h"

using namespace configdb;

namespace {

// Walks the text fields in image order and answers where they end; the two
// dates follow there.
template <class Site, class Op>
int ForEachText(Site& s, Op op) {
  int offset = 0;
  auto field = [&](auto& array) {
    op(offset, array, sizeof array);
    offset += static_cast<int>(sizeof array);
  };
  field(s.SiteOwner);
  field(s.Address);
  field(s.City);
  field(s.State);
  field(s.Country);
  field(s.ZipCode);
  field(s.Phone);
  field(s.Email);
  return offset;
}

}  // namespace

void CSiteInfoRecord::ReadImage(const unsigned char* image, db_SiteInfo& d) const {
  // The text widths add up to 404, so the dates sit at 404 and 408 and the image ends at 412.
  int end = ForEachText(d, [&](int offset, char* text, std::size_t width) { std::memcpy(text, image + offset, width); });
  d.BackupDate = GetI32(image + end);
  d.LastManufactureDate = GetI32(image + end + 4);
}

void CSiteInfoRecord::WriteImage(const db_SiteInfo& d, unsigned char* image) const {
  int end = ForEachText(d, [&](int offset, const char* text, std::size_t width) { std::memcpy(image + offset, text, width); });
  PutI32(image + end, d.BackupDate);
  PutI32(image + end + 4, d.LastManufactureDate);
}
