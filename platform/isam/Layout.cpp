/*
 * Turns a file's layout into stored bytes and back, and turns records and search targets into key
 * bytes that sort correctly by plain byte comparison. EncodeLayout and DecodeLayout must agree on
 * order and widths. BuildKey and TransformTarget share ApplyMode, so that a record and a target
 * holding the same values yield the same bytes. Decoding runs CheckIndex on the indexes it reads,
 * and BuildKey depends on those limits to stay inside its buffer.
 */
#include "isam/Layout.h"

#include <algorithm>
#include <cstring>

#include "mfc/ByteOrder.h"

namespace isam::detail {
namespace {

// Three different byte forms start with this value, so it does not tell them apart.
constexpr uint32_t kLayoutMagic = 0x5A564931;  // "ZVI1"

void Put16(Bytes& out, uint16_t v) {
  out.resize(out.size() + 2);
  byteimage::PutU16(out.data() + out.size() - 2, v);
}
void Put32(Bytes& out, uint32_t v) {
  out.resize(out.size() + 4);
  byteimage::PutU32(out.data() + out.size() - 4, v);
}
// The count takes 16 bits, so text has to stay within 65535 bytes.
void PutText(Bytes& out, const std::string& text) {
  Put16(out, static_cast<uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Signed values pass through unsigned 16-bit form and are cast back on decoding, so -1 travels as
// 0xFFFF. DecodeLayout expects the marker name; DescriptionBytes leaves it out.
void PutIndex(Bytes& out, const Index& index, bool withMarker) {
  Put16(out, static_cast<uint16_t>(index.keyLength));
  Put16(out, static_cast<uint16_t>(index.keyType));
  Put16(out, index.duplicates ? 1 : 0);
  Put16(out, index.nullKey ? 1 : 0);
  Put16(out, index.emptyChar);
  if (withMarker) PutText(out, index.markerName);
  Put16(out, static_cast<uint16_t>(index.segments.size()));
  for (const Segment& s : index.segments) {
    Put16(out, static_cast<uint16_t>(s.offset));
    Put16(out, static_cast<uint16_t>(s.length));
    Put16(out, static_cast<uint16_t>(s.mode));
  }
}

// Reads forward through bytes it does not own, which must outlive it. Bounds are tested before the
// position moves, but GetText has already consumed the count when the text turns out short, so a
// caller should give up after a failure.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  bool Get16(uint16_t& v) {
    if (pos_ + 2 > bytes_.size()) return false;
    v = byteimage::GetU16(bytes_.data() + pos_);
    pos_ += 2;
    return true;
  }
  bool Get32(uint32_t& v) {
    if (pos_ + 4 > bytes_.size()) return false;
    v = byteimage::GetU32(bytes_.data() + pos_);
    pos_ += 4;
    return true;
  }
  bool GetText(std::string& text) {
    uint16_t n = 0;
    if (!Get16(n) || pos_ + n > bytes_.size()) return false;
    text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  const Bytes& bytes_;
  size_t pos_ = 0;
};

// Folds ASCII letters alone, independent of locale; bytes from 0x80 up pass unchanged, which keeps
// key order stable between processes.
uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// In these modes the segment's offset is a field number, to be resolved through FieldOffset. The
// test relies on the mode constants being contiguous.
bool IsFieldMode(int16_t mode) { return mode >= kSegField && mode <= kSegTextUpper; }

// Applies a segment's mode to n bytes taken from the record or target.
void ApplyMode(int16_t mode, const uint8_t* in, size_t n, uint8_t* out) {
  switch (mode) {
    case kSegSignedInt: {
      // Little-endian two's complement to big-endian with the sign bit flipped:
      // byte order then equals numeric order.
      for (size_t i = 0; i < n; ++i) out[i] = in[n - 1 - i];
      // With four bytes, 1 becomes 80 00 00 01 and -1 becomes 7F FF FF FF, so -1 sorts first.
      // Input and output must not overlap, because the reversal would read bytes already
      // overwritten.
      if (n > 0) out[0] ^= 0x80;
      return;
    }
    case kSegFieldUpper:
      for (size_t i = 0; i < n; ++i) out[i] = Upper(in[i]);
      return;
    case kSegText:
    case kSegTextUpper: {
      size_t i = 0;
      // The first zero ends the text and blanks replace the rest, so leftovers behind a terminator
      // cannot make equal texts differ: "AB", 0, "x" gives "AB" and two blanks.
      for (; i < n && in[i] != 0; ++i) out[i] = mode == kSegTextUpper ? Upper(in[i]) : in[i];
      for (; i < n; ++i) out[i] = ' ';
      return;
    }
    default:
      std::memcpy(out, in, n);
      return;
  }
}

}  // namespace

Code CheckIndex(const Index& index) {
  if (index.keyLength <= 0 || index.segments.empty()) return kBadArgument;
  // Four bytes of the key go to the record position, so at least one more is needed for the body.
  if (index.duplicates && index.keyLength <= 4) return kBadArgument;
  size_t total = 0;
  for (const Segment& s : index.segments) {
    if (s.length <= 0 || s.offset < 0) return kBadArgument;
    if (s.mode != kSegRaw && s.mode != kSegSignedInt && !IsFieldMode(s.mode)) return kBadArgument;
    if (s.mode == kSegSignedInt && s.length > 8) return kBadArgument;
    total += static_cast<size_t>(s.length);
  }
  // Segments may fill less than the body, and BuildKey leaves the surplus zero. More than the body
  // would make it write past the key.
  return total <= index.BodyLength() ? kOk : kBadArgument;
}

// Copies without judging: a null segment pointer gives an index with no segments, which CheckIndex
// then rejects.
Index IndexFromDescription(const iidx& d) {
  Index index;
  index.keyLength = d.keyLength;
  index.keyType = d.keyType;
  index.duplicates = d.duplicates != 0;
  index.nullKey = d.nullKeyFlag != 0;
  index.emptyChar = static_cast<uint8_t>(d.emptyChar);
  for (int i = 0; i < d.numSegments && d.segments != nullptr; ++i) {
    index.segments.push_back({d.segments[i].offset, d.segments[i].length, d.segments[i].mode});
  }
  return index;
}

// Any change to order or width here needs the same change in DecodeLayout, and makes layouts
// already stored unreadable.
Bytes EncodeLayout(const Layout& layout) {
  Bytes out;
  Put32(out, kLayoutMagic);
  Put32(out, layout.recordLength);
  Put16(out, layout.variable ? 1 : 0);
  Put16(out, static_cast<uint16_t>(layout.dataFileMode));
  PutText(out, layout.indexFileName);
  Put16(out, static_cast<uint16_t>(layout.indexes.size()));
  for (const Index& index : layout.indexes) PutIndex(out, index, true);
  Put16(out, static_cast<uint16_t>(layout.fields.size()));
  for (const Field& f : layout.fields) {
    PutText(out, f.name);
    Put16(out, f.type);
    Put32(out, f.length);
  }
  return out;
}

// The explicit length 3 keeps the zero byte in the rejected set; without it the literal would end
// before that byte.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxStoredName && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Fills the layout as it reads, so after false it may be partly overwritten and should be
// discarded. Empty file names are accepted; others must pass PlainFileName.
bool DecodeLayout(const Bytes& bytes, Layout& layout) {
  Reader r(bytes);
  uint32_t magic = 0, recordLength = 0;
  uint16_t variable = 0, mode = 0, count = 0;
  if (!r.Get32(magic) || magic != kLayoutMagic || !r.Get32(recordLength) || !r.Get16(variable) ||
      !r.Get16(mode) || !r.GetText(layout.indexFileName) || !r.Get16(count)) {
    return false;
  }
  layout.recordLength = recordLength;
  layout.variable = variable != 0;
  layout.dataFileMode = static_cast<int16_t>(mode);
  layout.indexes.assign(count, Index{});
  for (Index& index : layout.indexes) {
    uint16_t keyLength = 0, keyType = 0, dup = 0, nullKey = 0, empty = 0, segments = 0;
    if (!r.Get16(keyLength) || !r.Get16(keyType) || !r.Get16(dup) || !r.Get16(nullKey) || !r.Get16(empty) ||
        !r.GetText(index.markerName) || !r.Get16(segments)) {
      return false;
    }
    index.keyLength = static_cast<int16_t>(keyLength);
    index.keyType = static_cast<int16_t>(keyType);
    index.duplicates = dup != 0;
    index.nullKey = nullKey != 0;
    index.emptyChar = static_cast<uint8_t>(empty);
    index.segments.assign(segments, Segment{});
    for (Segment& s : index.segments) {
      uint16_t o = 0, l = 0, m = 0;
      if (!r.Get16(o) || !r.Get16(l) || !r.Get16(m)) return false;
      s = {static_cast<int16_t>(o), static_cast<int16_t>(l), static_cast<int16_t>(m)};
    }
    // Checked before the index can reach BuildKey, which does not repeat these tests.
    if (CheckIndex(index) != kOk) return false;
    // Files are only ever made beside the data file.
    if (!index.markerName.empty() && !PlainFileName(index.markerName)) return false;
  }
  if (!layout.indexFileName.empty() && !PlainFileName(layout.indexFileName)) return false;
  if (!r.Get16(count)) return false;
  layout.fields.assign(count, Field{});
  for (Field& f : layout.fields) {
    if (!r.GetText(f.name) || !r.Get16(f.type) || !r.Get32(f.length)) return false;
  }
  // Leftover bytes count as failure, so a longer form is not taken for this one.
  return r.AtEnd();
}

// A zero length means four bytes for the two types that share a case; a 16-bit integer ignores its
// stored length.
uint32_t FieldSize(const Field& field) {
  switch (field.type) {
    case kTypeInt16:
      return 2;
    case kTypeInt32:
    case kTypeFixedValue:
      return field.length == 0 ? 4 : field.length;
    default:
      return field.length;
  }
}

// Fields lie back to back without padding, so the offset is the sum of the sizes before it: after
// fields of 12 and 20 bytes, field 2 starts at 32.
bool FieldOffset(const Layout& layout, int n, uint32_t& offset) {
  if (n < 0 || static_cast<size_t>(n) >= layout.fields.size()) return false;
  offset = 0;
  for (int i = 0; i < n; ++i) offset += FieldSize(layout.fields[static_cast<size_t>(i)]);
  return true;
}

// Writes the low 32 bits, high byte first, so equal keys sort by position: 0x0102 becomes 00 00 01
// 02.
void AppendPosition(Bytes& key, int64_t position) {
  for (int shift = 24; shift >= 0; shift -= 8) key.push_back(static_cast<uint8_t>(position >> shift));
}

// False has two meanings: with missingSchema set, a segment names a field the layout lacks;
// without it, the key is null and the record does not belong in this index.
bool BuildKey(const Layout& layout, const Index& index, const uint8_t* record, size_t recordLength,
              int64_t position, Bytes& key, bool& missingSchema) {
  missingSchema = false;
  key.assign(index.BodyLength(), 0);
  size_t at = 0;
  // Kept between calls to save an allocation per key; its contents are reset for each segment.
  thread_local Bytes raw;
  for (const Segment& s : index.segments) {
    uint32_t offset = static_cast<uint32_t>(s.offset);
    if (IsFieldMode(s.mode) && !FieldOffset(layout, s.offset, offset)) {
      missingSchema = true;
      return false;
    }
    const size_t n = static_cast<size_t>(s.length);
    raw.assign(n, 0);  // bytes past the end of a short record count as zero
    // A 34-byte record with a 4-byte segment at 32 supplies two bytes and leaves two zeros.
    if (offset < recordLength) std::memcpy(raw.data(), record + offset, std::min(n, recordLength - offset));
    ApplyMode(s.mode, raw.data(), n, key.data() + at);
    at += n;
  }
  // Compared after the modes are applied, so a zero-filled text field counts as blanks. It must
  // precede the position bytes, which would spoil the match.
  if (index.nullKey &&
      std::all_of(key.begin(), key.end(), [&](uint8_t c) { return c == index.emptyChar; })) {
    return false;
  }
  if (index.duplicates) AppendPosition(key, position);
  return true;
}

// The target may stop inside a segment, for a search by leading bytes, and the result keeps its
// length. With segments of 12 and 20 bytes, a 16-byte target converts 12 and then 4. Bytes not
// converted stay as copied.
Bytes TransformTarget(const Index& index, const uint8_t* target, size_t n) {
  Bytes out(target, target + n);
  size_t at = 0;
  for (const Segment& s : index.segments) {
    if (at >= n) break;
    const size_t len = std::min(static_cast<size_t>(s.length), n - at);
    // A numeric segment is only turned when the target holds all of it.
    if (s.mode != kSegSignedInt || len == static_cast<size_t>(s.length)) {
      ApplyMode(s.mode, target + at, len, out.data() + at);
    }
    at += static_cast<size_t>(s.length);
  }
  return out;
}

// A name is stored as count, text and a zero: "Code" takes six bytes, starting with 4. The cut at
// 255 lets the count fit its byte.
Bytes SchemaNames(const Layout& layout) {
  Bytes out;
  for (const Field& f : layout.fields) {
    const size_t n = std::min<size_t>(f.name.size(), 255);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), f.name.begin(), f.name.begin() + static_cast<std::ptrdiff_t>(n));
    out.push_back(0);
  }
  return out;
}

