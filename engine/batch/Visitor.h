#pragma once
// A visitor of the batch's elements: the layouts hand it every tile (or
// every sheet) in order, one call each.

template <class T>
class CVisitorTemplate {
 public:
  virtual ~CVisitorTemplate() = default;
  virtual void Visit(T* element) = 0;

 protected:
  CVisitorTemplate() = default;
  CVisitorTemplate(const CVisitorTemplate&) = default;
  CVisitorTemplate& operator=(const CVisitorTemplate&) = default;
};
