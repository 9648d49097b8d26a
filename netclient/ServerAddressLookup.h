#pragma once
// The server-address lookup: when the data service cannot be reached, a
// small page on a web server of the operator's choosing names its current
// address and port (LookupPage.h gives the body), and both are stored in the
// application settings and saved.
//
// The page is http://<IP-URL setting><IP-website setting>: the host may
// carry ":port" (80 by default), the path gets a leading "/" when it lacks
// one. It is read with an HTTP/1.0 GET ("Accept: text/*", "User-Agent:
// HttpCall", "Accept-Language: en-us"), following at most three redirects
// to other http pages, within the lookup time-out (10 s by default). Only a
// status of 200 with a body of 9 to 40 bytes counts; more bytes than that
// are never read, whatever Content-Length says.

#include <vector>

#include "mfc/MfcTypes.h"

namespace corvane {

// Reads the page; false (body empty) when the host or path is unusable, the
// server cannot be reached in time, the status is not 200 or the body is
// longer than the lookup page may be.
bool ReadLookupPage(const CString& host, const CString& path, std::vector<unsigned char>& body);

// Reads the page the settings name and, when it names a usable address and
// port, stores them (the address in the form the installed encoder gives
// it) and saves the settings. False, with every setting as it was, when
// either setting is empty, the page cannot be read or is refused, or the
// settings cannot be saved.
bool UpdateServerFromLookupPage();

// The time-out of one page read in milliseconds (tests shorten it).
void SetLookupTimeout(long milliseconds);
long GetLookupTimeout();

}  // namespace corvane
