#pragma once
// What the library's HTTP, FTP and SFTP clients share over libcurl: the
// process-wide start of libcurl, an owned easy handle with the common
// options, the check of a configured "host" or "host:port" text, and the
// cleaning of error texts. Internal to the library.

#include <curl/curl.h>

#include <memory>
#include <string>

#include "mfc/MfcTypes.h"

namespace corvane {

struct CurlHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// A new easy handle (null when libcurl cannot start) limited to the one
// protocol ("http", "ftp" or "sftp"): no signals, verbose output off, the
// connect time-out set.
CurlHandle NewCurlHandle(const char* protocol, long connectTimeoutMs);

// A server named by a configured text: a host name, a dotted or bracketed
// address, optionally followed by ":port". Anything that could change the
// meaning of a URL (a slash, "@", a blank, a control byte...) is refused.
struct ServerName {
  std::string host;  // as given, brackets kept
  unsigned port = 0;
};
bool ParseServerName(const char* text, unsigned defaultPort, ServerName& server);
// "<scheme>://<host>:<port>" of the server.
std::string ServerUrl(const char* scheme, const ServerName& server);

// Each path segment percent-encoded, the slashes kept.
std::string EscapePath(CURL* handle, const std::string& path);

// A message fit for an error text: at most 1024 characters, carriage returns
// and line feeds removed, trailing blanks trimmed.
CString CleanErrorText(const CString& text);
// The transfer's error text: libcurl's detail when it gave one, else the
// text of the code; cleaned, and with every occurrence of the secret
// replaced by "***".
CString TransferErrorText(CURLcode code, const char* detail, const CString& secret);

}  // namespace corvane
