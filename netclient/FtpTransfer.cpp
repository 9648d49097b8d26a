// The file-transfer facade and its FTP and SFTP implementations.

#include "netclient/FtpTransfer.h"

#include <string>

#include "configdb/ApplicationSettings.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "netclient/FtpTransferImpl.h"

namespace {

constexpr const char* kTextNoConnection = "Connection to Cloud not established";
// Upper limit on how much of an SFTP message is kept; the FTP side stores its messages uncut.
constexpr std::size_t kLibraryErrorChars = 128;

// Constructing a std::string from a null pointer is undefined, so null names and paths become
// empty strings here before they reach the session or a comparison.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// A listed SFTP name as the search compares it: leading backslashes,
// blanks and slashes dropped, lower case.
std::string ComparableName(const std::string& name) {
  // For example "/ Report.TXT" compares as "report.txt". A name made only of these characters
  // gives npos, which substr would answer with an exception, so it becomes the empty string
  // instead.
  const std::size_t start = name.find_first_not_of("\\ /");
  return mfc::MakeLower(start == std::string::npos ? std::string() : name.substr(start));
}

}  // namespace

// Calls the virtual OpenConnection, so one body serves both protocols and inherits their closing
// of an earlier session and their error texts.
bool CFtpTransferImpl::AutoOpenConnection() {
  const CApplicationSettings& settings = CApplicationSettings::GetReference();
  return OpenConnection(settings.RetrieveFTPServerIP().c_str(), settings.RetrieveFTPServerUser().c_str(),
                        settings.RetrieveFTPServerPW().c_str());
}

// The empty default lets the facade forward the call without knowing which protocol it holds.
void CFtpTransferImpl::SetKnownHostsFile(const char*) {}

// The protocol is fixed here for the life of the object. Both branches set impl_, which the
// forwarding methods rely on when they dereference it without a check.
CFtpTransfer::CFtpTransfer(const char*, bool sftp) {
  if (sftp) {
    impl_ = std::make_unique<CSFTPTranser>();
  } else {
    impl_ = std::make_unique<CFtpTransferMFC>();
  }
}

// Destroying impl_ runs the implementation's own destructor, which closes its session.
CFtpTransfer::~CFtpTransfer() = default;

// FTP.

bool CFtpTransferMFC::OpenConnection(const char* host, const char* user, const char* password) {
  // Any earlier session ends first, so a failed open leaves the object disconnected rather than
  // still attached to the previous server.
  CloseConnection();
  // Done never clears the text, so it is emptied here; after a successful open no message from an
  // earlier attempt remains.
  SetErrorString(CString());
  if (session_.Open(host, user, password) == CURLE_OK) return true;
  const CString error = session_.LastError();
  SetErrorString(error.empty() ? CString(kTextNoConnection) : error);
  return false;
}

bool CFtpTransferMFC::RequireConnection() {
  if (session_.IsOpen()) return true;
  SetErrorString(kTextNoConnection);
  return false;
}

// Turns a library result into the bool the facade returns. Success leaves an older text in place,
// so GetErrorString says something about an operation only after that operation returned false.
bool CFtpTransferMFC::Done(CURLcode code) {
  if (code == CURLE_OK) return true;
  SetErrorString(session_.LastError());
  return false;
}

// Entries are appended to what the caller's array already holds. They are first collected in a
// local list, so a failed listing leaves the array untouched.
bool CFtpTransferMFC::RetrieveDirListing(CStringArray& names) {
  if (!RequireConnection()) return false;
  std::vector<std::string> listed;
  if (!Done(session_.ListNames(listed))) return false;
  for (const std::string& name : listed) names.push_back("ftp://" + session_.Host() + "/" + name);
  return true;
}

bool CFtpTransferMFC::RetrieveDirListing(CFtpFileStructArray& files) {
  if (!RequireConnection()) return false;
  std::vector<std::string> listed;
  if (!Done(session_.ListNames(listed))) return false;
  for (const std::string& name : listed) {
    // The file time is asked for with the bare listed name, while the stored name is the full URL.
    files.push_back({"ftp://" + session_.Host() + "/" + name, session_.FileTime(name)});
  }
  return true;
}

