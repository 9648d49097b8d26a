/*
 * Represents one mill to the code that drives it: it owns the replaceable parts, tracks outputs
 * and identity, and turns step counts into millimetres. After construction the parts are neutral
 * ones and there is no step delay; Initialize must run before step sizes, configuration and the
 * real parts are available. Position queries read counts kept by the transport control, while
 * homed and enable queries read the board at each call. Derived classes can replace start-up,
 * sensing and parts of homing, and reach private state through the protected helpers.
 */
#pragma once
// The model of one mill: its interface board, what the model number says the
// machine is, the stored configuration, the outputs it switches, the sensors
// it reads and the parts that move it.

#include <atomic>
#include <cstdint>
#include <memory>

#include "kabrin/Interrupt.h"
#include "mfc/MfcTypes.h"
#include "mill/LongPoint3d.h"
#include "mill/MillCalibrationPlane.h"
#include "mill/MillCircuitBoard.h"
#include "mill/MillConfigStore.h"
#include "mill/MillEncoder.h"
#include "mill/MillModel.h"
#include "mill/MotorLoad.h"
#include "mill/StepDelay.h"
#include "mill/TransportControl.h"

// Error codes of the hardware.
enum : short {
  kMillHardwareNoError = 0,
  kMillHardwareIllegalModel = 1,
  kMillHardwareWriteNotConfirmed = 5,
};

class CMillHardware {
 public:
  // Board memory addresses and the marker of the current layout.
  static constexpr unsigned short kSerialAddress = 0;
  static constexpr unsigned short kLayoutAddress = 20;
  static constexpr unsigned short kModelAddress = 64;
  static constexpr short kLayoutMarker = 6969;

  // Output latch bits.
  static constexpr unsigned char kLatchCutMotor = 0x01;
  // Motor and vacuum run while their bit is clear, and parking is the other way round: a set bit
  // parks.
  static constexpr unsigned char kLatchVacuum = 0x02;
  static constexpr unsigned char kLatchMotorDirection = 0x04;
  static constexpr unsigned char kLatchPark = 0x80;

  // Board state bits.
  static constexpr unsigned char kStateOutputsDisabled = 0x01;
  // The three bits are set while the axis is away from home, so the homed queries test for zero.
  static constexpr unsigned char kStateZOffHome = 0x10;
  static constexpr unsigned char kStateXOffHome = 0x20;
  static constexpr unsigned char kStateYOffHome = 0x40;

  // No board access here. A null board is replaced by a board without ports,
  // owned by the hardware.
  CMillHardware(CMillCircuitBoard* board, bool ownsBoard);
  virtual ~CMillHardware();
  CMillHardware(const CMillHardware&) = delete;
  CMillHardware& operator=(const CMillHardware&) = delete;

  virtual void ExecuteDiagnostics(CStringArray& lines);
  virtual bool IsSimulation() const { return false; }
  virtual void Initialize();
  virtual unsigned char ReadMotorLoad() { return motorLoad_->ReadLoad(); }
  virtual short MotorOverloaded() { return motorLoad_->Overloaded(); }
  virtual int32_t BackZOffHome(int32_t count, CInterrupt* interrupt);
  virtual short HomeAllCenterY(CInterrupt* interrupt);
  virtual short CheckInterlock();
  virtual double EvalCalPlane(double x, double y) { return plane_->EvalCalPlane(x, y); }

  // The store of the mill configuration (by default the process-wide one).
  void SetConfigStore(std::shared_ptr<tornvik::CMillConfigStore> store) { store_ = std::move(store); }
  // A stop request that bounded waits inside a step (overload, load release)
  // also honour; null for none. The flag must outlive its use here.
  void SetStopSignal(const std::atomic<bool>* stop) { stop_.store(stop); }
  const std::atomic<bool>* GetStopSignal() const { return stop_.load(); }
  // The pointer is loaded once into a local, so that another thread setting it to null between the
  // test and the use cannot cause a null access.
  bool StopRequested() const {
    const std::atomic<bool>* stop = stop_.load();
    return stop != nullptr && stop->load();
  }

