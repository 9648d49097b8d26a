#pragma once
// The records without components that hang below a foot: points that place
// a modification, comments, the data transforms, the leading edge and a
// user-defined boundary.

#include <cstdint>
#include <memory>

#include "recorddb/ByteRecord.h"

struct db_Point {
  int16_t X;
  int16_t Y;
  int16_t Extra1;
  int16_t Extra2;
};

class CdbPoint : public CLeafByteRecord {
 public:
  static constexpr unsigned long kImageBytes = 10;
  explicit CdbPoint(const unsigned char* image);
  explicit CdbPoint(const db_Point& point);
  CdbPoint(const CdbPoint&) = default;
  CdbPoint& operator=(const CdbPoint&) = default;

  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  CString InfoString() override { return "Point"; }
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* image) override;

 private:
  db_Point point_{};
};

struct db_FootComment {
  char Text[81];
};

class CFootComment : public CLeafByteRecord {
 public:
  static constexpr unsigned long kImageBytes = 83;
  explicit CFootComment(const unsigned char* image);
  explicit CFootComment(const db_FootComment& comment);
  CFootComment(const CFootComment&) = default;
  CFootComment& operator=(const CFootComment&) = default;

  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  // The text, up to its first zero.
  CString InfoString() override;
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* image) override;

 private:
  db_FootComment comment_{};
};

struct db_DataTransforms {
  float Value;
  int16_t FirstWord;
  int16_t SecondWord;
  int16_t Table[16][4][9];
};

// Image: 65 blocks of 24 bytes. Block 0 holds the value and the two words;
// blocks 1 to 64 are the table entries as dummy modification blocks.
class CDataTransforms : public CLeafByteRecord {
 public:
  static constexpr unsigned long kBlockBytes = 24;
  static constexpr unsigned long kImageBytes = 65 * kBlockBytes;
  explicit CDataTransforms(const unsigned char* image);
  explicit CDataTransforms(const db_DataTransforms& transforms);
  CDataTransforms(const CDataTransforms&) = default;
  CDataTransforms& operator=(const CDataTransforms&) = default;

  unsigned long GetSize() const override { return kImageBytes; }
  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  CString InfoString() override { return "DataTransforms"; }
  // Same value and words; the table is not compared.
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* image) override;

 private:
  db_DataTransforms transforms_{};
};

struct db_LeadingEdge {
  POINT Points[6];
  int16_t EdgeType;
  int16_t NumValid;
  int16_t MaterialOffset;
};

// Image: two dummy blocks of 24 bytes, x in the first and y in the second.
class CLeadingEdgeData : public CLeafByteRecord {
 public:
  static constexpr unsigned long kBlockBytes = 24;
  static constexpr unsigned long kImageBytes = 2 * kBlockBytes;
  static constexpr int kMaxPoints = 6;
  static constexpr int32_t kEmpty = -10000;

  explicit CLeadingEdgeData(const unsigned char* image);
  explicit CLeadingEdgeData(const db_LeadingEdge& edge);
  CLeadingEdgeData(const POINT* points, short count);
  CLeadingEdgeData(const CLeadingEdgeData&) = default;
  CLeadingEdgeData& operator=(const CLeadingEdgeData&) = default;

  unsigned long GetSize() const override { return kImageBytes; }
  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  // Counts the points up to the first empty one and keeps the count.
  short GetNumValid();
  short PointsFromData(POINT* out) const;
  short GetEdgeType() const { return edge_.EdgeType; }
  void SetEdgeType(short type) { edge_.EdgeType = type; }
  short GetMaterialOffset() const { return edge_.MaterialOffset; }
  void SetMaterialOffset(short offset) { edge_.MaterialOffset = offset; }
  CString InfoString() override { return "LeadingEdgeData"; }
  bool SameAs(CByteRecord* other) override { return other == this; }

 protected:
  void CreateData(const unsigned char* image) override;

 private:
  static void Reset(db_LeadingEdge& edge);
  static void CopyValid(const db_LeadingEdge& from, db_LeadingEdge& to);
  int CountLeadingPoints() const;

  db_LeadingEdge edge_{};
};

struct db_UDBoundary {
  char Name[50];
  int32_t Length;  // bytes of boundary data
};

// A named boundary with its data as 16-bit values. Image: type code, name,
// byte length L, then the L data bytes.
class CUserDefinedBoundary : public CLeafByteRecord {
 public:
  static constexpr unsigned long kHeaderBytes = 56;
  // Takes ownership of data, an array of Length / 2 values made with array new.
  CUserDefinedBoundary(const db_UDBoundary& boundary, short* data);
  // Reads the header and the L data bytes that follow it; the caller makes
  // sure they are there.
  explicit CUserDefinedBoundary(const unsigned char* image);
  CUserDefinedBoundary(const CUserDefinedBoundary& other);
  CUserDefinedBoundary& operator=(const CUserDefinedBoundary& other);

  unsigned long GetSize() const override;
  bool IsShape() const override { return true; }
  // Lends the data; count receives the number of 16-bit values.
  short* BorrowPairs(long& count);
  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  CString InfoString() override;
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* image) override;

 private:
  unsigned long DataBytes() const;
  // The data byte at index i, 0 beyond the array held.
  unsigned char DataByte(unsigned long i) const;

  db_UDBoundary boundary_{};
  std::unique_ptr<short[]> data_;
  unsigned long dataValues_ = 0;  // values held in data_
};
