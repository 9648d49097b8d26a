// The fuzz targets parse replies only; the task members that read the
// application settings answer fixed values here, so the settings and their
// storage stay out of the fuzzing build.

#include "netclient/QueryTasks.h"
#include "netclient/SocketTask.h"
#include "output/labelserver/PrintLabelsTask.h"

CString CSocketTask::GetServerAddress() { return "127.0.0.1"; }

unsigned CSocketTask::GetServerPortNumber() { return 0; }

bool CSocketTask::GetServerUpdate() { return false; }

CString CQuerySocketTask::GetServerAddress() { return "127.0.0.1"; }

unsigned CQuerySocketTask::GetServerPortNumber() { return 0; }

CPrintLabelsTask::CPrintLabelsTask(unsigned char* payload, unsigned long length)
    : CSocketTask(kTaskCode, false),
      payload_(payload),
      payloadLength_(payload == nullptr ? 0 : static_cast<uint32_t>(length)),
      serverPort_(0),
      serverAddress_("127.0.0.1") {}
