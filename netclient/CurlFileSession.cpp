// FTP and SFTP sessions over libcurl.

#include "netclient/CurlFileSession.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corvane {

namespace {

constexpr const char* kTextUnknownHostKey =
    "The server's host key is not in the known-hosts file; the connection was refused";
constexpr const char* kTextChangedHostKey =
    "The server's host key differs from the one in the known-hosts file; the connection was refused";
constexpr const char* kTextBadHost = "The server name is not usable";
constexpr const char* kTextBadName = "The remote name is not usable";
constexpr const char* kTextLocalExists = "The local file exists already";
constexpr const char* kTextLocalUnusable = "The local file cannot be opened";

// An unset or empty HOME falls back to the home folder in the user's password entry.
std::string DefaultKnownHosts() {
  const char* home = std::getenv("HOME");
  std::string folder = home != nullptr ? home : "";
  if (folder.empty()) {
    if (const passwd* entry = getpwuid(getuid())) folder = entry->pw_dir;
  }
  return folder + "/.ssh/known_hosts";
}

// Names that would change a command or a URL are refused.
bool IsUsableRemoteName(const std::string& name) {
  // An empty name would address the session's folder instead of an entry.
  if (name.empty()) return false;
  for (const char c : name) {
    // A line break would end the FTP command Remove builds and begin another: "a\r\nDELE b" would
    // delete two files. A NUL would cut the text short at c_str().
    if (c == '\0' || c == '\r' || c == '\n') return false;
  }
  return true;
}

// Carries the place for the refusal text through libcurl's user pointer, from Perform to
// CheckHostKey.
struct HostKeyCheck {
  CString* problem;
};

// Accepts a matching key alone. Any other result rejects the connection and leaves a text that
// Perform prefers to libcurl's own.
int CheckHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void* user) {
  auto* check = static_cast<HostKeyCheck*>(user);
  switch (match) {
    case CURLKHMATCH_OK:
      return CURLKHSTAT_FINE;
    case CURLKHMATCH_MISMATCH:
      *check->problem = kTextChangedHostKey;
      return CURLKHSTAT_REJECT;
    default:
      *check->problem = kTextUnknownHostKey;
      return CURLKHSTAT_REJECT;
  }
}

