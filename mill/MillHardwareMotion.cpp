// Moving the transport one step at a time and bringing it to its home
// switches.

#include "mill/MillHardware.h"

namespace {
// A mask bit of 0 marks a line that Step pulls low for one pulse; 1 leaves the line as the step
// byte has it.
constexpr unsigned char kSelectStep = 247;
constexpr unsigned char kZStepMask = 0xFE;
// 0x7B clears bits 7 and 2, while the matching wait mask 0xFB clears bit 2 alone, so the step and
// its delay take different masks.
constexpr unsigned char kYCentreMask = 0x7B;
constexpr unsigned char kYStepWait = 0xFB;
constexpr int32_t kZCountWithoutPlane = 480;

// A null interrupt means the move cannot be stopped early.
bool Stops(CInterrupt* interrupt, int32_t i) { return interrupt != nullptr && interrupt->Interrupt(i); }
}  // namespace

void CMillHardware::MinStepDelay(unsigned char mask) {
  if (stepDelay_) stepDelay_->MinStepDelay(mask);
}

// Makes one pulse from two writes: the masked byte pulls the stepped lines low, then the full byte
// releases them. With step byte 0x7D and mask 0xFE the board gets 0x7C, then 0x7D. The counts take
// the same byte and mask, so they follow the lines that were pulsed.
void CMillHardware::Step(unsigned char dir, unsigned char mask, int trayBased) {
  const unsigned char b = trayBased != 0 ? transport_->BuildTrayBasedStep(dir) : transport_->BuildFootBasedStep(dir);
  board_->SendOut(kSelectStep, static_cast<unsigned char>(b & mask));
  transport_->UpdateStepCounts(b, mask);
  board_->SendOut(kSelectStep, b);
}

// Returns the steps made, 0 if the switch was already clear, or -1 when interrupted or when all
// count steps were used.
int32_t CMillHardware::BackZOffHome(int32_t count, CInterrupt* interrupt) {
  int32_t i = 0;
  while (ZHomed() && i < count) {
    if (Stops(interrupt, i)) return -1;
    Step(kRequestZDown, kZStepMask, 1);
    MinStepDelay(kZStepMask);
    ++i;
  }
  return i == count ? -1 : i;
}

// Backs down off the switch first, so the search that follows meets it while moving up, wherever Z
// started.
int32_t CMillHardware::HomeZTransport(CInterrupt* interrupt) {
  const int32_t n = ZSearchSteps();
  if (BackZOffHome(n, interrupt) == -1) return -1;
  int32_t i = 0;
  while (!ZHomed() && i < n) {
    if (Stops(interrupt, i)) return -1;
    Step(kRequestZUp, kZStepMask, 1);
    MinStepDelay(kZStepMask);
    ++i;
  }
  return i == n ? -1 : i;
}

short CMillHardware::HomeTransport(bool homeX, bool homeY, bool homeZ, CInterrupt* interrupt) {
  const int32_t n = XYSearchSteps();
  ResetOutputEnable();
  UnparkTransport();
  // Z goes first, and if it fails X and Y are not moved.
  if (homeZ && HomeZTransport(interrupt) == -1) {
    ParkTransport();
    return 0;
  }
  const unsigned char s0 = board_->ReadState();
  const unsigned char dir = transport_->SelectHomeDirection(s0);
  bool movingX = homeX;
  // Y moves only if its bit was set at the start. X moves whenever asked, in the direction chosen
  // from that same reading.
  bool movingY = homeY && (s0 & kStateYOffHome) != 0;
  unsigned char mask = 0xFF;
  if (movingX) mask &= static_cast<unsigned char>(~kLineXStep);
  if (movingY) mask &= static_cast<unsigned char>(~kLineYStep);
  for (int32_t i = 0; i < n && (movingX || movingY); ++i) {
    // Leaving here keeps a moving flag set, so an interrupt ends in the same failure exit as
    // running out of steps.
    if (Stops(interrupt, i)) break;
    Step(dir, mask, 1);
    const unsigned char state = board_->ReadState();
    // An axis is done when its bit differs from the first reading, whichever value it had. Setting
    // its mask bit then stops its pulses while the other axis goes on.
    if (movingX && ((state ^ s0) & kStateXOffHome) != 0) {
      movingX = false;
      mask |= kLineXStep;
    }
    if (movingY && ((state ^ s0) & kStateYOffHome) != 0) {
      movingY = false;
      mask |= kLineYStep;
    }
    MinStepDelay(mask);
  }
  if (movingX || movingY) {
    ParkTransport();
    return 0;
  }
  // Reached only when the requested axes have finished, so a failed run leaves the counts as
  // stepped.
  ResetTransport(homeX, homeY, homeZ);
  if (homeX && homeY && homeZ) ParkTransport();
  return 1;
}

