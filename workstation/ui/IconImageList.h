#pragma once
// The one image list behind every tree of the workstation: the batch tree,
// the record search tree and the tiles' images take their indexes from it.
// Thirteen images of 22 x 20 pixels, one per bitmap resource, white as the
// transparent colour. A bitmap that cannot be loaded leaves its index at -1
// (its nodes show no image).

#include "mfcgui/ImageList.h"

class CIconImageList : public CImageList {
 public:
  static constexpr int kImageWidth = 22;
  static constexpr int kImageHeight = 20;

  // The process-wide list, built on first use (the application must exist),
  // destroyed at process exit.
  static CIconImageList& GetReference();

  int GetGlobeImage() const { return globe_; }
  int GetSheetImage() const { return sheet_; }
  int GetCustomerImage() const { return customer_; }
  int GetLeftFootImage() const { return leftFoot_; }
  int GetRightFootImage() const { return rightFoot_; }
  int GetPositiveBatchImage() const { return positiveBatch_; }
  int GetNegativeBatchImage() const { return negativeBatch_; }
  int GetSpareImage() const { return spare_; }
  int GetFolderImage() const { return folder_; }
  int GetFileImage() const { return file_; }
  int GetPreciseImage() const { return precise_; }
  int GetLeftSkipImage() const { return leftSkip_; }
  int GetRightSkipImage() const { return rightSkip_; }

 private:
  CIconImageList();
  int Load(unsigned bitmapId);

  int globe_ = -1;
  int sheet_ = -1;
  int customer_ = -1;
  int leftFoot_ = -1;
  int rightFoot_ = -1;
  int positiveBatch_ = -1;
  int negativeBatch_ = -1;
  int spare_ = -1;
  int folder_ = -1;
  int file_ = -1;
  int precise_ = -1;
  int leftSkip_ = -1;
  int rightSkip_ = -1;
};