// Libcurl takes any return other than the byte count it offered as a failed write, so the full
// count is answered.
size_t AppendText(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
  // fwrite counts items, libcurl bytes. A short write, as on a full disk, gives a smaller number
  // and so aborts the transfer.
  return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

size_t ReadFile(char* data, size_t size, size_t count, void* user) {
  // A result of 0 tells libcurl that the upload's data has ended.
  return std::fread(data, size, count, static_cast<FILE*>(user)) * size;
}

// Swallows the data of operations that want none; without a write function libcurl would print it
// to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Quoted for a SFTP quote command: backslashes and double quotes escaped.
std::string QuotedPath(const std::string& path) {
  std::string out = "\"";
  for (const char c : path) {
    // For example a"b becomes "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Sets up a new handle with the options that last the whole session, then performs one operation
// to log in. Options for a single operation belong after Prepare, which resets them.
CURLcode CurlFileSession::Open(const char* host, const char* user, const char* password) {
  Close();
  const bool sftp = protocol_ == Protocol::Sftp;
  if (!ParseServerName(host, sftp ? 22 : 21, server_)) return Refuse(kTextBadHost);
  handle_ = NewCurlHandle(sftp ? "sftp" : "ftp", kConnectTimeoutMs);
  if (handle_ == nullptr) return Refuse(curl_easy_strerror(CURLE_FAILED_INIT));
  hostText_ = host;
  // Kept beyond the setopt call because Perform hands it to TransferErrorText.
  password_ = password != nullptr ? password : "";
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail_);
  curl_easy_setopt(h, CURLOPT_USERNAME, user != nullptr ? user : "");
  curl_easy_setopt(h, CURLOPT_PASSWORD, password_.c_str());
  if (sftp) {
    if (knownHosts_.empty()) knownHosts_ = DefaultKnownHosts();
    // Only password and keyboard-interactive logins are tried, not the user's key files.
    curl_easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(h, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str());
    curl_easy_setopt(h, CURLOPT_SSH_KEYFUNCTION, CheckHostKey);
  } else {
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
  }
  // Logging in is the first operation: the folder's bare existence.
  Prepare(RemoteUrl("", true));
  // Must follow Prepare, which switches the option off again.
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  const CURLcode code = Perform();
  // A failed login closes the session, so IsOpen answers false, while the error text is kept.
  if (code != CURLE_OK) {
    const CString error = lastError_;
    Close();
    lastError_ = error;
  }
  return code;
}

void CurlFileSession::Close() {
  handle_.reset();
  // Overwrites the characters first, as clear alone may leave them in memory.
  password_.assign(password_.size(), '\0');
  password_.clear();
  hostText_.clear();
}

std::string CurlFileSession::RemoteUrl(const std::string& remote, bool folder) const {
  const bool sftp = protocol_ == Protocol::Sftp;
  std::string url = ServerUrl(sftp ? "sftp" : "ftp", server_);
  const bool absolute = !remote.empty() && remote.front() == '/';
  if (sftp) {
    // For a relative name, "/~/" makes libcurl start from the user's home folder.
    url += absolute ? "" : "/~/";
  } else {
    // "%2F" makes an FTP path absolute; without it the path is relative to
    // the login folder.
    url += absolute ? "/%2F" : "/";
  }
  url += EscapePath(handle_.get(), absolute ? remote.substr(1) : remote);
  // Libcurl takes a URL ending in a slash for a folder and lists it instead of fetching a file.
  if (folder && !url.empty() && url.back() != '/') url += '/';
  return url;
}

// Options stick to an easy handle from one operation to the next. Resetting them all here keeps,
// say, an upload from turning the next listing into another upload, and drops pointers to the
// previous operation's closed file or finished listing. Callers set their own options afterwards.
void CurlFileSession::Prepare(const std::string& url) {
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
  curl_easy_setopt(h, CURLOPT_FILETIME, 0L);
  curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(h, CURLOPT_READDATA, nullptr);
  // -1 means that the size is unknown.
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
}

CURLcode CurlFileSession::Perform() {
  // Libcurl need not write a detail for each failure, so an old one must not linger.
  detail_[0] = '\0';
  hostKeyProblem_.clear();
  HostKeyCheck check{&hostKeyProblem_};
  // Set anew for each transfer, because check lives on this call's stack and the earlier pointer
  // is dead.
  if (protocol_ == Protocol::Sftp) curl_easy_setopt(handle_.get(), CURLOPT_SSH_KEYDATA, &check);
  const CURLcode code = curl_easy_perform(handle_.get());
  if (code == CURLE_OK) {
    lastError_.clear();
  } else if (!hostKeyProblem_.empty()) {
    lastError_ = hostKeyProblem_;
  } else {
    lastError_ = TransferErrorText(code, detail_, password_);
  }
  return code;
}

// Answers the same code whatever the reason; only the text in lastError_ tells refusals apart.
CURLcode CurlFileSession::Refuse(const char* text) {
  lastError_ = text;
  return CURLE_FAILED_INIT;
}

// Fetches the bare names into one text and splits it into lines. The vector is emptied first, so a
// failure leaves it empty.
CURLcode CurlFileSession::ListNames(std::vector<std::string>& names) {
  names.clear();
  if (!IsOpen()) return Refuse(curl_easy_strerror(CURLE_FAILED_INIT));
  std::string listing;
  Prepare(RemoteUrl("", true));
  curl_easy_setopt(handle_.get(), CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, AppendText);
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, &listing);
  const CURLcode code = Perform();
  if (code != CURLE_OK) return code;
  std::size_t start = 0;
  // Takes "\n" and "\r\n" alike: "a.txt\r\nb\n" is cut at 6 to "a.txt\r", loses the "\r", and goes
  // on at 7 with "b". A last line without a line end counts too.
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string name = listing.substr(start, end - start);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
    start = end + 1;
  }
  return CURLE_OK;
}

