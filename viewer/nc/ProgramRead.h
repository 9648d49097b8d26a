#pragma once
// The reading of a dropped program into what the viewer's panes show, in
// slices of lines, so that a large program can be read off the window's
// thread, tell how far it has come and stop early. A read makes:
//  - the file's lines with every CR dropped (ReadTextLines: a line ends at
//    an LF and at its first NUL, as the text block keeps it);
//  - the points in inches (ParseNCToPoints), for NC and PIM files alike;
//  - for an NC file, the NC pane's lines (the lines in inches when the
//    inch box is checked and the whole program converts, else the lines as
//    loaded) and the PIM pane's program (ConvertLinesToPIM) of the inch
//    lines when the program converts, else of the loaded lines;
//  - for a PIM file, the PIM pane's lines as loaded (the NC pane is
//    emptied).
// The results are those of the whole-program operations named.
//
// Besides its size (kProgramFileLimit) a program the viewer shows has at
// most kProgramLineLimit lines of at most kProgramLineBytes each, and what
// is made of it for the panes, its lines in inches (when the whole program
// converts) and its PIM program, at most kProgramTextLimit bytes of lines
// each (line ends not counted): the largest program the workstation writes,
// a sheet filling the machine's table, has under a million lines of under
// 100 bytes, about 39 MB in all, and within these limits the viewer holds
// less than 2 GB from a drop to its panes shown (docs/architecture.md,
// "G-code viewer"). A program beyond one is read as one that cannot be.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"
#include "viewer/nc/NCPoints.h"
#include "viewer/nc/PimNumber.h"

namespace glimrow {

inline constexpr int kProgramLineLimit = 2'000'000;
inline constexpr std::size_t kProgramLineBytes = 4096;
inline constexpr std::size_t kProgramTextLimit = std::size_t{64} << 20;

// Told how far a read has come (0 to 1); answers false to stop it.
using ReadSteps = std::function<bool(double done)>;

// Appends the lines of the file with every CR dropped, reporting the share
// of its bytes read after each block. The path is a local path (dropped or
// given on the command line) and is used as it stands: a '\' is part of a
// name. Only a regular file of at most kProgramFileLimit bytes is read,
// opened without waiting (kabrin/RegularFile.h), and only while it holds at
// most kProgramLineLimit lines of at most kProgramLineBytes each (a line
// measured without its LF or CR LF end, before CRs and what follows a NUL
// are dropped). Unreadable, refused or stopped: false, with the block
// unchanged.
bool ReadTextLines(const CString& path, CBlockTextArray& lines, const ReadSteps& steps = ReadSteps());

class CProgramRead {
 public:
  enum class Result { kRead, kUnreadable, kStopped };

  // Lines handled between two reports.
  static constexpr int kSliceLines = 16384;

  // isNC: the extension names an NC file (else a PIM file); inchBox: the
  // "Convert NC to Inches On Load" box is checked; textLimit: the most
  // bytes of lines in inches and of PIM program (tests lower it).
  CProgramRead(CString path, bool isNC, bool inchBox, const char* pimFolder = kPIMFolder,
               std::size_t textLimit = kProgramTextLimit);

  // kUnreadable also for a program beyond a limit.
  Result Read(const ReadSteps& steps = ReadSteps(), int sliceLines = kSliceLines);

  bool IsNC() const { return m_isNC; }
  // The points (owned by the read until taken).
  std::unique_ptr<CSmartPOINT3DArray> TakePoints() { return std::move(m_points); }
  // The NC pane's lines (none for a PIM file) and the PIM pane's.
  const CBlockTextArray& NCLines() const;
  const CBlockTextArray& PIMLines() const;
  // Frees the lines only the NC pane's text is made of (the loaded and the
  // inch lines of an NC file), once that text is made; NCLines is then
  // empty and PIMLines stays.
  void FreeNCLines();

 private:
  // Runs the step over the lines in slices; false once steps answers false.
  // The step answers false to end the pass early.
  bool InSlices(int count, double from, double to, const ReadSteps& steps, int sliceLines,
                const std::function<bool(int first, int end)>& step);

  CString m_path;
  bool m_isNC;
  bool m_inchBox;
  const char* m_pimFolder;
  std::size_t m_textLimit;
  bool m_converted = false;  // the whole program converted to inches
  CBlockTextArray m_loaded;
  CBlockTextArray m_inches;
  CBlockTextArray m_program;
  CBlockTextArray m_none;
  std::unique_ptr<CSmartPOINT3DArray> m_points = std::make_unique<CSmartPOINT3DArray>();
};

}  // namespace glimrow
