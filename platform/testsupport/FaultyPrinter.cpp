// The faulty printer's engine: paints nowhere, answers the printer's
// questions from its page layout and resolution, and fails where it is told.

#include "testsupport/FaultyPrinter.h"

#include <QHash>
#include <QPageSize>
#include <QPaintEngine>
#include <climits>

namespace testsupport {

// One object serves as both paint engine and print engine, so the two sides share state_: begin
// sets it, a drawing may turn it into an error, and newPage and printerState report it.
class FaultyPrintEngine : public QPaintEngine, public QPrintEngine {
 public:
  // The log is held by reference and must outlive the engine.
  FaultyPrintEngine(PrinterFault fault, PrinterJobLog& log)
      : QPaintEngine(QPaintEngine::AllFeatures),
        fault_(fault),
        log_(log),
        layout_(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()) {}

  // The painting side.
  bool begin(QPaintDevice*) override {
    ++log_.begun;
    // With kNoPage begin still succeeds; the failure shows in the printer state and in newPage,
    // which answers false unless the state is Active.
    state_ = fault_ == PrinterFault::kNoPage ? QPrinter::Error : QPrinter::Active;
    return true;
  }
  bool end() override {
    ++log_.ended;
    // Only an active job becomes idle, so an error or an abort can still be seen after the end.
    if (state_ == QPrinter::Active) state_ = QPrinter::Idle;
    return fault_ != PrinterFault::kCannotFinish;
  }
  void updateState(const QPaintEngineState&) override {}
  using QPaintEngine::drawPolygon;
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Drawn(); }
  void drawPath(const QPainterPath&) override { Drawn(); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Drawn(); }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Drawn(); }
  void drawTextItem(const QPointF&, const QTextItem&) override { Drawn(); }
  Type type() const override { return QPaintEngine::User; }

  // The printer side.
  void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
    // Layout and resolution have members of their own because metric computes from them; other
    // keys are just stored.
    if (key == PPK_QPageLayout) {
      layout_ = value.value<QPageLayout>();
    } else if (key == PPK_Resolution) {
      resolution_ = value.toInt();
    } else {
      properties_.insert(key, value);
    }
  }
  QVariant property(PrintEnginePropertyKey key) const override {
    switch (key) {
      case PPK_QPageLayout:
        return QVariant::fromValue(layout_);
      case PPK_Resolution:
        return resolution_;
      case PPK_Orientation:
        return layout_.orientation();
      case PPK_QPageSize:
        return QVariant::fromValue(layout_.pageSize());
      case PPK_FullPage:
        return layout_.mode() == QPageLayout::FullPageMode;
      default:
        return properties_.value(key);
    }
  }
  bool newPage() override { return state_ == QPrinter::Active; }
  bool abort() override {
    ++log_.aborted;
    state_ = QPrinter::Aborted;
    return true;
  }
  int metric(QPaintDevice::PaintDeviceMetric id) const override {
    // At the start this is Letter without margins at 600 dpi: 8.5 by 11 inches give 5100 by 6600
    // dots, and 215.9 by 279.4 mm round to 216 by 279.
    const QRect dots = layout_.paintRectPixels(resolution_);
    const QRectF millimetres = layout_.paintRect(QPageLayout::Millimeter);
    switch (id) {
      case QPaintDevice::PdmWidth:
        return dots.width();
      case QPaintDevice::PdmHeight:
        return dots.height();
      case QPaintDevice::PdmWidthMM:
        return qRound(millimetres.width());
      case QPaintDevice::PdmHeightMM:
        return qRound(millimetres.height());
      case QPaintDevice::PdmNumColors:
        return INT_MAX;
      case QPaintDevice::PdmDepth:
        return 32;
      case QPaintDevice::PdmDpiX:
      case QPaintDevice::PdmDpiY:
      case QPaintDevice::PdmPhysicalDpiX:
      case QPaintDevice::PdmPhysicalDpiY:
        return resolution_;
      case QPaintDevice::PdmDevicePixelRatio:
        return 1;
      case QPaintDevice::PdmDevicePixelRatioScaled:
        // This metric is the ratio times the scale, so for a ratio of 1 it is the scale itself.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return 0;
    }
  }
  QPrinter::PrinterState printerState() const override { return state_; }

 private:
  void Drawn() {
    ++log_.drawings;
    // The first drawing is counted and then causes the error. Checking for Active keeps a later
    // drawing from overwriting an aborted state.
    if (fault_ == PrinterFault::kFailsOnceDrawn && state_ == QPrinter::Active) state_ = QPrinter::Error;
  }

  PrinterFault fault_;
  PrinterJobLog& log_;
  QPrinter::PrinterState state_ = QPrinter::Idle;
  QPageLayout layout_;
  int resolution_ = 600;
  QHash<int, QVariant> properties_;
};

FaultyPrinter::FaultyPrinter(PrinterFault fault, PrinterJobLog& log)
    : QPrinter(QPrinter::HighResolution), engine_(std::make_unique<FaultyPrintEngine>(fault, log)) {
  // The same object is passed in both roles, as print engine and as paint engine; engine_ keeps
  // the ownership.
  setEngines(engine_.get(), engine_.get());
}

// Defined here because unique_ptr needs the complete engine type to delete it, and the header only
// declares that type.
FaultyPrinter::~FaultyPrinter() = default;

std::unique_ptr<QPrinter> FaultyPrinterProvider::CreatePrinter(const QString& name) const {
  // Another name gets null. Printers made here share the provider's log, so their counts add up.
  if (name != QStringLiteral("Faulty")) return nullptr;
  return std::make_unique<FaultyPrinter>(fault_, log_);
}

}  // namespace testsupport
