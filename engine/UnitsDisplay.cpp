/*
 * Builds the one-line description of a foot and keeps the process-wide display. FormatItemLine
 * reads the records and hands plain texts to the virtual FormatLine, where each unit's class
 * appends its length to the shared fields and strips the line feeds from the joined line. A
 * pointer from GetReference is good only until the next CreateInstance, which deletes the old
 * display.
 */
#include "engine/UnitsDisplay.h"

#include <time.h>

#include <algorithm>

#include "mfc/StringFormat.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

CUnitsDisplay* g_instance = nullptr;

// Lets a null text print as nothing, since %s needs a real string.
const char* Text(const char* text) { return text == nullptr ? "" : text; }

// The ctime text of a 32-bit time in local time; empty when the C library
// cannot show it.
CString CTimeText(int32_t date) {
  const time_t time = date;
  // ctime_r needs room for at least 26 characters, its line feed and terminator included.
  char text[64] = {};
  if (ctime_r(&time, text) == nullptr) return CString();
  return text;
}

CString WithoutLineFeeds(CString text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

// The length is an unsigned 32-bit count of tenths.
double Tenths(long length) { return static_cast<double>(static_cast<uint32_t>(length)); }

}  // namespace

CString CUnitsDisplay::FormatItemLine(CCustomer& customer, CFoot& foot, long width, long length) {
  // The texts are kept in locals so that their c_str() pointers stay valid during the call below.
  const CString id = foot.GetIDString();
  const CString first = customer.GetFirstName();
  const CString last = customer.GetLastName();
  return FormatLine(id.c_str(), first.c_str(), last.c_str(), foot.GetDate(), foot.GetWhichFoot(), foot.GetFootSize(),
                    width, length);
}

CString CUnitsDisplay::FormatPair(long, long) { return CString(); }

CUnitsDisplay* CUnitsDisplay::GetReference() {
  if (g_instance == nullptr) CreateInstance();
  return g_instance;
}

void CUnitsDisplay::CreateInstance() {
  delete g_instance;
  g_instance = new CMetricUnitsDisplay();
}

CString CUnitsDisplay::FormatFields(const char* id, const char* firstName, const char* lastName, int32_t date,
                                    short side, short size) {
  // The date still ends in its line feed here; the callers remove it.
  return mfc::FormatString("%s  %s %s  %s %s %d", Text(id), Text(firstName), Text(lastName), CTimeText(date).c_str(),
                           side == 0 ? "L" : "R", size);
}

CString CMetricUnitsDisplay::FormatLine(const char* id, const char* firstName, const char* lastName, int32_t date,
                                        short side, short size, long, long length) {
  return WithoutLineFeeds(FormatFields(id, firstName, lastName, date, side, size) +
                          mfc::FormatString("  %3.1f mm", Tenths(length) * 0.1));
}

CString CEnglishUnitsDisplay::FormatLine(const char* id, const char* firstName, const char* lastName, int32_t date,
                                         short side, short size, long, long length) {
  // An inch is 254 tenths of a millimetre: 2543 / 254.0 prints as 10.01.
  return WithoutLineFeeds(FormatFields(id, firstName, lastName, date, side, size) +
                          mfc::FormatString("  %3.2f inches", Tenths(length) / 254.0));
}
