#pragma once
// Length conversions of the system: lengths are kept as 16-bit counts of
// tenths of a millimetre.

// The length in tenths of a millimetre, rounded half away from zero; values
// beyond the 16-bit range give its nearest end, NaN gives 0.
short DoubleToTenthsOfMM(double mm);
