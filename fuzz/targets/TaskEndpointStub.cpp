// The fuzz targets parse replies only; the task members that read the
// application settings answer fixed values here, so the settings and their
// storage stay out of the fuzzing build.

#include "netclient/SocketTask.h"

CString CSocketTask::GetServerAddress() { return "127.0.0.1"; }

unsigned CSocketTask::GetServerPortNumber() { return 0; }

bool CSocketTask::GetServerUpdate() { return false; }
