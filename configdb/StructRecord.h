#pragma once
// A record that holds its structure by value and is stored as a fixed-size
// image that the subclass lays out field by field: the records of the
// single-record configuration files (read from and written over their first
// record) and of the catalogues' keyed files.

#include "recorddb/DataRecord.h"

template <class Struct, long ImageSize>
class CStructRecord : public CDataRecord {
 public:
  static constexpr long kImageSize = ImageSize;

  ~CStructRecord() override = default;

  long GetIndex() override { return -1; }
  void GetData(void* out) override { *static_cast<Struct*>(out) = m_data; }
  void SetData(void* in) override { m_data = *static_cast<const Struct*>(in); }
  // Clears the structure, then reads the image when there is one.
  void MakeData(unsigned char* image) override {
    m_data = Struct();
    if (image != nullptr) ReadImage(image, m_data);
  }
  long GetBufferSize() const override { return kImageSize; }
  unsigned char* GetDataBuffer() override {
    unsigned char* image = new unsigned char[kImageSize]();
    WriteImage(m_data, image);
    return image;
  }

 protected:
  CStructRecord() = default;
  explicit CStructRecord(const Struct& data) : m_data(data) {}
  CStructRecord(const CStructRecord&) = default;
  CStructRecord& operator=(const CStructRecord&) = default;

  virtual void ReadImage(const unsigned char* image, Struct& data) const = 0;
  virtual void WriteImage(const Struct& data, unsigned char* image) const = 0;

  Struct m_data;
};
