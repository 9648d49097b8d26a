#pragma once
// The application's default printer settings: the printer that print jobs
// start from and the page orientation they inherit. The program selects the
// installed provider's default printer at start-up and takes its
// orientation; without a printer the orientation is portrait. The operator's
// landscape/portrait choice changes only these defaults, never the printer.

#include <QPageLayout>
#include <QPrinter>

#include "mfc/MfcTypes.h"

class CPrinterDefaults {
 public:
  // The orientation field's values.
  static constexpr short DMORIENT_PORTRAIT = 1;
  static constexpr short DMORIENT_LANDSCAPE = 2;

  static CPrinterDefaults& Get();

  // Selects the installed provider's default printer and takes its
  // orientation; false (portrait, no printer) when there is none.
  bool UpdatePrinterSelection();
  // The selected printer's name; empty without one.
  CString GetPrinterName() const { return printerName_; }

  short GetOrientation() const { return orientation_; }
  bool IsLandscape() const { return orientation_ == DMORIENT_LANDSCAPE; }
  void SetOrientation(short orientation) { orientation_ = orientation; }

  // Gives a print job's printer the default orientation.
  void ApplyTo(QPrinter& printer) const;

 private:
  CString printerName_;
  short orientation_ = DMORIENT_PORTRAIT;
};
