#pragma once
// The application settings the mill library reads.

// Largest Y displacement of raster passes, tenths of a millimetre, from the
// settings singleton.
short MillMaxYDisplacement();
