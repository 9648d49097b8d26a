#pragma once
// The stored layout of a file pair (record length, indexes, field schema), its
// byte form in the data file, and how keys are made from records and targets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "isam/Isam.h"

namespace isam::detail {

using Bytes = std::vector<uint8_t>;

struct Segment {
  int16_t offset = 0;
  int16_t length = 0;
  int16_t mode = 0;
};

struct Index {
  int16_t keyLength = 0;
  int16_t keyType = 0;
  bool duplicates = false;
  bool nullKey = false;
  uint8_t emptyChar = 0;
  std::vector<Segment> segments;
  std::string markerName;  // permanent index: its file's plain name in the data file's folder

  // Key bytes before the position suffix of a duplicates index.
  size_t BodyLength() const { return static_cast<size_t>(keyLength) - (duplicates ? 4 : 0); }
};

struct Field {
  std::string name;
  uint16_t type = 0;
  uint32_t length = 0;
};

struct Layout {
  uint32_t recordLength = 0;
  bool variable = false;
  int16_t dataFileMode = 0;
  std::string indexFileName;  // the pair's index file's plain name in the data file's folder
  std::vector<Index> indexes;
  std::vector<Field> fields;
};

// Checks one index against the record length; kOk or kBadArgument.
Code CheckIndex(const Index& index);
Index IndexFromDescription(const iidx& description);

// A stored layout naming an index or permanent index file by anything but a
// plain name (no separator, not "." or "..", no zero byte) does not decode:
// those names come from the file and decide where files are written.
Bytes EncodeLayout(const Layout& layout);
bool DecodeLayout(const Bytes& bytes, Layout& layout);
inline constexpr size_t kMaxStoredName = 255;
bool PlainFileName(const std::string& name);

// Bytes a field takes in the record.
uint32_t FieldSize(const Field& field);
// Byte offset of field n; false when the schema has no such field.
bool FieldOffset(const Layout& layout, int n, uint32_t& offset);

// The key of a record in an index, with the position suffix for a duplicates
// index. Answers false when the record has no key there (null key), and sets
// missingSchema when a field segment cannot be placed.
bool BuildKey(const Layout& layout, const Index& index, const uint8_t* record, size_t recordLength,
              int64_t position, Bytes& key, bool& missingSchema);

// A caller's target of n bytes (at most the key body) brought into key form:
// each segment's mode applied to the part of the target that it covers.
Bytes TransformTarget(const Index& index, const uint8_t* target, size_t n);

void AppendPosition(Bytes& key, int64_t position);

// The schema forms handed out by GetSchema.
Bytes SchemaNames(const Layout& layout);
Bytes SchemaMap(const Layout& layout);
// The description handed out by GetFileDescription.
Bytes DescriptionBytes(const Layout& layout);

}  // namespace isam::detail
