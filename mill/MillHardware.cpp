/*
 * Builds the mill's parts from its model number and keeps outputs, board memory and configuration
 * in step. Initialize reads serial and model from the board, loads the stored configuration, and
 * lets SetHardwareCapabilities replace the encoder, motor sensor and step delay with those for the
 * hardware type; the transport control follows. Outputs go through one latch byte held in memory.
 * Numbers written to board memory are read back before the object adopts them, and changes to
 * origin or plane stay in memory until SaveCurrentConfiguration.
 */
#include "mill/MillHardware.h"

#include <ctime>

#include "mfc/StringFormat.h"

namespace {
constexpr unsigned char kSelectLatch = 239;
constexpr unsigned int kMicrostepPort = 869;
constexpr unsigned long kBoardMemorySettleMs = 250;
}  // namespace

// nominal_ is read from motorLoad_, which works because motorLoad_ is declared, and so
// initialised, first.
CMillHardware::CMillHardware(CMillCircuitBoard* board, bool ownsBoard)
    : board_(board != nullptr ? board : new CMillCircuitBoard()),
      transport_(std::make_unique<CTransportControl>()),
      encoder_(std::make_unique<CEncoder>()),
      motorLoad_(std::make_unique<CMotorLoad>()),
      plane_(std::make_unique<CMillCalibrationPlane>()),
      ownsBoard_(board == nullptr || ownsBoard),
      nominal_(motorLoad_->NominalRPM()),
      store_(tornvik::DefaultMillConfigStore()) {}

// Motor and vacuum are switched off while the board still exists. The parts go next, since they
// were built on the board's bus and clock, and the board goes last.
CMillHardware::~CMillHardware() {
  CutMotorOff();
  VacuumOff();
  stepDelay_.reset();
  motorLoad_.reset();
  encoder_.reset();
  transport_.reset();
  if (ownsBoard_) delete board_;
}

// ---- parts

void CMillHardware::SetTransportControl(short kind) {
  // A small mill gets its own control whatever kind is asked for. The step counts belong to the
  // control, so replacing it drops the old ones, and pointers to the old control become invalid.
  if (IsSmallMill()) {
    transport_ = std::make_unique<CSmallMillControl>();
  } else if (kind == 2) {
    transport_ = std::make_unique<CRightReversedControl>();
  } else {
    transport_ = std::make_unique<CTransportControl>();
  }
}

CMotorLoad* CMillHardware::InsertMotorLoad(CMotorLoad* sensor) {
  // Released first, because reset alone would delete the sensor that the caller is to receive and
  // own.
  CMotorLoad* previous = motorLoad_.release();
  motorLoad_.reset(sensor);
  return previous;
}

void CMillHardware::ResetStepDelay() {
  if (stepDelay_) stepDelay_->Reset();
}

// ---- identity and configuration

bool CMillHardware::SetROMModel(unsigned short address, short value) {
  // Returns true only when the word read back after the settling time equals the value written.
  if (!board_->WriteROM(address, static_cast<unsigned short>(value))) return false;
  WaitMilliseconds(kBoardMemorySettleMs);
  return static_cast<short>(board_->ReadROMWord(address)) == value;
}

// serial_ changes only after the board returns the new number; otherwise it keeps the old one and
// the error code is set.
void CMillHardware::SetSerialNumber(short n) {
  const bool written = board_->WriteROM(kSerialAddress, static_cast<unsigned short>(n));
  if (written && static_cast<short>(board_->ReadROMWord(kSerialAddress)) == n) {
    serial_ = n;
  } else {
    error_ = kMillHardwareWriteNotConfirmed;
  }
}

void CMillHardware::SetModelNumber(short n) {
  if (SetROMModel(kModelAddress, n)) {
    model_ = n;
  } else {
    error_ = kMillHardwareWriteNotConfirmed;
  }
}

// Each failure returns the marker value in place of a model number and leaves layoutConfirmed_
// false, so the next call tries again. Once confirmed, later calls read just the model word.
short CMillHardware::ReadValidatedModelNumber() {
  if (!layoutConfirmed_) {
    const auto marker = static_cast<short>(board_->ReadROMWord(kLayoutAddress));
    if (marker != kLayoutMarker) {
      // The older layout kept the model number where the marker now stands.
      // Move it only when it is a model number at all, and put it in its new
      // place before the marker, so that a failed write loses nothing.
      if (!CMillModel(marker, nullptr).IsLegal()) return kLayoutMarker;
      WaitMilliseconds(kBoardMemorySettleMs);
      if (!SetROMModel(kModelAddress, marker) || !SetROMModel(kLayoutAddress, kLayoutMarker)) return kLayoutMarker;
    }
    layoutConfirmed_ = true;
  }
  return static_cast<short>(board_->ReadROMWord(kModelAddress));
}