  // Parts.
  void SetTransportControl(short kind);
  // The hardware keeps ownership. The pointer is good only until SetTransportControl, and so
  // Initialize, puts in another control.
  CTransportControl* GetEmbeddedTransportControl() { return transport_.get(); }
  // Null until the capabilities have been set or a delay has been inserted.
  CBaseStepDelay* GetEmbeddedStepDelay() { return stepDelay_.get(); }
  // Takes ownership and deletes the previous delay, unlike InsertMotorLoad, which hands the old
  // part back.
  void InsertStepDelay(CBaseStepDelay* delay) { stepDelay_.reset(delay); }
  // Installs the sensor; the previous one goes to the caller.
  CMotorLoad* InsertMotorLoad(CMotorLoad* sensor);
  void ResetStepDelay();
  // Answered by the transport control, so it can change when that is replaced.
  bool HasRightFootReversed() const { return transport_->RightFootReversed(); }
  CMillCircuitBoard& GetBoard() { return *board_; }
  CEncoder& GetEncoder() { return *encoder_; }

  // Identity and configuration.
  bool IsInitialized() const { return initialized_; }
  short GetErrorCode() const { return error_; }
  short GetSerialNumber() const { return serial_; }
  short GetModelNumber() const { return model_; }
  // Makes the next model read check the layout marker on the board again and, if needed, move the
  // model number.
  void RequireModelUpdate() { layoutConfirmed_ = false; }
  void SetSerialNumber(short n);
  void SetModelNumber(short n);
  // True for models 5800 to 11599. 5900 - 100 is 5800, while 11600 leaves no remainder and stays
  // 11600; the unread value -1 gives 0.
  bool IsDCBrushless() const { return model_ - model_ % 5800 == 5800; }
  bool IsSmallMill() const { return info_.smallMill != 0; }
  // A copy, so later changes such as a new guard band do not reach it.
  void GetHardwareConfiguration(MillHardwareInfo& out) const { out = info_; }
  void GetMillConfiguration(tornvik::MillConfigValues& out) const { out = config_; }
  bool SaveCurrentConfiguration();

  // Geometry.
  void SetCutHeadMM(double mm) { cutHead_ = static_cast<float>(mm); }
  double GetCutHeadMM() const { return cutHead_; }
  bool SetGuardBand(short g);
  short GetGuardBand() const { return info_.guardBand; }
  double GetXWidth() const;
  // Zero until the capabilities have been set from the model, as are the other two axes.
  double DeltaXStepSize() const { return xSteps_; }
  double DeltaYStepSize() const { return ySteps_; }
  double DeltaZStepSize() const { return zSteps_; }
  void GetOrigin1(CLongPoint3d& out) const { out = {config_.Origin1[0], config_.Origin1[1], config_.Origin1[2]}; }
  void GetOrigin2(CLongPoint3d& out) const { out = {config_.Origin2[0], config_.Origin2[1], config_.Origin2[2]}; }
  void UpdateOrigin1(const CLongPoint3d& p);
  void GetCalibrationPlane(double out[3]) const { plane_->ReadCalPlane(out); }
  void UpdateCalibrationPlane(const double p[4]);
  bool VerifyCalibration() const;

  // Outputs and sensors.
  void CutMotorOn();
  // Stopping needs no interlock check, unlike CutMotorOn.
  void CutMotorOff() { SetLatchBit(kLatchCutMotor, true); }
  void VacuumOn() { SetLatchBit(kLatchVacuum, false); }
  void VacuumOff() { SetLatchBit(kLatchVacuum, true); }
  void ParkTransport() { SetLatchBit(kLatchPark, true); }
  void UnparkTransport() { SetLatchBit(kLatchPark, false); }
  void SetMotorDirection(short d);
  short MotorIsClockwise() const { return motorLoad_->ExecuteClockwise() ? 1 : 0; }
  // The board reports the disabled state, so the bit is turned round: 1 means the outputs are
  // enabled.
  short CheckOutputEnable() { return (board_->ReadState() & kStateOutputsDisabled) ? 0 : 1; }
  void ResetOutputEnable() { board_->ResetOutputEnable(); }
  void PowerOff();
  unsigned char ReadRPM() const { return motorLoad_->ReadRPM(); }
  float AmpsPerTick() const { return motorLoad_->AmpsPerTick(); }
  float RPMPerTick() const { return motorLoad_->RPMPerTick(); }
  unsigned char GetNominalRPM() const { return nominal_; }
  short GetMotorSpinup() const { return motorSpinup_; }
  unsigned char GetOutputLatch() const { return latch_; }

