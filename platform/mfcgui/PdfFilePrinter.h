#pragma once
// Printers that deliver each document themselves, and the PDF-file printer.
//
// A printer context (CDC) tells a CDocumentPrinter when a document begins
// (before painting, under the document's name) and how it ended (finished,
// or aborted or failed).
//
// CPdfFilePrinter writes every document into a new PDF file of its folder
// (made when missing), named after the document and the local time it began:
//   <document>_<yyyy-MM-dd_HH-mm-ss>.pdf, then _2, _3 ... before ".pdf"
// when that name is taken, so no earlier file is ever overwritten. In the
// document's part of the name, letters, digits, '-', '_' and '.' stay, each
// run of anything else becomes one '_', '_' and '.' are cut from its ends
// and it is cut to 64 characters; an empty part is "printout". The file is
// reserved when the document begins (the document does not begin when no
// file can be made in the folder); a finished document's path goes to the
// delivery callback, a document that did not finish leaves no file.

#include <QDateTime>
#include <QPrinter>
#include <QString>
#include <functional>

class CDocumentPrinter : public QPrinter {
 public:
  using QPrinter::QPrinter;

  // Prepares the document's output before painting begins; false when it
  // cannot (the document does not begin).
  virtual bool BeginDocument(const QString& documentName) = 0;
  // After painting ended: whether the whole document was finished.
  virtual void EndDocument(bool finished) = 0;
};

class CPdfFilePrinter : public CDocumentPrinter {
 public:
  // The time a document begins (local time).
  using Clock = std::function<QDateTime()>;
  // Told the full path of each finished document.
  using Delivery = std::function<void(const QString& path)>;

  // Letter, 600 dpi, margins of a quarter inch. An empty clock is the
  // system's; an empty delivery tells no one.
  CPdfFilePrinter(QString folder, Clock clock = {}, Delivery delivery = {});

  bool BeginDocument(const QString& documentName) override;
  void EndDocument(bool finished) override;

  const QString& GetFolder() const { return folder_; }
  // The file of the document begun last; empty before one began and after
  // a document that did not finish.
  const QString& GetFilePath() const { return filePath_; }

  // The file name of a document begun at the time, before any number.
  static QString BaseFileName(const QString& documentName, const QDateTime& time);

 private:
  QString folder_;
  Clock clock_;
  Delivery delivery_;
  QString filePath_;
};