bool CMillHardware::SaveCurrentConfiguration() {
  // Serial and model live outside config_, so they are copied in before it is saved. The result is
  // false without a store.
  config_.SerialNumber = serial_;
  config_.ModelNumber = model_;
  return store_ != nullptr && store_->Save(config_);
}

// ---- geometry

bool CMillHardware::SetGuardBand(short g) {
  // A value outside 1 to 19 is refused and the present guard band stays.
  if (g < 1 || g > 19) return false;
  info_.guardBand = g;
  return true;
}

double CMillHardware::GetXWidth() const {
  // The diameter is cut to whole millimetres before it is compared. At guard band 6 a 25.4 mm
  // cutter counts as 25 and gives 2.0; at guard band 5 a 26.9 mm cutter counts as 26 and still
  // gives 1.0.
  const int d = static_cast<int>(cutHead_);
  switch (info_.guardBand) {
    case 1:
    case 9:
    case 12:
      return 2.0;
    case 3:
      return d > 11 ? 2.0 : (d >= 9 ? 1.5 : 1.0);
    case 5:
      return d > 26 ? 4.0 : 1.0;
    case 6:
      return d > 26 ? 3.0 : (d >= 21 ? 2.0 : 1.0);
    case 7:
      return 2.5;
    default:
      return 1.5;
  }
}

void CMillHardware::UpdateOrigin1(const CLongPoint3d& p) {
  config_.Origin1[0] = p.x;
  config_.Origin1[1] = p.y;
  config_.Origin1[2] = p.z;
}

void CMillHardware::UpdateCalibrationPlane(const double p[4]) {
  // The live plane and the configuration get the same coefficients, because VerifyCalibration
  // compares the two.
  plane_->UpdateCalPlane(p);
  for (int i = 0; i < 4; ++i) config_.CalPlane[i] = p[i];
}

// An origin of 0 on any axis, or a zero third plane coefficient, counts as not calibrated. The
// stored and live coefficients are compared exactly, without tolerance.
bool CMillHardware::VerifyCalibration() const {
  double plane[3];
  plane_->ReadCalPlane(plane);
  return config_.Origin1[0] != 0 && config_.Origin1[1] != 0 && config_.Origin1[2] != 0 &&
         config_.CalPlane[2] != 0.0 && config_.CalPlane[2] == plane[2];
}

// ---- outputs and sensors

void CMillHardware::SetLatchBit(unsigned char bit, bool set) {
  // The whole byte is sent each time, so latch_ has to carry the other outputs unchanged. From
  // 0xFF, starting the motor sends 0xFE, and then starting the vacuum sends 0xFC.
  latch_ = static_cast<unsigned char>(set ? (latch_ | bit) : (latch_ & ~bit));
  board_->SendOut(kSelectLatch, latch_);
}

void CMillHardware::CutMotorOn() {
  // With the interlock reading 0 nothing is sent and no error is set, so callers must check for
  // themselves.
  if (CheckInterlock() != 0) SetLatchBit(kLatchCutMotor, false);
}

void CMillHardware::SetMotorDirection(short d) {
  // The latch bit follows what the sensor object reports after being told the direction, not d
  // itself.
  motorLoad_->SetSpinDirection(d == 0);
  SetLatchBit(kLatchMotorDirection, motorLoad_->ExecuteClockwise());
}

short CMillHardware::CheckInterlock() {
  const unsigned char state = board_->ReadState();
  // Needs bit 0x02 set and bit 0x04 clear: a state of 0x02 gives 1, while 0x00 and 0x06 give 0.
  return ((state & 0x02) != 0 && (state & 0x04) == 0) ? 1 : 0;
}

void CMillHardware::PowerOff() {
  initialized_ = false;
  board_->PowerOff();
}

// ---- start-up

void CMillHardware::Initialize() {
  error_ = kMillHardwareNoError;
  initialized_ = board_->Initialize();
  serial_ = static_cast<short>(board_->ReadROMWord(kSerialAddress));
  model_ = ReadValidatedModelNumber();
  SetMotorDirection(0);
  CMillModel model(model_, store_.get());
  if (model.IsLegal()) {
    model.RetrieveConfiguration(config_);
    SetHardwareCapabilities(model);
    // Comes after the capabilities, because the choice depends on the small-mill flag they load
    // into info_.
    SetTransportControl(1);
  } else {
    error_ = kMillHardwareIllegalModel;
    initialized_ = false;
  }
}

