#pragma once
// The insole database a fresh installation starts with. Every outline name
// of the built-in scale-factor table (the top and bottom names of each
// orthotic type, the precise types the batch looks up among them) gets one
// record in the folder's boundary-map database: the built-in reference
// outline (factors 1.0, left foot, points 4 mm apart), which the table's
// factors then scale per type and size as they scale a lab's own outlines.
//
// Only a database that holds nothing is filled: one that is missing is made,
// one that holds outlines is left as it is, and one that cannot be opened
// (damaged) is neither touched nor replaced.

// Fills the folder's boundary-map database when it is empty; true when the
// default outlines were written (all of them).
bool InstallDefaultInsoleDatabase(const char* folder);
