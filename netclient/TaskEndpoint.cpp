// Where a task's server is: the data-service endpoint of the application
// settings, the query server's for the query-server tasks, and the update of
// the data-service endpoint from the address-lookup page. Kept apart from
// the reply parsing so the parsers build without the settings.

#include "configdb/ApplicationSettings.h"
#include "netclient/QueryTasks.h"
#include "netclient/ServerAddressLookup.h"
#include "netclient/SocketTask.h"

CString CSocketTask::GetServerAddress() { return CApplicationSettings::GetReference().RetrieveServerAddress(); }

unsigned CSocketTask::GetServerPortNumber() { return CApplicationSettings::GetReference().RetrieveServerPortNum(); }

bool CSocketTask::GetServerUpdate() { return corvane::UpdateServerFromLookupPage(); }

CString CQuerySocketTask::GetServerAddress() {
  return CApplicationSettings::GetReference().RetrieveQueryServerAddress();
}

unsigned CQuerySocketTask::GetServerPortNumber() {
  return CApplicationSettings::GetReference().RetrieveQueryServerPortNum();
}