void CMillHardware::SetHardwareCapabilities(CMillModel& model) {
  SteppingModeInfo stepping;
  model.RetrieveHardwareInfo(info_);
  model.RetrieveSteppingInfo(stepping);
  board_->SetIOPort(kMicrostepPort, static_cast<unsigned char>(stepping.microstepCode));
  xSteps_ = stepping.xStepsPerMM;
  ySteps_ = stepping.yStepsPerMM;
  zSteps_ = stepping.zStepsPerMM;
  // A thickness below 1 is replaced in memory by 16.
  if (config_.CalPlateThickness < 1) config_.CalPlateThickness = 16;
  plane_->UpdateCalPlane(config_.CalPlane);

  // Released before the new parts are made; plain assignment would build the new part while the
  // old one still existed. An inserted sensor or step delay is deleted here too.
  encoder_.reset();
  motorLoad_.reset();
  stepDelay_.reset();
  pellock::CPortBus& bus = board_->Bus();
  pellock::CClock& clock = board_->Clock();
  if (info_.hasEncoders != 0) {
    encoder_ = std::make_unique<CMillEncoder>(bus, clock);
  } else {
    encoder_ = std::make_unique<CEncoder>();
  }
  switch (info_.hardwareType) {
    case 1:
      motorLoad_ = std::make_unique<CPC104MotorLoad>(bus);
      stepDelay_ = std::make_unique<CStepDelay>(stepping, 0, clock);
      break;
    case 2:
      motorLoad_ = std::make_unique<CTBoardMotorLoad>(bus);
      stepDelay_ = std::make_unique<CStepDelay>(stepping, 0, clock);
      // The other types leave the spin-up value as it stands.
      motorSpinup_ = 6;
      break;
    case 3:
      motorLoad_ = std::make_unique<CPC104MotorLoad>(bus);
      stepDelay_ = std::make_unique<CMTStepDelay>(stepping, nullptr, clock);
      break;
    case 4:
      // Takes initialized_ as it is now, so the board must have been started before this point.
      motorLoad_ = std::make_unique<CPC104DCBrushlessMotorLoad>(bus, clock, initialized_);
      stepDelay_ = std::make_unique<CProfilingOffStepDelay>(stepping, 0, clock);
      break;
    default:
      motorLoad_ = std::make_unique<CMotorLoad>();
      stepDelay_ = std::make_unique<CBaseStepDelay>(stepping, clock);
      break;
  }
  // The sensor has been replaced, so the cached value is read again.
  nominal_ = motorLoad_->NominalRPM();
}

// ---- diagnostics

void CMillHardware::ExecuteDiagnostics(CStringArray& lines) {
  const std::time_t now = std::time(nullptr);
  char text[64] = "";
  if (ctime_r(&now, text) == nullptr) text[0] = 0;
  CString when = text;
  // ctime_r ends its text with a newline, which would break the heading in two.
  if (!when.empty() && when.back() == '\n') when.pop_back();
  lines.push_back(mfc::FormatString("Executing Mill Hardware Diagnostics @ %s", when.c_str()));
  if (initialized_) {
    lines.push_back("Board is initialized");
  } else {
    lines.push_back(mfc::FormatString("Board not initialized:  error code %d", error_));
    // This is more than a report: it starts the board again and rebuilds the parts.
    DiagnoseInitialize(lines);
  }
}

// Unlike Initialize it goes on after an illegal model, so that all lines are reported. If the
// board does not start, serial and model show the values held from before.
void CMillHardware::DiagnoseInitialize(CStringArray& lines) {
  error_ = kMillHardwareNoError;
  initialized_ = true;
  if (board_->Initialize()) {
    lines.push_back("Circuit Board initialized");
    serial_ = static_cast<short>(board_->ReadROMWord(kSerialAddress));
    model_ = ReadValidatedModelNumber();
  } else {
    lines.push_back("Circuit Board initialization failed");
  }
  lines.push_back(mfc::FormatString("FB 0x%02X", board_->FacByte()));
  CMillModel model(model_, store_.get());
  if (!model.IsLegal()) {
    error_ = kMillHardwareIllegalModel;
    initialized_ = false;
    lines.push_back(mfc::FormatString("Model Number invalid: %d", model_));
  }
  SetMotorDirection(0);
  model.RetrieveConfiguration(config_);
  lines.push_back(mfc::FormatString("Model: Hardware %d ... Configuration %d", model_, config_.ModelNumber));
  lines.push_back(mfc::FormatString("Serial: Hardware %d ... Configuration %d", serial_, config_.SerialNumber));
  SetHardwareCapabilities(model);
  SetTransportControl(1);
}
