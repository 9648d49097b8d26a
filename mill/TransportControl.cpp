/*
 * Translates direction requests into step bytes and counts the steps that were pulsed. BuildStep
 * and HomeRequest hold the shared logic, and each class hands them the request bits that suit its
 * X and Y wiring. UpdateStepCounts reads directions from a step byte and pulsed lines from a mask,
 * so which request clears a line and which way that line counts belong together.
 * CRightReversedControl mirrors only foot-based steps and the two conversions; it counts and homes
 * as the base class does.
 */
#include "mill/TransportControl.h"

namespace {
constexpr unsigned char kStepRest = 0x7F;
constexpr unsigned char kStateXOffHome = 0x20;
constexpr unsigned char kStateYOffHome = 0x40;
}  // namespace

unsigned char CTransportControl::BuildStep(unsigned char request, unsigned char xBit, unsigned char yBit) {
  // The step lines start high, so the byte by itself makes no step. Only the bits passed in, and Z
  // down, clear a direction line; the opposite request leaves it high. On the base class 0x01 |
  // 0x04 | 0x20 clears 0x20, 0x08 and 0x02, giving 0x55.
  unsigned char step = kStepRest;
  if (request & xBit) step &= static_cast<unsigned char>(~kLineXDirection);
  if (request & yBit) step &= static_cast<unsigned char>(~kLineYDirection);
  if (request & kRequestZDown) step &= static_cast<unsigned char>(~kLineZDirection);
  return step;
}

unsigned char CTransportControl::BuildFootBasedStep(unsigned char request) {
  return BuildStep(request, kRequestXForward, kRequestYForward);
}

unsigned char CTransportControl::BuildTrayBasedStep(unsigned char request) {
  return BuildStep(request, kRequestXForward, kRequestYForward);
}

unsigned char CTransportControl::HomeRequest(unsigned char state, unsigned char xOffHome, unsigned char xOnHome) {
  return static_cast<unsigned char>(((state & kStateYOffHome) ? kRequestYBackward : kRequestYForward) |
                                    ((state & kStateXOffHome) ? xOffHome : xOnHome));
}

unsigned char CTransportControl::SelectHomeDirection(unsigned char state) {
  return HomeRequest(state, kRequestXBackward, kRequestXForward);
}

// A low mask bit marks a pulsed line. Z counts up while its direction line is high, unlike Y,
// because the down request is the one that clears it.
void CTransportControl::CountZ(unsigned char step, unsigned char mask) {
  if ((mask & kLineZStep) == 0) zCount += (step & kLineZDirection) ? 1 : -1;
}

void CTransportControl::CountY(unsigned char step, unsigned char mask) {
  if ((mask & kLineYStep) == 0) yCount += (step & kLineYDirection) ? -1 : 1;
}

void CTransportControl::UpdateStepCounts(unsigned char step, unsigned char mask) {
  CountZ(step, mask);
  if ((mask & kLineXStep) == 0) xCount += (step & kLineXDirection) ? -1 : 1;
  CountY(step, mask);
}

void CTransportControl::ConvertToHomeBased(const CLongPoint3d& origin, CLongPoint3d& point) {
  point.x += origin.x;
  point.y += origin.y;
}

void CTransportControl::ComputeStepsFromHome(const CLongPoint3d& point, const int32_t* origin, int32_t* out) {
  out[0] = point.x + origin[0];
  out[1] = point.y + origin[1];
}

unsigned char CSmallMillControl::BuildFootBasedStep(unsigned char request) {
  return BuildStep(request, kRequestXBackward, kRequestYForward);
}

unsigned char CSmallMillControl::BuildTrayBasedStep(unsigned char request) {
  return BuildStep(request, kRequestXBackward, kRequestYForward);
}

unsigned char CSmallMillControl::SelectHomeDirection(unsigned char state) {
  return HomeRequest(state, kRequestXForward, kRequestXBackward);
}

void CSmallMillControl::UpdateStepCounts(unsigned char step, unsigned char mask) {
  CountZ(step, mask);
  // The sign is opposite to the base class because here the backward request clears the X line;
  // forward steps therefore still count up.
  if ((mask & kLineXStep) == 0) xCount += (step & kLineXDirection) ? 1 : -1;
  CountY(step, mask);
}

unsigned char CRightReversedControl::BuildFootBasedStep(unsigned char request) {
  return BuildStep(request, kRequestXBackward, kRequestYBackward);
}

// The foot axes run against the home axes, so the point is taken from the origin: origin 100 and
// point 10 give 90. z is left alone.
void CRightReversedControl::ConvertToHomeBased(const CLongPoint3d& origin, CLongPoint3d& point) {
  point.x = origin.x - point.x;
  point.y = origin.y - point.y;
}

// The sign is opposite to ConvertToHomeBased: point 10 and origin 100 give -90. Only out[0] and
// out[1] are written.
void CRightReversedControl::ComputeStepsFromHome(const CLongPoint3d& point, const int32_t* origin, int32_t* out) {
  out[0] = point.x - origin[0];
  out[1] = point.y - origin[1];
}