int64_t CurlFileSession::FileTime(const std::string& name) {
  if (!IsOpen() || !IsUsableRemoteName(name)) return 0;
  Prepare(RemoteUrl(name, false));
  curl_easy_setopt(handle_.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(handle_.get(), CURLOPT_FILETIME, 1L);
  curl_off_t time = -1;
  if (Perform() != CURLE_OK || curl_easy_getinfo(handle_.get(), CURLINFO_FILETIME_T, &time) != CURLE_OK) return 0;
  // Libcurl reports an unknown time as -1, which becomes 0 like any failure.
  return time < 0 ? 0 : static_cast<int64_t>(time);
}

CURLcode CurlFileSession::Download(const std::string& remote, const std::string& localPath) {
  if (!IsOpen()) return Refuse(curl_easy_strerror(CURLE_FAILED_INIT));
  if (!IsUsableRemoteName(remote)) return Refuse(kTextBadName);
  // Created here and only here: an existing file is never overwritten.
  const int fd = open(localPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Refuse(errno == EEXIST ? kTextLocalExists : kTextLocalUnusable);
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    // The file was created just above, so this removes nothing that was there before.
    unlink(localPath.c_str());
    return Refuse(kTextLocalUnusable);
  }
  Prepare(RemoteUrl(remote, false));
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, WriteFile);
  curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, file);
  CURLcode code = Perform();
  // Buffered bytes may reach the disk only in fclose, so its failure spoils a transfer that
  // succeeded; an earlier transfer error keeps its own code and text.
  if (std::fclose(file) != 0 && code == CURLE_OK) code = Refuse(kTextLocalUnusable);
  if (code != CURLE_OK) unlink(localPath.c_str());
  return code;
}

CURLcode CurlFileSession::Upload(const std::string& localPath, const std::string& remote, bool textMode) {
  if (!IsOpen()) return Refuse(curl_easy_strerror(CURLE_FAILED_INIT));
  if (!IsUsableRemoteName(remote)) return Refuse(kTextBadName);
  FILE* file = std::fopen(localPath.c_str(), "rbe");
  struct stat info {};
  // Tests the open file itself, not the path, and refuses anything but a regular file, such as a
  // folder, which has no content to send.
  if (file == nullptr || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (file != nullptr) std::fclose(file);
    return Refuse(kTextLocalUnusable);
  }
  Prepare(RemoteUrl(remote, false));
  curl_easy_setopt(handle_.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle_.get(), CURLOPT_READFUNCTION, ReadFile);
  curl_easy_setopt(handle_.get(), CURLOPT_READDATA, file);
  curl_easy_setopt(handle_.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
  // Applied after Prepare, which has set the transfer back to binary; SFTP ignores textMode.
  if (protocol_ == Protocol::Ftp && textMode) curl_easy_setopt(handle_.get(), CURLOPT_TRANSFERTEXT, 1L);
  const CURLcode code = Perform();
  std::fclose(file);
  return code;
}

CURLcode CurlFileSession::Remove(const std::string& remote) {
  if (!IsOpen()) return Refuse(curl_easy_strerror(CURLE_FAILED_INIT));
  if (!IsUsableRemoteName(remote)) return Refuse(kTextBadName);
  // Libcurl parses the SFTP command itself and needs a name with spaces quoted, as in rm "a b";
  // DELE takes the rest of its line as the name.
  const std::string command = protocol_ == Protocol::Sftp ? "rm " + QuotedPath(remote) : "DELE " + remote;
  CurlList quote(curl_slist_append(nullptr, command.c_str()));
  if (quote == nullptr) return Refuse(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
  // Prepare clears the quote option, so it has to come before the command is set. The folder URL
  // without a body only gives the command a transfer to run with.
  Prepare(RemoteUrl("", true));
  curl_easy_setopt(handle_.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(handle_.get(), CURLOPT_QUOTE, quote.get());
  const CURLcode code = Perform();
  // Libcurl keeps just the pointer, and the list is freed on return, so the handle must let go of
  // it here.
  curl_easy_setopt(handle_.get(), CURLOPT_QUOTE, nullptr);
  return code;
}

}  // namespace corvane
