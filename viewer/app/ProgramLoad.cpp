#include "viewer/app/ProgramLoad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mfc/StringFormat.h"
#include "viewer/app/ViewerTexts.h"
#include "viewer/app/WaitCursor.h"

namespace glimrow {

namespace {

// The shares of a load's steps in its progress, from what each costs: the
// read (lines, points, conversions), the texts, the filling of the panes.
constexpr double kReadDone = 0.45, kTextsDone = 0.55;

constexpr int kProgressUpdateMs = 100;

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

// The lines joined with CR LF (none after the last), as pieces of at most
// `slice` whole lines, each but the last ending with its CR LF; one empty
// piece for no lines. Decoded piece by piece as the whole text would be: a
// piece starts after an LF, where UTF-8 decoding starts afresh. False once
// steps answers false.
bool MakePieces(const CBlockTextArray& lines, int slice, QStringList& pieces, const ReadSteps& steps) {
  const int count = lines.GetSize();
  pieces.clear();
  if (count == 0) {
    pieces.append(QString());
    return true;
  }
  slice = std::max(1, slice);
  std::string text;
  for (int first = 0; first < count; first += slice) {
    const int end = std::min(count, first + slice);
    text.clear();
    for (int i = first; i < end; ++i) {
      text += lines.GetAt(i);
      if (i + 1 < count) text += "\r\n";
    }
    pieces.append(QString::fromStdString(text));
    if (!steps(static_cast<double>(end) / count)) return false;
  }
  return true;
}

}  // namespace

// Holds back the user's input to one window (a filter on the application)
// for as long as it lives.
class CProgramLoad::InputHold : public QObject {
 public:
  explicit InputHold(QWidget* window) : m_window(window) { QCoreApplication::instance()->installEventFilter(this); }
  ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsInput(event->type()) || m_window == nullptr || !watched->isWidgetType()) return false;
    return static_cast<QWidget*>(watched)->window() == m_window;
  }

 private:
  QPointer<QWidget> m_window;
};

// The panes being filled: the pane and the piece next, and the state of
// the pane's document to restore after its last piece.
struct CProgramLoad::PaneFill {
  struct Pane {
    QPointer<QPlainTextEdit> edit;
    const QStringList* pieces;
  };
  std::vector<Pane> panes;
  std::size_t pane = 0;
  int piece = 0;
  int done = 0;
  int total = 0;
  QTextCursor end;        // at the end of the pane's document
  bool undo = true;       // the document's undo before the fill
  int cursorAt = 0;       // where the pane's cursor stood after the first piece
};

CProgramLoad::CProgramLoad(QWidget* window, CString path, bool isNC, bool inchBox, LoadPacing pacing)
    : m_window(window),
      m_path(std::move(path)),
      m_isNC(isNC),
      m_inchBox(inchBox),
      m_pacing(pacing),
      m_progressTimer(new QTimer(this)) {
  m_progressTimer->setSingleShot(true);
  connect(m_progressTimer, &QTimer::timeout, this, &CProgramLoad::ShowProgress);
}

CProgramLoad::~CProgramLoad() {
  m_stop = true;
  if (m_worker.joinable()) m_worker.join();
  End();
}

void CProgramLoad::Start() {
  m_wait = std::make_unique<CWaitCursor>();
  m_hold = std::make_unique<InputHold>(m_window);
  m_progressTimer->start(std::max(0, m_pacing.progressDelayMs));
  m_worker = std::thread([this] { Work(); });
}

void CProgramLoad::End() {
  m_progressTimer->stop();
  delete m_dialog;
  m_hold.reset();
  m_wait.reset();
}

void CProgramLoad::SetProgress(double done) { m_progress = std::clamp(done, 0.0, 1.0); }

