/*
 * Provides simulated mills on null hardware, either one shared instance or a separate one per
 * caller, and fits their guard band and cutter to the CNC settings. Creating a mill does not apply
 * those settings; ConfigureVirtualMill does that as a separate step.
 */
#include "engine/toolpath/VirtualMill.h"

#include <memory>

#include "engine/CNCConfig.h"
#include "mill/ConfigFolderMillConfigStore.h"
#include "mill/Mill.h"
#include "mill/MillCircuitBoard.h"
#include "mill/NullHardware.h"

namespace {

// 1.6 mm in tenths.
constexpr short kVirtualMillMinThickness = 16;

CMillHardware* NewVirtualHardware() {
  auto* hardware = new CNullHardware(new CMillCircuitBoard(), true);
  hardware->SetConfigStore(
      std::make_shared<tornvik::CConfigFolderMillConfigStore>(CCNCConfig::GetConfigFolder().c_str()));
  return hardware;
}

// Initialises the hardware on first use.
void InitializeVirtualMill(CMill& mill) {
  CMillHardware* hardware = mill.GetHardware();
  // The thickness is set only together with the first initialisation, so a value changed later on
  // the shared mill survives further GetVirtualMill calls.
  if (!hardware->IsInitialized()) {
    hardware->Initialize();
    mill.SetMinThickness(kVirtualMillMinThickness);
  }
}

}  // namespace

short GuardBandForCutter(short cutterTenths, short spacingTenths) {
  int row = -1;
  if (cutterTenths == 127 || cutterTenths == 128) {
    row = 0;
  } else if (cutterTenths == 254) {
    row = 1;
  } else if (cutterTenths == 381 || cutterTenths == 382) {
    row = 2;
  }
  // These tests keep the column index within 0 to 3; spacing 0 passes the remainder test and is
  // caught by the lower limit. Cutter 254 at spacing 20 reads row 1, column 1, a band of 6, while
  // spacing 25 gives -1.
  if (row < 0 || spacingTenths % 10 != 0 || spacingTenths < 10 || spacingTenths > 40) return -1;
  static constexpr short kBands[3][4] = {{6, 3, 2, 1}, {12, 6, 4, 3}, {19, 9, 6, 5}};
  return kBands[row][spacingTenths / 10 - 1];
}

CMill* GetVirtualMill() {
  static CMill mill(NewVirtualHardware(), true);
  InitializeVirtualMill(mill);
  return &mill;
}

std::unique_ptr<CMill> MakeVirtualMill() {
  auto mill = std::make_unique<CMill>(NewVirtualHardware(), true);
  InitializeVirtualMill(*mill);
  return mill;
}

bool ConfigureVirtualMill(CMill* mill, CString& error) {
  return ConfigureVirtualMill(mill, error, CCNCConfig::GetReference());
}

bool ConfigureVirtualMill(CMill* mill, CString& error, const CCNCConfig& config) {
  const short band = GuardBandForCutter(config.GetCutHeadTenthsMM(), config.GetPathSpacingTenthsMM());
  // Everything is checked before the hardware is touched, so a failure leaves the mill as it was.
  // On success error is not cleared.
  if (band == -1 || mill == nullptr || mill->GetHardware() == nullptr) {
    error = millstrings::kInvalidCutPathDimensions;
    return false;
  }
  mill->GetHardware()->SetGuardBand(band);
  mill->GetHardware()->SetCutHeadMM(config.GetCutHeadTenthsMM() * 0.1);
  return true;
}

double GetPathSpacingMM() { return CCNCConfig::GetReference().GetPathSpacingTenthsMM() / 10.0; }

short GetCutterDiameterTenthsMM() { return CCNCConfig::GetReference().GetCutHeadTenthsMM(); }

// Passes on the -1 for an unsupported pair, which callers must test for.
short GetGuardBandForSettings() {
  const CCNCConfig& config = CCNCConfig::GetReference();
  return GuardBandForCutter(config.GetCutHeadTenthsMM(), config.GetPathSpacingTenthsMM());
}
