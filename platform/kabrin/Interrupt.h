#pragma once
// Asked by running work at its check points: true means stop now.

class CInterrupt {
 public:
  virtual ~CInterrupt() = default;
  virtual bool Interrupt(long index) = 0;
};