// The match is exact and case-sensitive, unlike the SFTP search. False means either that the name
// is absent or that the listing failed; only a failure sets the error text.
bool CFtpTransferMFC::FindFile(const char* name) {
  if (!RequireConnection()) return false;
  std::vector<std::string> listed;
  if (!Done(session_.ListNames(listed))) return false;
  for (const std::string& entry : listed) {
    if (entry == Text(name)) return true;
  }
  return false;
}

bool CFtpTransferMFC::SendFile(const char* local, const char* remote, unsigned long flags) {
  if (!RequireConnection()) return false;
  // Only the two lowest bits choose the mode. 1 selects text; 2, 0 and 3 all give binary, and
  // higher bits are ignored.
  const bool textMode = (flags & 3) == FTP_TRANSFER_TYPE_ASCII;
  return Done(session_.Upload(kabrin::MapPath(Text(local)), Text(remote), textMode));
}

bool CFtpTransferMFC::RemoveFile(const char* name) {
  // Tests the session directly instead of through RequireConnection, so a call without a
  // connection leaves the error text as it was.
  if (!session_.IsOpen()) return false;
  return Done(session_.Remove(Text(name)));
}

bool CFtpTransferMFC::GetFile(const char* remote, const char* local) {
  if (!session_.IsOpen()) return false;
  return Done(session_.Download(Text(remote), kabrin::MapPath(Text(local))));
}

// SFTP.

void CSFTPTranser::CloseConnection() {
  session_.Close();
  connectedHost_.clear();
}

void CSFTPTranser::SetKnownHostsFile(const char* path) { session_.SetKnownHostsFile(Text(path)); }

// Stores the same shortened message in both places. When the session has no message, both keep
// their earlier value although the result is still false.
bool CSFTPTranser::Done(CURLcode code) {
  if (code == CURLE_OK) return true;
  const CString error = session_.LastError();
  if (!error.empty()) {
    lastLibraryError_ = error.substr(0, kLibraryErrorChars);
    SetErrorString(lastLibraryError_);
  }
  return false;
}

bool CSFTPTranser::OpenConnection(const char* host, const char* user, const char* password) {
  // Closing first also empties connectedHost_, which is filled again only once the open has
  // succeeded.
  CloseConnection();
  if (!Done(session_.Open(host, user, password))) return false;
  connectedHost_ = Text(host);
  return true;
}

bool CSFTPTranser::RetrieveDirListing(CStringArray& names) {
  if (!session_.IsOpen()) return false;
  std::vector<std::string> listed;
  if (!Done(session_.ListNames(listed))) return false;
  names.insert(names.end(), listed.begin(), listed.end());
  return true;
}

bool CSFTPTranser::RetrieveDirListing(CFtpFileStructArray& files) {
  if (!session_.IsOpen()) return false;
  std::vector<std::string> listed;
  if (!Done(session_.ListNames(listed))) return false;
  for (const std::string& name : listed) files.push_back({name, session_.FileTime(name)});
  return true;
}

// Compares without regard to case: a listed "/Report.TXT" is found as "report.txt". Only the
// listed names lose their leading separators, so the caller passes the bare name. The backward
// walk does not affect the result, since only a yes or no is returned.
bool CSFTPTranser::FindFile(const char* name) {
  CStringArray listed;
  if (!RetrieveDirListing(listed)) return false;
  const std::string wanted = mfc::MakeLower(Text(name));
  for (auto entry = listed.rbegin(); entry != listed.rend(); ++entry) {
    if (ComparableName(*entry) == wanted) return true;
  }
  return false;
}

bool CSFTPTranser::SendFile(const char* local, const char* remote, unsigned long) {
  if (!session_.IsOpen()) return false;
  // The flags are not looked at: the text-mode argument is always false, so the bytes go out
  // unconverted.
  return Done(session_.Upload(kabrin::MapPath(Text(local)), Text(remote), false));
}

bool CSFTPTranser::RemoveFile(const char* name) {
  if (!session_.IsOpen()) return false;
  return Done(session_.Remove(Text(name)));
}

bool CSFTPTranser::GetFile(const char* remote, const char* local) {
  if (!session_.IsOpen()) return false;
  return Done(session_.Download(Text(remote), kabrin::MapPath(Text(local))));
}