short CMillHardware::HomeAllCenterY(CInterrupt* interrupt) {
  if (HomeTransport(true, true, true, interrupt) == 0) return 0;
  // Homing all three axes ends parked, so the transport has to be released again.
  ResetOutputEnable();
  UnparkTransport();
  const int32_t n = YCentreSteps();
  int32_t made = 0;
  while (made < n) {
    Step(kRequestYForward, kYCentreMask, 1);
    MinStepDelay(kYStepWait);
    // The step just made is counted before leaving, so an interrupt after the last step still
    // returns 1.
    if (Stops(interrupt, made++)) break;
  }
  ParkTransport();
  return made == n ? 1 : 0;
}

// Turns a height on the plane, less below, into Z steps, rounding a positive result to nearest:
// 10.0 at 412.7 / 25.4 steps is 162.48, giving 162. With no plane and below 0 it gives 0.
int32_t CMillHardware::PlaneZCount(double below) const {
  const double p = plane_->IsSet() ? plane_->EvalCalPlane(transport_->xCount / xSteps_, transport_->yCount / ySteps_)
                                   : 0.0;
  return static_cast<int32_t>((p - below) * zSteps_ + 0.5);
}

void CMillHardware::ResetTransport(bool x, bool y, bool z) {
  encoder_->HomeAllSettlingTime();
  if (x) {
    transport_->xCount = 0;
    encoder_->ResetX();
  }
  if (y) {
    transport_->yCount = 0;
    encoder_->ResetY();
  }
  if (z) {
    encoder_->ResetZ();
    // Must follow the X and Y resets, because the plane is evaluated at xCount and yCount.
    transport_->zCount = plane_->IsSet() ? PlaneZCount(0.0) : kZCountWithoutPlane;
  }
}

void CMillHardware::HomeZCount() { transport_->zCount = PlaneZCount(0.0); }

bool CMillHardware::SetHomeZCount(CInterrupt* interrupt) {
  if (HomeZTransport(interrupt) == -1) {
    ParkTransport();
    return false;
  }
  HomeZCount();
  return true;
}

void CMillHardware::SetOrigin() {
  config_.Origin1[0] = transport_->xCount;
  config_.Origin1[1] = transport_->yCount;
  // Works in tenths of a step and rounds by integer division: at 412.7 / 25.4 steps, 5204 / 10
  // gives 520.
  config_.Origin1[2] = static_cast<int32_t>(static_cast<int32_t>(320.0 * zSteps_ + 5) / 10);
}

void CMillHardware::GetStepCounts(int32_t& x, int32_t& y, int32_t& z) const {
  x = transport_->xCount;
  y = transport_->yCount;
  z = transport_->zCount;
}

void CMillHardware::ReadEncoders(short& x, short& y, short& z) {
  x = encoder_->ReadX();
  y = encoder_->ReadY();
  z = encoder_->ReadZ();
}

void CMillHardware::ReadEncoderDistance(double& x, double& y, double& z) {
  x = encoder_->DistFromHomeX();
  y = encoder_->DistFromHomeY();
  z = encoder_->DistFromHomeZ();
}

void CMillHardware::UpdateModelCounts(CLongPoint3d& point) {
  // A mill without encoders has nothing to read its position from: its step
  // counts stand, and the point follows them.
  if (info_.hasEncoders != 0) {
    const auto xs = static_cast<int32_t>(encoder_->DistFromHomeX() * xSteps_ + 0.5);
    const auto ys = static_cast<int32_t>(encoder_->DistFromHomeY() * ySteps_ + 0.5);
    transport_->UpdateModelStepCounts(xs, ys);
    // Comes after the X and Y update because PlaneZCount reads those counts.
    if (plane_->IsSet()) transport_->zCount = PlaneZCount(encoder_->DistFromHomeZ());
  }
  const int32_t dx = point.x - transport_->xCount;
  // A difference of one step in X is tolerated: with a count of 101 a point at 100 stays, with 102
  // it moves. Y and Z are copied outright.
  if (dx > 1 || dx < -1) point.x = transport_->xCount;
  point.y = transport_->yCount;
  point.z = transport_->zCount;
}
