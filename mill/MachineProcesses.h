#pragma once
// The steps of a milling job that are not cut paths: homing the transport
// or Z alone, preparing the machine, starting the spindle and waiting for
// its speed, finishing, resetting, jogging by step counts, a straight move
// to a point given relative to home, and a test of the listener.

#include <cstdint>

#include "mill/CutPathProcess.h"
#include "mill/MillProcess.h"

class CHomeTransportProcess : public CMillProcess {
 public:
  explicit CHomeTransportProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  // True while any axis is off its home switch.
  bool CouldResume() override;
  CString GetName() override { return "CHomeTransportProcess"; }
};

class CHomeZProcess : public CMillProcess {
 public:
  explicit CHomeZProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CHomeZProcess"; }
};

class CPreMillProcess : public CMillProcess {
 public:
  explicit CPreMillProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CPreMillProcess"; }
};

// Starts the spindle in a direction and waits until it runs at its nominal
// speed, at most the hardware's spin-up plus `extraSeconds`.
class CMotorProcess : public CMillProcess {
 public:
  CMotorProcess(CMill& mill, short direction, short extraSeconds)
      : CMillProcess(mill), m_timeLimit(extraSeconds), m_direction(direction) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CMotorProcess"; }

  short GetDirection() const { return m_direction; }
  short GetTimeLimit() const { return m_timeLimit; }

 private:
  bool Abort();

  int16_t m_timeLimit;
  int16_t m_direction;
  int16_t m_nominalSpeed = 0;
};

class CFinishMillingProcess : public CMillProcess {
 public:
  explicit CFinishMillingProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CFinishMillingProcess"; }
};

class CResetMillingProcess : public CMillProcess {
 public:
  explicit CResetMillingProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CResetMillingProcess"; }
};

// Exercises the listener: reports the processor clock as progress until a
// stop, then reports the last tick as an error. It shows nothing itself.
class CErrorTestProcess : public CMillProcess {
 public:
  explicit CErrorTestProcess(CMill& mill) : CMillProcess(mill) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }
  CString GetName() override { return "CErrorTestProcess"; }
};

// Jogs the axes by step counts; each axis stops when its own count is used
// up. Derived classes name it.
class CStepByProcess : public CMillProcess {
 public:
  CStepByProcess(CMill& mill, long x, long y, long z)
      : CMillProcess(mill),
        m_xSteps(static_cast<int32_t>(x)),
        m_ySteps(static_cast<int32_t>(y)),
        m_zSteps(static_cast<int32_t>(z)) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override { return false; }

  int32_t StepsLeftX() const { return m_xSteps; }
  int32_t StepsLeftY() const { return m_ySteps; }
  int32_t StepsLeftZ() const { return m_zSteps; }

 protected:
  void CreateStepSettings(unsigned char& request, unsigned char& mask);
  void GetNextStep(unsigned char& request, unsigned char& mask);

  int32_t m_xSteps;
  int32_t m_ySteps;
  int32_t m_zSteps;
  int16_t m_xIncrement = 0;
  int16_t m_yIncrement = 0;
  int16_t m_zIncrement = 0;
};

// A straight move to a point given in steps relative to home.
class CRelativeToHomePath : public CCutPathProcess {
 public:
  CRelativeToHomePath(CMill& mill, const CLongPoint3d& target)
      : CCutPathProcess(mill, 1, 0, 0), m_target(target) {}
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  CString GetName() override { return "CRelativeToHomePath"; }

 private:
  CLongPoint3d m_target;
};