void CProgramLoad::Work() {
  const auto stage = [this](double from, double to) {
    return [this, from, to](double done) {
      SetProgress(from + (to - from) * done);
      return !m_stop.load();
    };
  };
  CProgramRead read(m_path, m_isNC, m_inchBox);
  m_result = read.Read(stage(0.0, kReadDone), m_pacing.sliceLines);
  if (m_result == CProgramRead::Result::kRead) {
    m_points = read.TakePoints();
    const double middle = (kReadDone + kTextsDone) / 2;
    // The NC pane's lines go once its text is made, before the PIM pane's
    // text is: a load then never holds every line store and both texts.
    bool made = MakePieces(read.NCLines(), m_pacing.pieceLines, m_ncPieces, stage(kReadDone, middle));
    read.FreeNCLines();
    made = made && MakePieces(read.PIMLines(), m_pacing.pieceLines, m_pimPieces, stage(middle, kTextsDone));
    if (!made) m_result = CProgramRead::Result::kStopped;
  }
  if (m_stop) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_worker.join();
        emit Read();
      },
      Qt::QueuedConnection);
}

void CProgramLoad::ShowProgress() {
  if (m_dialog == nullptr) {
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setObjectName("load progress");
    m_dialog->setWindowTitle(QString::fromUtf8(kTitle));
    m_dialog->setLabelText(QString::fromStdString(mfc::FormatString(kLoading, m_path.c_str())));
    m_dialog->setCancelButton(nullptr);
    m_dialog->setRange(0, kProgressSteps);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->show();
    m_progressTimer->setSingleShot(false);
    m_progressTimer->start(kProgressUpdateMs);
  }
  m_dialog->setValue(static_cast<int>(std::lround(Progress() * kProgressSteps)));
}

void CProgramLoad::FillPanes(QPlainTextEdit* nc, QPlainTextEdit* pim) {
  m_fill = std::make_unique<PaneFill>();
  if (nc != nullptr) m_fill->panes.push_back({nc, &m_ncPieces});
  if (pim != nullptr) m_fill->panes.push_back({pim, &m_pimPieces});
  for (const PaneFill::Pane& pane : m_fill->panes) m_fill->total += static_cast<int>(pane.pieces->size());
  FillStep();
}

void CProgramLoad::FillStep() {
  PaneFill& fill = *m_fill;
  QElapsedTimer clock;
  clock.start();
  while (fill.pane < fill.panes.size()) {
    const PaneFill::Pane& pane = fill.panes[fill.pane];
    if (pane.edit == nullptr) {  // gone with its window
      fill.piece = 0;
      ++fill.pane;
      continue;
    }
    QTextDocument* document = pane.edit->document();
    const QStringList& pieces = *pane.pieces;
    if (fill.piece == 0) {
      // The first piece as the whole text would be set; the others are
      // appended at the end without an undo history.
      pane.edit->setPlainText(pieces.constFirst());
      fill.cursorAt = pane.edit->textCursor().position();
      fill.undo = document->isUndoRedoEnabled();
      document->setUndoRedoEnabled(false);
      fill.end = QTextCursor(document);
      fill.end.movePosition(QTextCursor::End);
    } else {
      fill.end.insertText(pieces.at(fill.piece));
    }
    ++fill.done;
    if (++fill.piece == pieces.size()) {
      document->setUndoRedoEnabled(fill.undo);
      document->setModified(false);
      QTextCursor cursor = pane.edit->textCursor();
      if (cursor.position() != fill.cursorAt) {
        cursor.setPosition(fill.cursorAt);
        pane.edit->setTextCursor(cursor);
      }
      fill.end = QTextCursor();
      fill.piece = 0;
      ++fill.pane;
    }
    SetProgress(kTextsDone + (1.0 - kTextsDone) * fill.done / std::max(1, fill.total));
    if (clock.elapsed() >= m_pacing.fillStepMs) break;
  }
  if (fill.pane < fill.panes.size()) {
    QTimer::singleShot(0, this, &CProgramLoad::FillStep);
    return;
  }
  SetProgress(1.0);
  emit Finished();
}

}  // namespace glimrow
