#pragma once
// One logged-in file-transfer session over libcurl, FTP or SFTP, kept open
// between operations (the easy handle holds the connection). Remote names
// are relative to the folder the server starts the session in, or absolute
// when they begin with "/". Internal to the library; FtpTransfer.h builds
// the exported facade on it.
//
// Every operation answers a libcurl code and leaves a cleaned error text
// (never holding the password) in LastError. SFTP checks the server's host
// key against the known-hosts file: a key missing from it or different from
// the one it holds refuses the connection with its own text.

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/MfcTypes.h"
#include "netclient/CurlSupport.h"

namespace corvane {

class CurlFileSession {
 public:
  enum class Protocol { Ftp, Sftp };

  static constexpr long kConnectTimeoutMs = 15000;

  explicit CurlFileSession(Protocol protocol) : protocol_(protocol) {}
  CurlFileSession(const CurlFileSession&) = delete;
  CurlFileSession& operator=(const CurlFileSession&) = delete;

  // Connects and logs in. The host is "name" or "name:port" (21 for FTP, 22
  // for SFTP); an unusable host text fails without connecting.
  CURLcode Open(const char* host, const char* user, const char* password);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& Host() const { return hostText_; }

  // The known-hosts file of the SFTP host-key check; empty: the user's
  // ~/.ssh/known_hosts.
  void SetKnownHostsFile(const std::string& path) { knownHosts_ = path; }

  // The entry names of the session's folder, "." and ".." left out.
  CURLcode ListNames(std::vector<std::string>& names);
  // The last-write time of a remote entry in seconds since 1970, 0 when the
  // server does not tell.
  int64_t FileTime(const std::string& name);
  // Downloads into a local file that must not exist yet; a failed download
  // leaves none.
  CURLcode Download(const std::string& remote, const std::string& localPath);
  // Uploads a local file; text mode converts line ends on FTP.
  CURLcode Upload(const std::string& localPath, const std::string& remote, bool textMode);
  CURLcode Remove(const std::string& remote);

  const CString& LastError() const { return lastError_; }

 private:
  // The URL of a remote entry ("" for the session's folder).
  std::string RemoteUrl(const std::string& remote, bool folder) const;
  // Sets the URL and puts every per-operation option back to its default.
  void Prepare(const std::string& url);
  CURLcode Perform();
  CURLcode Refuse(const char* text);

  Protocol protocol_;
  CurlHandle handle_;
  ServerName server_;
  std::string hostText_;
  std::string knownHosts_;
  CString password_;
  CString hostKeyProblem_;
  CString lastError_;
  char detail_[CURL_ERROR_SIZE] = {};
};

}  // namespace corvane
