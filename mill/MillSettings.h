#pragma once
// The application settings the mill library reads.

// Largest Y displacement of raster passes, tenths of a millimetre. Answers
// the setting's default until the settings store is part of the library.
short MillMaxYDisplacement();
