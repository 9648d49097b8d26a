#pragma once
// The viewer's two conversions of a loaded NC program, both made by the
// engine's one PIM converter (engine/nctext/PimConversion.h) with the
// viewer's options:
//  - into inches on load: every X, Y, Z, I, J, K, R and F word outside
//    comments, G21 made G20; a program that already selects inches (G20
//    outside a comment) stays as it was, without a message;
//  - into a PIM program for the PIM pane: header with the next free program
//    number of the PIM folder, the viewer's preamble (N8 "G58" and N9
//    "G43 G0 Z1.4504 D3" without remarks), no G20 or G21; an empty text
//    still gives the header and the preamble. The lines are taken as they
//    are (the inch step is the caller's).

#include "engine/nctext/BlockTextArray.h"
#include "engine/nctext/PimConversion.h"
#include "viewer/nc/PimNumber.h"

namespace glimrow {

// The options of the viewer's PIM programs.
PimOptions ViewerPimOptions();

// Appends the loaded lines in inches to `shown` and answers true; when the
// program already selects inches, appends the loaded lines unchanged and
// answers false.
bool ConvertLinesToInches(const CBlockTextArray& loaded, CBlockTextArray& shown);

// Appends the PIM program of the lines to `program`, numbered with the next
// free number of the folder (000001 when every number is taken).
void ConvertLinesToPIM(const CBlockTextArray& lines, CBlockTextArray& program, const char* folder = kPIMFolder);

// The two conversions in slices of lines, for a long program:
//  - the loaded lines from first up to end (exclusive) appended to `inches`
//    converted; false once a line selects inches (the program then shows
//    as loaded and the rest need not be converted);
//  - the PIM program's header (numbered as above) and preamble, answering
//    the number of its first program line; then the lines from first up to
//    end, numbered on from counter.
bool ConvertLinesToInches(const CBlockTextArray& loaded, int first, int end, CBlockTextArray& inches);
int StartPIMProgram(CBlockTextArray& program, const char* folder = kPIMFolder);
void ConvertLinesToPIM(const CBlockTextArray& lines, int first, int end, CBlockTextArray& program, int& counter);

}  // namespace glimrow
