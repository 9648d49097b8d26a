// Reading the address-lookup page over HTTP and storing what it names.

#include "netclient/ServerAddressLookup.h"

#include <atomic>
#include <string>

#include "configdb/ApplicationSettings.h"
#include "netclient/CurlSupport.h"
#include "netclient/LookupPage.h"

namespace corvane {

namespace {

constexpr long kMaxRedirects = 3;

std::atomic<long>& LookupTimeout() {
  static std::atomic<long> milliseconds{10000};
  return milliseconds;
}

// The body, never longer than one byte past the largest page.
struct PageBody {
  std::vector<unsigned char>* bytes;
  bool tooLong = false;
};

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
  auto* page = static_cast<PageBody*>(user);
  const size_t n = size * count;
  if (page->bytes->size() + n > kLookupPageMaxBytes) {
    page->tooLong = true;
    return 0;  // ends the transfer
  }
  page->bytes->insert(page->bytes->end(), data, data + n);
  return n;
}

// The page path: printable bytes without blanks or a fragment mark.
bool MakePagePath(const CString& path, std::string& out) {
  if (path.empty()) return false;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#') return false;
  }
  out = path.front() == '/' ? path : "/" + path;
  return true;
}

}  // namespace

void SetLookupTimeout(long milliseconds) { LookupTimeout() = milliseconds; }

long GetLookupTimeout() { return LookupTimeout(); }

bool ReadLookupPage(const CString& host, const CString& path, std::vector<unsigned char>& body) {
  body.clear();
  ServerName server;
  std::string pagePath;
  if (!ParseServerName(host.c_str(), 80, server) || !MakePagePath(path, pagePath)) return false;

  const long timeout = GetLookupTimeout();
  CurlHandle handle = NewCurlHandle("http", timeout);
  if (handle == nullptr) return false;
  CURL* h = handle.get();
  const std::string url = ServerUrl("http", server) + pagePath;
  CurlList headers(curl_slist_append(nullptr, "Accept: text/*"));
  if (headers == nullptr || curl_slist_append(headers.get(), "Accept-Language: en-us") == nullptr) return false;
  PageBody page{&body};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(h, CURLOPT_USERAGENT, "HttpCall");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout);
  // A Content-Length above the largest page ends the read before any body.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLookupPageMaxBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, TakeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &page);

  long status = 0;
  const bool read = curl_easy_perform(h) == CURLE_OK &&
                    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
                    !page.tooLong;
  if (!read) body.clear();
  return read;
}

bool UpdateServerFromLookupPage() {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  const CString host = settings.RetrieveIPURL();
  const CString path = settings.RetrieveIPWebsite();
  if (host.empty() || path.empty()) return false;

  std::vector<unsigned char> body;
  LookupResult found;
  if (!ReadLookupPage(host, path, body) || !ParseLookupPage(body.data(), body.size(), found)) return false;

  const CString previousAddress = settings.EncodeString(settings.RetrieveServerAddress().c_str());
  const unsigned previousPort = settings.RetrieveServerPortNum();
  if (!settings.SetServerAddress(settings.EncodeString(found.address.c_str()))) return false;
  settings.SetServerPortNum(found.port);
  if (settings.SaveBoundsSettings()) return true;
  settings.SetServerAddress(previousAddress);
  settings.SetServerPortNum(previousPort);
  return false;
}

}  // namespace corvane
