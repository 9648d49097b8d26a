#pragma once
// Catches the URLs the program hands to the desktop (QDesktopServices) for
// one scheme while it lives, so a test sees what would have been opened and
// nothing is opened.

#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

namespace testsupport {

class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme = QStringLiteral("file"));
  ~UrlCatcher() override;
  UrlCatcher(const UrlCatcher&) = delete;
  UrlCatcher& operator=(const UrlCatcher&) = delete;

  const std::vector<QUrl>& Opened() const { return opened_; }

 public slots:
  void Open(const QUrl& url);

 private:
  QString scheme_;
  std::vector<QUrl> opened_;
};

}  // namespace testsupport
