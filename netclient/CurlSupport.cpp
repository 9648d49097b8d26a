// libcurl start-up, easy handles, server names and error texts.

#include "netclient/CurlSupport.h"

#include <cctype>
#include <cstring>
#include <mutex>


namespace corvane {

namespace {

// Runs curl_global_init once per process, however many threads ask. The result is kept, so a
// failed start is not retried and later calls answer false too.
bool StartCurl() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return started;
}

bool IsHostNameByte(unsigned char c) { return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_'; }

bool ParsePort(const std::string& digits, unsigned& port) {
  // Five digits at most keep the value at or below 99999, so the sum cannot overflow; "00080"
  // passes as 80.
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

CurlHandle NewCurlHandle(const char* protocol, long connectTimeoutMs) {
  if (!StartCurl()) return nullptr;
  CurlHandle handle(curl_easy_init());
  if (handle == nullptr) return nullptr;
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Verbose output would show the exchange, credentials included.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocol);
  // Redirects get the same limit, so a server cannot send the transfer on to another protocol.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocol);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  return handle;
}

// Splits the text into host and rest, where rest is empty or starts with the colon. The server is
// written only after both parts pass, so a refused text leaves it unchanged.
bool ParseServerName(const char* text, unsigned defaultPort, ServerName& server) {
  if (text == nullptr) return false;
  const std::string all(text);
  std::string host;
  std::string rest;
  if (!all.empty() && all.front() == '[') {
    const std::size_t close = all.find(']');
    // At least two characters must stand between the brackets: "[::]" has its close at 3 and
    // passes, "[:]" has it at 2 and fails.
    if (close == std::string::npos || close < 3) return false;
    host = all.substr(0, close + 1);
    for (std::size_t i = 1; i < close; ++i) {
      const unsigned char c = static_cast<unsigned char>(all[i]);
      if (std::isxdigit(c) == 0 && c != ':' && c != '.') return false;
    }
    rest = all.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
  } else {
    const std::size_t colon = all.find(':');
    host = all.substr(0, colon);
    if (colon != std::string::npos) rest = all.substr(colon);
    if (host.empty()) return false;
    for (const char c : host) {
      if (!IsHostNameByte(static_cast<unsigned char>(c))) return false;
    }
  }
  unsigned port = defaultPort;
  // A colon with nothing after it is refused, not given the default port. "host:1:2" fails here as
  // well, since "1:2" is not all digits.
  if (!rest.empty() && !ParsePort(rest.substr(1), port)) return false;
  server.host = host;
  server.port = port;
  return true;
}

std::string ServerUrl(const char* scheme, const ServerName& server) {
  return std::string(scheme) + "://" + server.host + ":" + std::to_string(server.port);
}

// Escapes between the slashes, because curl_easy_escape would turn a slash into %2F. Empty
// segments add nothing, so "/a b//c" becomes "/a%20b//c".
std::string EscapePath(CURL* handle, const std::string& path) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!segment.empty()) {
      char* escaped = curl_easy_escape(handle, segment.data(), static_cast<int>(segment.size()));
      if (escaped != nullptr) out += escaped;
      curl_free(escaped);
    }
    if (slash == std::string::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

CString CleanErrorText(const CString& text) {
  CString out;
  // The limit counts characters before line breaks are dropped, so the result can be shorter than
  // 1024.
  for (const char c : text.substr(0, 1024)) {
    if (c != '\r' && c != '\n') out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

CString TransferErrorText(CURLcode code, const char* detail, const CString& secret) {
  CString text = detail != nullptr && *detail != '\0' ? CString(detail) : CString(curl_easy_strerror(code));
  if (!secret.empty()) {
    // The search resumes behind the three stars just written; otherwise a secret of "*" would be
    // found again without end.
    for (std::size_t at = text.find(secret); at != CString::npos; at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  // Cleaning comes after the replacement, so the cut cannot leave part of a secret that no longer
  // matches.
  return CleanErrorText(text);
}

}  // namespace corvane
