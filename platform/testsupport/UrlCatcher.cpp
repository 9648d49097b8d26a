/*
 * Registers itself as one scheme's desktop handler, with Open found by name, and unregisters when
 * destroyed.
 */
#include "testsupport/UrlCatcher.h"

#include <QDesktopServices>

namespace testsupport {

UrlCatcher::UrlCatcher(const QString& scheme) : scheme_(scheme) { QDesktopServices::setUrlHandler(scheme_, this, "Open"); }

UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(scheme_); }

void UrlCatcher::Open(const QUrl& url) { opened_.push_back(url); }

}  // namespace testsupport
