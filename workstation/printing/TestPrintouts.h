#pragma once
// For the tests of prints into the printouts folder: the files it holds
// that a test has not seen yet.

#include <QDir>
#include <QString>
#include <QStringList>

#include "workstation/printing/Printouts.h"

namespace printingtest {

// The files of the printouts folder not seen before, in name order.
class PrintoutsSeen {
 public:
  QStringList New() {
    QStringList found;
    for (const QString& name : QDir(PrintoutFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
      const QString path = PrintoutFolder() + QLatin1Char('/') + name;
      if (!seen_.contains(path)) found << path;
    }
    seen_ << found;
    return found;
  }

 private:
  QStringList seen_;
};

}  // namespace printingtest
