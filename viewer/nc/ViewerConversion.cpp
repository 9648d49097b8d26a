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
  CBlockTextArray inches;
  CString errors;  // "G20 found line %d": the viewer shows it nowhere
  if (ConvertNCToInches(loaded, inches, errors, true, InchWords::AllOutsideComments)) {
    shown.AppendAll(inches);
    return true;
  }
  shown.AppendAll(loaded);
  return false;
}

void ConvertLinesToPIM(const CBlockTextArray& lines, CBlockTextArray& program, const char* folder) {
  CString number = "000001";
  FindNextPIMNumber(folder, number);  // on failure the number stays 000001
  CString errors;
  MakePIMProgram(lines, program, number.c_str(), errors, ViewerPimOptions());
}

}  // namespace glimrow
