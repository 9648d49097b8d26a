/*
 * Stands in for a machine by setting a fixed identity and that model's capabilities, and by homing
 * through waiting alone.
 */
#include "mill/NullHardware.h"

void CNullHardware::Initialize() {
  MarkInitialized(true);
  SetIdentity(kSerialNumber, kModelNumber);
  SetMotorDirection(1);
  CMillModel model(kModelNumber, Store());
  SetHardwareCapabilities(model);
  SetTransportControl(1);
}

short CNullHardware::HomeAllCenterY(CInterrupt* interrupt) {
  for (int k = 0; k < 100; ++k) {
    WaitMilliseconds(3);
    if (interrupt != nullptr && interrupt->Interrupt(k)) break;
  }
  return 1;
}