  // Stepping and homing.
  void Step(unsigned char dir, unsigned char mask, int trayBased);
  bool XHomed() { return (board_->ReadState() & kStateXOffHome) == 0; }
  bool YHomed() { return (board_->ReadState() & kStateYOffHome) == 0; }
  bool ZHomed() { return (board_->ReadState() & kStateZOffHome) == 0; }
  int32_t HomeZTransport(CInterrupt* interrupt);
  short HomeTransport(bool homeX, bool homeY, bool homeZ, CInterrupt* interrupt);
  void ResetTransport(bool x, bool y, bool z);
  void HomeZCount();
  bool SetHomeZCount(CInterrupt* interrupt);
  void SetOrigin();
  // Divides by the step size, so it has a meaning only after the capabilities are set. At 80 steps
  // per millimetre a count of 800 is 10 mm.
  double XPosition() const { return transport_->xCount / xSteps_; }
  double YPosition() const { return transport_->yCount / ySteps_; }
  double ZPosition() const { return transport_->zCount / zSteps_; }
  void GetStepCounts(int32_t& x, int32_t& y, int32_t& z) const;
  void ReadEncoders(short& x, short& y, short& z);
  void ReadEncoderDistance(double& x, double& y, double& z);
  void UpdateModelCounts(CLongPoint3d& point);

  // Search lengths of the homing.
  int32_t ZSearchSteps() const { return static_cast<int32_t>(90.0 * zSteps_) + 1; }
  int32_t XYSearchSteps() const { return static_cast<int32_t>(396.24 * ySteps_); }
  int32_t YCentreSteps() const { return static_cast<int32_t>(120.0 * ySteps_); }

 protected:
  void DiagnoseInitialize(CStringArray& lines);
  void SetHardwareCapabilities(CMillModel& model);
  short ReadValidatedModelNumber();
  // Can be null if SetConfigStore was given null. The hardware shares ownership, so the pointer
  // lasts only while this store stays set.
  tornvik::CMillConfigStore* Store() const { return store_.get(); }
  // With SetIdentity, lets a derived class that does its own start-up set the private state.
  void MarkInitialized(bool initialized) { initialized_ = initialized; }
  void SetIdentity(short serial, short model) {
    serial_ = serial;
    model_ = model;
  }
  // Waits on the board's clock.
  void WaitMilliseconds(unsigned long ms) { board_->Timer().MillisecondDelay(ms); }

 private:
  bool SetROMModel(unsigned short address, short value);
  void SetLatchBit(unsigned char bit, bool set);
  void MinStepDelay(unsigned char mask);
  // The Z count of the plane at the current X and Y (0 for an unset plane).
  int32_t PlaneZCount(double below) const;

  tornvik::MillConfigValues config_{};
  MillHardwareInfo info_{};
  double xSteps_ = 0.0;
  double ySteps_ = 0.0;
  double zSteps_ = 0.0;
  // A plain pointer because ownership varies: ownsBoard_ decides whether the destructor deletes
  // it.
  CMillCircuitBoard* board_;
  std::unique_ptr<CTransportControl> transport_;
  std::unique_ptr<CEncoder> encoder_;
  std::unique_ptr<CMotorLoad> motorLoad_;
  std::unique_ptr<CBaseStepDelay> stepDelay_;
  std::unique_ptr<CMillCalibrationPlane> plane_;
  bool initialized_ = false;
  bool ownsBoard_;
  short motorSpinup_ = 2;
  // All bits set, so the first byte sent leaves motor and vacuum off and the park bit on, apart
  // from the one bit being changed.
  unsigned char latch_ = 0xFF;
  // Serial and model stay at -1 until they are read from the board or set.
  short serial_ = -1;
  short model_ = -1;
  short error_ = kMillHardwareNoError;
  float cutHead_ = 25.4f;
  // Initialised from motorLoad_, so it must stay declared after it.
  unsigned char nominal_;
  bool layoutConfirmed_ = false;
  std::shared_ptr<tornvik::CMillConfigStore> store_;
  // The pointer is atomic as well as the flag, so the signal can be changed while another thread
  // is polling it.
  std::atomic<const std::atomic<bool>*> stop_{nullptr};
};
