#pragma once
// The one mill of the process on which every tool path is computed: a mill
// over simulated hardware (no machine is driven), set up for the cutter and
// path spacing of the CNC settings before each sheet.
//
// The simulated hardware reads its mill configuration once, when the mill is
// first used, from the "MillConf" record of the configuration folder
// (CCNCConfig::GetConfigFolder, mapped like every path), so a test that
// points the data root at its own folder gets a mill of its own data.
//
// The mill has no lock: one job uses it at a time. A job that computes
// several items at once gives each thread a mill of its own, made and
// initialised the same way (MakeVirtualMill).

#include <memory>

#include "mfc/MfcTypes.h"

class CCNCConfig;
class CMill;

namespace millstrings {
// 61234: the cutter and path spacing have no guard band.
inline constexpr char kInvalidCutPathDimensions[] = "Invalid Cut Path Dimensions";
}  // namespace millstrings

// The guard band (grid cells) for a cutter diameter and a path spacing, both
// in tenths: cutters 127 (or 128), 254 and 381 (or 382) at spacings 10, 20,
// 30 and 40; -1 for any other pair.
short GuardBandForCutter(short cutterTenths, short spacingTenths);

// The process-wide mill, made and initialised on first use (minimum
// thickness 1.6 mm); destroyed at process exit.
CMill* GetVirtualMill();

// A new mill made and initialised as the process-wide one, for one thread.
std::unique_ptr<CMill> MakeVirtualMill();

// Sets the mill's guard band and cutter from CUTHEAD_TENTHSMM and
// PATHSPACING_TENTHSMM; false (with the error text) for a pair without a
// guard band or a mill without hardware.
bool ConfigureVirtualMill(CMill* mill, CString& error);
bool ConfigureVirtualMill(CMill* mill, CString& error, const CCNCConfig& config);

// PATHSPACING_TENTHSMM in millimetres, CUTHEAD_TENTHSMM, and the guard band
// of the current settings.
double GetPathSpacingMM();
short GetCutterDiameterTenthsMM();
short GetGuardBandForSettings();