Bytes SchemaMap(const Layout& layout) {
  const uint32_t count = static_cast<uint32_t>(layout.fields.size());
  Bytes out;
  Put32(out, kLayoutMagic);
  // Four 32-bit header values make 16 bytes, then four bytes per field; with four fields the names
  // begin at 32.
  Put32(out, 16 + 4 * count);  // where the names begin
  Put32(out, 0);
  Put32(out, count);
  for (const Field& f : layout.fields) {
    Put16(out, static_cast<uint16_t>(FieldSize(f)));
    Put16(out, f.type);
  }
  Bytes names = SchemaNames(layout);
  out.insert(out.end(), names.begin(), names.end());
  return out;
}

// Not readable by DecodeLayout: mode and variable flag are swapped, both counts come first, and
// file names and field details are absent.
Bytes DescriptionBytes(const Layout& layout) {
  Bytes out;
  Put32(out, kLayoutMagic);
  Put32(out, layout.recordLength);
  Put16(out, static_cast<uint16_t>(layout.dataFileMode));
  Put16(out, layout.variable ? 1 : 0);
  Put16(out, static_cast<uint16_t>(layout.indexes.size()));  // byte 12
  Put16(out, static_cast<uint16_t>(layout.fields.size()));
  for (const Index& index : layout.indexes) PutIndex(out, index, false);
  return out;
}

}  // namespace isam::detail
