#pragma once
// Milling strategies: the ordered list of processes one milling job runs on
// the mill's worker thread. Each builds its list at construction from the
// mill; the caller hands it to CMill::SetProcessing and deletes it after.
// The cut processes share the progress range 0 to 100 between them. The
// foot-based strategies stay empty when the mill has no foot model.

#include "kabrin/Process.h"

class CMill;

class CStandardMilling : public CProcessPtrArray {
 public:
  CStandardMilling(CMill& mill, bool deleteProcesses, int growBy);

 protected:
  // Preparation and spindle start in the foot's direction.
  void AddPreparation(CMill& mill);
  // The whole outline, then the slower half.
  void AddPerimeters(CMill& mill);
  // The raster step-over: the hardware's step-over in whole tenths.
  static short StepOver(CMill& mill);
  static bool HasFoot(CMill& mill);
};

class CBasicMilling : public CStandardMilling {
 public:
  explicit CBasicMilling(CMill& mill);
};

class CBasicMillingMidMotorReverse : public CStandardMilling {
 public:
  explicit CBasicMillingMidMotorReverse(CMill& mill);
};

class CBasicMillingMedialToLateral : public CStandardMilling {
 public:
  explicit CBasicMillingMedialToLateral(CMill& mill);
};

class CBasicMillingWithTrim : public CStandardMilling {
 public:
  CBasicMillingWithTrim(CMill& mill, short offset, short depthOffset);
};

class CTrimOnlyMilling : public CStandardMilling {
 public:
  CTrimOnlyMilling(CMill& mill, short offset, short depthOffset);
};

class CCutoutOnlyMilling : public CStandardMilling {
 public:
  explicit CCutoutOnlyMilling(CMill& mill);
};

class CBackAndForthOnlyMilling : public CStandardMilling {
 public:
  explicit CBackAndForthOnlyMilling(CMill& mill);
};

class CBackAndForthOnlyMillingMedialToLateral : public CStandardMilling {
 public:
  explicit CBackAndForthOnlyMillingMedialToLateral(CMill& mill);
};

class CHomeTransportMilling : public CStandardMilling {
 public:
  explicit CHomeTransportMilling(CMill& mill);
};

class CHomeZTransportMilling : public CStandardMilling {
 public:
  explicit CHomeZTransportMilling(CMill& mill);
};

class CResetMilling : public CStandardMilling {
 public:
  explicit CResetMilling(CMill& mill);
};

class CTestMillingError : public CStandardMilling {
 public:
  explicit CTestMillingError(CMill& mill);
};
