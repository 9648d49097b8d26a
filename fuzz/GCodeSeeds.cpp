// The starting corpus of the G-code fuzz targets: <root>/gcode_file_points,
// gcode_text_points, viewer_nc_points, viewer_inch_conversion and
// nc_to_pim, made afresh. The programs are a sheet program written by the
// engine's line writer in millimetres and in inches, its PIM program, and a
// hand-made program with arcs, lower-case words, comments of every kind and
// numbers of every form, with CR LF and LF line ends. The selector byte of a
// target comes first where it has one.

#include <initializer_list>
#include <string>
#include <vector>

#include "SeedFiles.h"
#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "engine/nctext/BlockTextArray.h"
#include "engine/nctext/PimConversion.h"
#include "testsupport/TempDataRoot.h"

namespace fs = std::filesystem;
using seeds::FreshFolder;
using seeds::Write;

namespace {

using Bytes = std::vector<unsigned char>;

// The default configuration, read from a data root of its own.
class SeedConfig : public CCNCConfig {
 public:
  SeedConfig() = default;
};

// A short sheet program: the passes of one item and its trim.
void WriteSheet(CGCodeLineWriter& writer, CBlockTextArray& block) {
  CGCodeWriterValues v;
  writer.CopyValues(v);
  v.xOffset = v.xZero;
  v.yOffset = v.yZero;
  GCodeLineNumber n = 1;
  CShortPointList3d pass;
  for (short i = 0; i < 6; ++i) pass.Append({static_cast<short>(100 + 20 * i), 45, static_cast<short>(120 - 9 * i), 0});
  CShortPointList2d outline;
  for (CShortPoint2d p : {CShortPoint2d{90, 30}, CShortPoint2d{230, 30}, CShortPoint2d{230, 180},
                          CShortPoint2d{90, 180}, CShortPoint2d{90, 30}}) {
    outline.Append(p);
  }
  writer.WriteProgramHeader(block, n, v);
  writer.WritePullOutToMaxZ(block, n, v);
  writer.WriteMoveToOffsetAtMaxZ(block, n, v);
  writer.WritePreparatoryMoves(block, n, pass, v);
  writer.WriteFeedPass(block, n, pass, v);
  writer.WriteComment(block, n, "** starting trim pass run **");
  writer.WriteSlopingZPass(block, n, outline, v, 2.0f, 0.0f);
  writer.WriteTrimPass(block, n, outline, v);
  writer.WriteStopSpindle(block, n);
  writer.WriteParkPosition(block, n, v);
}

const char* const kHandMade[] = {
    "%",
    "O1000 (hand-made program)",
    "G20 G90 G17",
    "g1 x1.5 y-2.25 z.5 f30.",
    "G2 X3 Y0 I1.5 J0 F12",
    "G3 X0 Y0 R1.5 K-.25",
    "G71 (metric again) X25.4 Y+2E1 Z-1e-2",
    "(MOVE X2.0) X1.5 ; rest Y9",
    "X1.5 (unclosed Y3",
    "( ; ) Y6 Z-0.",
    "N100 G1 X1e39 Y0x1A Zinf",
    "N101 G21 G1 X 12.5 Y\t-3 Z3.4028234e38 (** kept comment **)",
    "N102G1X1Y2Z3",
    "M30",
};

Bytes Text(const CBlockTextArray& lines, const char* end) {
  Bytes bytes;
  for (int i = 0; i < lines.GetSize(); ++i) {
    const std::string line = lines.GetAt(i);
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.insert(bytes.end(), end, end + std::char_traits<char>::length(end));
  }
  return bytes;
}

Bytes Selected(unsigned char selector, const Bytes& text) {
  Bytes out{selector};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

}  // namespace

bool seeds::WriteGCodeSeeds(const fs::path& root) {
  CBlockTextArray millimetres, inches, pim, handMade;
  {
    testsupport::TempDataRoot dataRoot;  // the configuration reads and writes nothing else
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    SeedConfig config;
    CGCodeLineWriter writer(config);
    WriteSheet(writer, millimetres);
    writer.SetInchUnits();
    WriteSheet(writer, inches);
  }
  pim.AppendAll(millimetres);
  CString errors;
  ConvertBlockToPIM(pim, "000001", errors);
  for (const char* line : kHandMade) handMade.Append(line);

  // Each program with CR LF line ends; the hand-made one also with LF and
  // without an end after its last line.
  std::vector<std::pair<std::string, Bytes>> programs = {
      {"sheet_mm", Text(millimetres, "\r\n")},
      {"sheet_inch", Text(inches, "\r\n")},
      {"sheet_pim", Text(pim, "\r\n")},
      {"hand_made", Text(handMade, "\r\n")},
      {"hand_made_lf", Text(handMade, "\n")},
  };
  Bytes unended = programs.back().second;
  unended.pop_back();
  programs.emplace_back("hand_made_unended", unended);

  bool ok = true;
  const fs::path file = FreshFolder(root, "gcode_file_points");
  const fs::path text = FreshFolder(root, "gcode_text_points");
  const fs::path points = FreshFolder(root, "viewer_nc_points");
  const fs::path viewerInches = FreshFolder(root, "viewer_inch_conversion");
  const fs::path toPim = FreshFolder(root, "nc_to_pim");
  for (const auto& [name, bytes] : programs) {
    // Block size 64 at scale 1, block size 8 at the views' inch scale.
    ok &= Write(file, name, Selected(63, bytes));
    ok &= Write(file, name + "_small_blocks", Selected(0x80 | 7, bytes));
    ok &= Write(text, name, Selected(0, bytes));
    ok &= Write(text, name + "_scaled", Selected(1, bytes));
    ok &= Write(points, name, bytes);
    ok &= Write(viewerInches, name, bytes);
    // The workstation's options, the viewer's PIM pane, and inches first
    // with every word and no preamble.
    ok &= Write(toPim, name + "_workstation", Selected(1 | 4 | 16 | 32, bytes));
    ok &= Write(toPim, name + "_viewer", Selected(4 | 8 | 32, bytes));
    ok &= Write(toPim, name + "_every_word", Selected(1 | 2 | 8, bytes));
  }
  return ok;
}
