// Where a task's server is: the data-service endpoint of the application
// settings, and the update of that endpoint from the address-lookup page.
// Kept apart from the reply parsing so the parsers build without the
// settings.

#include "configdb/ApplicationSettings.h"
#include "netclient/SocketTask.h"

CString CSocketTask::GetServerAddress() { return CApplicationSettings::GetReference().RetrieveServerAddress(); }

unsigned CSocketTask::GetServerPortNumber() { return CApplicationSettings::GetReference().RetrieveServerPortNum(); }

bool CSocketTask::GetServerUpdate() {
  // The lookup needs the page's host and path; without either there is
  // nothing to ask.
  const CApplicationSettings& settings = CApplicationSettings::GetReference();
  if (settings.RetrieveIPURL().empty() || settings.RetrieveIPWebsite().empty()) return false;
  // This library reads no web page yet, so no new endpoint can be learnt.
  return false;
}
