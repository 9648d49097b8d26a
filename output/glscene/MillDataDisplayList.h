#pragma once
// The milled surface of one foot: the foot is milled as a positive cut on
// the process-wide virtual mill for the current settings, and the mill's
// expanded height grid is drawn as a translucent surface in the
// milled-surface colours. The object owns the foot model made from the foot
// record until it hands it to the mill while it builds; the mill frees it
// when the build is done. A mill that cannot be set up for the settings
// leaves the object without a list (id 0).

#include <memory>

#include "output/glscene/RenderObject.h"

class CFoot;
class CFootBuilder;

class CGLMillDataDisplayList : public CGLRenderObject {
 public:
  // The foot model of the record, without its modifications.
  explicit CGLMillDataDisplayList(CFoot& foot);
  ~CGLMillDataDisplayList() override;

  void BuildDisplayList() override;
  bool GetInitialTranslation(float translation[3]) override;
  bool GetInitialRotation(float rotation[3]) override;

  // The foot model while the object holds it (null after a build).
  const CFootBuilder* GetFootBuilder() const { return m_builder.get(); }

 private:
  std::unique_ptr<CFootBuilder> m_builder;
};
