/*
 * Offers each conversion both for a whole program and for a slice of lines. The whole-program
 * forms run the slice forms from 0 to GetSize(), so the two ways share one path into the engine. A
 * PIM program must be started before its lines are appended, because the start gives the counter
 * that the slices number on from.
 */
#include "viewer/nc/ViewerConversion.h"

namespace glimrow {

PimOptions ViewerPimOptions() {
  PimOptions options;
  options.toInches = false;
  options.preamble = true;
  options.programForEmptySource = true;
  options.simulatorRemarks = false;
  return options;
}

bool ConvertLinesToInches(const CBlockTextArray& loaded, CBlockTextArray& shown) {
  // Collected apart, so that a G20 found late in the program leaves no converted lines in shown.
  CBlockTextArray inches;
  if (ConvertLinesToInches(loaded, 0, loaded.GetSize(), inches)) {
    shown.AppendAll(inches);
    return true;
  }
  shown.AppendAll(loaded);
  return false;
}

bool ConvertLinesToInches(const CBlockTextArray& loaded, int first, int end, CBlockTextArray& inches) {
  CString errors;  // "G20 found line %d": the viewer shows it nowhere
  return ConvertNCToInches(loaded, first, end, inches, errors, true, InchWords::AllOutsideComments);
}

void ConvertLinesToPIM(const CBlockTextArray& lines, CBlockTextArray& program, const char* folder) {
  int counter = StartPIMProgram(program, folder);
  ConvertLinesToPIM(lines, 0, lines.GetSize(), program, counter);
}

int StartPIMProgram(CBlockTextArray& program, const char* folder) {
  CString number = "000001";
  FindNextPIMNumber(folder, number);  // on failure the number stays 000001
  const PimOptions options = ViewerPimOptions();
  return BeginPIMProgram(program, number.c_str(), options.preamble, options.simulatorRemarks);
}

void ConvertLinesToPIM(const CBlockTextArray& lines, int first, int end, CBlockTextArray& program, int& counter) {
  AppendPIMLines(lines, first, end, program, counter, ViewerPimOptions().preamble);
}

}  // namespace glimrow
