#include "viewer/nc/ProgramRead.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "kabrin/RegularFile.h"
#include "viewer/nc/ViewerConversion.h"

namespace glimrow {

namespace {

constexpr std::size_t kReadBlock = std::size_t{1} << 20;

// The shares of a read's passes in its progress, from what each costs.
constexpr double kNCLinesDone = 0.25, kNCPointsDone = 0.4, kNCInchesDone = 0.7;
constexpr double kPIMLinesDone = 0.6;

// The line as the text block keeps it after the CRs are dropped: up to its
// first NUL.
void AppendLine(CBlockTextArray& lines, const char* begin, const char* end, std::string& scratch) {
  const char* nul = static_cast<const char*>(std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)));
  if (nul != nullptr) end = nul;
  if (std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)) == nullptr) {
    lines.Append(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return;
  }
  scratch.assign(begin, end);
  std::erase(scratch, '\r');
  lines.Append(std::string_view(scratch));
}

bool Report(const ReadSteps& steps, double done) { return !steps || steps(done); }

// The bytes of the lines from first on, line ends not counted.
std::size_t BytesFrom(const CBlockTextArray& lines, int first) {
  std::size_t bytes = 0;
  for (int i = first; i < lines.GetSize(); ++i) bytes += std::strlen(lines.GetAt(i));
  return bytes;
}

}  // namespace

bool ReadTextLines(const CString& path, CBlockTextArray& lines, const ReadSteps& steps) {
  kabrin::CRegularFileReader file(path, kProgramFileLimit);
  if (file.Status() != kabrin::FileRead::kRead) return false;
  const auto size = static_cast<double>(file.Size());

  CBlockTextArray read;
  int count = 0;
  std::string scratch;
  // Appends the line; false beyond the limits (the CR of a CR LF end is no
  // part of its length).
  const auto take = [&](const char* begin, const char* end) {
    const std::size_t length = static_cast<std::size_t>(end - begin) - (end > begin && end[-1] == '\r' ? 1 : 0);
    if (length > kProgramLineBytes || count == kProgramLineLimit) return false;
    ++count;
    AppendLine(read, begin, end, scratch);
    return true;
  };
  std::string pending;  // the start of a line the last block did not end
  auto block = std::make_unique<char[]>(kReadBlock);
  double total = 0;
  while (const std::size_t got = file.Read(block.get(), kReadBlock)) {
    total += static_cast<double>(got);
    const char* p = block.get();
    const char* const end = p + got;
    while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
      if (pending.empty()) {
        if (!take(p, lf)) return false;
      } else {
        pending.append(p, lf);
        if (!take(pending.data(), pending.data() + pending.size())) return false;
        pending.clear();
      }
      p = lf + 1;
    }
    // A line already longer than one may be, even if a CR LF ends it next.
    if (pending.size() + static_cast<std::size_t>(end - p) > kProgramLineBytes + 1) return false;
    pending.append(p, end);
    if (!Report(steps, size > 0 ? std::min(1.0, total / size) : 0.0)) return false;
  }
  if (file.Status() != kabrin::FileRead::kRead) return false;
  if (!pending.empty() && !take(pending.data(), pending.data() + pending.size())) return false;
  lines.TakeLinesOf(read);
  return true;
}

CProgramRead::CProgramRead(CString path, bool isNC, bool inchBox, const char* pimFolder, std::size_t textLimit)
    : m_path(std::move(path)), m_isNC(isNC), m_inchBox(inchBox), m_pimFolder(pimFolder), m_textLimit(textLimit) {}

const CBlockTextArray& CProgramRead::NCLines() const {
  if (!m_isNC) return m_none;
  return m_converted && m_inchBox ? m_inches : m_loaded;
}

const CBlockTextArray& CProgramRead::PIMLines() const { return m_isNC ? m_program : m_loaded; }

void CProgramRead::FreeNCLines() {
  if (!m_isNC) return;  // the loaded lines are the PIM pane's
  // Swapped out to be destroyed: the line tables go with the blocks.
  CBlockTextArray loaded, inches;
  m_loaded.Swap(loaded);
  m_inches.Swap(inches);
}

bool CProgramRead::InSlices(int count, double from, double to, const ReadSteps& steps, int sliceLines,
                            const std::function<bool(int, int)>& step) {
  const int slice = std::max(1, sliceLines);
  for (int first = 0; first < count; first += slice) {
    const int end = first + std::min(slice, count - first);
    const bool goOn = step(first, end);
    if (!Report(steps, from + (to - from) * end / count)) return false;
    if (!goOn) break;
  }
  return Report(steps, to);
}

CProgramRead::Result CProgramRead::Read(const ReadSteps& steps, int sliceLines) {
  const double linesDone = m_isNC ? kNCLinesDone : kPIMLinesDone;
  const double pointsDone = m_isNC ? kNCPointsDone : 1.0;
  bool stopped = false;
  const bool read = ReadTextLines(m_path, m_loaded, [&](double done) {
    stopped = !Report(steps, done * linesDone);
    return !stopped;
  });
  if (stopped) return Result::kStopped;
  if (!read) return Result::kUnreadable;

  const int count = m_loaded.GetSize();
  m_points->Reserve(count);  // at most one point per line
  CNCPointReader points(*m_points);
  if (!InSlices(count, linesDone, pointsDone, steps, sliceLines, [&](int first, int end) {
        points.Read(m_loaded, first, end);
        return true;
      })) {
    return Result::kStopped;
  }
  points.Finish();
  if (!m_isNC) return Result::kRead;

  m_converted = true;
  std::size_t inchBytes = 0;
  if (!InSlices(count, pointsDone, kNCInchesDone, steps, sliceLines, [&](int first, int end) {
        const int before = m_inches.GetSize();
        m_converted = ConvertLinesToInches(m_loaded, first, end, m_inches);
        inchBytes += BytesFrom(m_inches, before);
        return m_converted;
      })) {
    return Result::kStopped;
  }
  if (!m_converted) m_inches.FreeAll();
  // The lines in inches count only when the whole program converts (a
  // G20 anywhere leaves it as loaded), so they are measured once all are
  // made.
  if (m_converted && inchBytes > m_textLimit) return Result::kUnreadable;
  // The PIM control reads inches: its program is made from the inch lines
  // whenever the program converts; the box only chooses the NC pane's.
  const CBlockTextArray& source = m_converted ? m_inches : m_loaded;
  int counter = StartPIMProgram(m_program, m_pimFolder);
  std::size_t programBytes = BytesFrom(m_program, 0);
  if (!InSlices(count, kNCInchesDone, 1.0, steps, sliceLines, [&](int first, int end) {
        const int before = m_program.GetSize();
        ConvertLinesToPIM(source, first, end, m_program, counter);
        programBytes += BytesFrom(m_program, before);
        return programBytes <= m_textLimit;
      })) {
    return Result::kStopped;
  }
  if (programBytes > m_textLimit) return Result::kUnreadable;
  return Result::kRead;
}

}  // namespace glimrow
