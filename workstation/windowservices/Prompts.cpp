/*
 * Builds a request from the caller's title, folder and filter and gets a path for it, either from
 * an installed answerer or from a Qt dialog. Both prompts end in one helper that makes this
 * choice, so an answerer sees the same title, folder and filters that a dialog would show. The
 * installed answerer is one object for the whole process, exchanged by the scoped guards.
 */
#include "workstation/windowservices/Prompts.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "kabrin/PathMap.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

PromptAnswerer& Answerer() {
  static PromptAnswerer answerer;
  return answerer;
}

QString InitialFolder(const char* folder, kabrin::PathForm form) {
  // Returned before the mapping, so an absent folder reaches the request as an empty string, not
  // as a mapped path.
  if (folder == nullptr || *folder == '\0') return QString();
  return QString::fromStdString(kabrin::LocalPath(folder, form));
}

CString Answer(const PromptRequest& request, const std::function<QString()>& showDialog) {
  // With an answerer installed showDialog is never called, so no window opens.
  if (Answerer()) return Answerer()(request).value_or(CString());
  return FromQString(showDialog());
}

}  // namespace

// The current answerer is kept before the new one takes its place. Nested guards must therefore
// end in the reverse order of their construction.
CScopedPromptAnswerer::CScopedPromptAnswerer(PromptAnswerer answerer) : previous_(std::move(Answerer())) {
  Answerer() = std::move(answerer);
}

CScopedPromptAnswerer::~CScopedPromptAnswerer() { Answerer() = std::move(previous_); }

QStringList ToQtFilters(const char* filter) {
  QStringList filters;
  if (filter == nullptr) return filters;
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  // Parts are taken in pairs. The closing '|' leaves a lone empty part at the end, which the bound
  // skips: "A|*.nc|" splits into three parts and gives one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const QString patterns = parts[i + 1].trimmed();
    if (description.isEmpty() && patterns.isEmpty()) continue;
    // Otherwise the patterns would stand twice, as in "GCode (*.nc) (*.nc)".
    description.remove(trailingPatterns);
    QString pattern = patterns;
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), pattern.simplified());
  }
  return filters;
}

CString GetPathName(const char* filter, const char* title, const char* initialFolder, bool save,
                    kabrin::PathForm folderForm) {
  PromptRequest request;
  request.kind = save ? PromptRequest::Kind::kSaveFile : PromptRequest::Kind::kOpenFile;
  request.title = ToQString(title);
  request.initialFolder = InitialFolder(initialFolder, folderForm);
  request.filters = ToQtFilters(filter);
  // The lambda may hold request by reference because Answer runs it before returning.
  return Answer(request, [&request, save] {
    const QString filters = request.filters.join(QStringLiteral(";;"));
    return save ? QFileDialog::getSaveFileName(GetMainWindow(), request.title, request.initialFolder, filters)
                : QFileDialog::getOpenFileName(GetMainWindow(), request.title, request.initialFolder, filters);
  });
}

CString SelectDirectory(const char* initialFolder, QWidget* owner, const char* title, kabrin::PathForm folderForm) {
  PromptRequest request;
  request.kind = PromptRequest::Kind::kFolder;
  request.title = ToQString(title);
  request.initialFolder = InitialFolder(initialFolder, folderForm);
  return Answer(request, [&request, owner] {
    return QFileDialog::getExistingDirectory(owner, request.title, request.initialFolder);
  });
}
