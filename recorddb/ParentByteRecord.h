#pragma once
// A byte record that owns a list of component records.

#include <initializer_list>

#include "recorddb/ByteRecord.h"
#include "recorddb/SmartByteRecordList.h"

class CParentByteRecord : public CByteRecord {
 public:
  // The component list deletes the components.
  ~CParentByteRecord() override = default;

  bool HasComponents() const override { return true; }
  // Own image plus the components' total; 0 when a component cannot be sized.
  unsigned long GetTotalSize() override;
  CSmartByteRecordList* GetComponentList() override { return &components_; }
  // The image followed by the components' buffer; no terminator.
  unsigned char* GetCompleteBuffer(unsigned long& size) override;
  // Compares the component lists pairwise.
  bool SameAs(CByteRecord* other) override;

  CParentByteRecord(const CParentByteRecord&) = delete;
  CParentByteRecord& operator=(const CParentByteRecord&) = delete;

 protected:
  CParentByteRecord(uint16_t typeCode, uint32_t imageSize) : CByteRecord(typeCode, imageSize) {}

  // Appends an accepted, non-null component; false otherwise.
  bool AppendIfAccepted(CByteRecord* component);
  // The total of a list; false when a record in it cannot be sized.
  static bool ListTotal(const CSmartByteRecordList& list, unsigned long& total);
  // The image when it has the record's image size; null otherwise.
  unsigned char* CheckedImage(unsigned long& size);
  // Appends the encoded lists to the image; null (and the image freed) when
  // a non-empty list cannot be encoded.
  static unsigned char* JoinBuffers(unsigned char* image, unsigned long imageSize,
                                    std::initializer_list<const CSmartByteRecordList*> lists, unsigned long& size);
  static bool SameLists(CSmartByteRecordList* mine, CSmartByteRecordList* theirs);

  CSmartByteRecordList components_;
};
