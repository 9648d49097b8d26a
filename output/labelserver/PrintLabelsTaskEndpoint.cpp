// The label-server request reads where the query server is when it is made.

#include "configdb/ApplicationSettings.h"
#include "output/labelserver/PrintLabelsTask.h"

CPrintLabelsTask::CPrintLabelsTask(unsigned char* payload, unsigned long length)
    : CSocketTask(kTaskCode, false),
      payload_(payload),
      payloadLength_(payload == nullptr ? 0 : static_cast<uint32_t>(length)),
      serverPort_(CApplicationSettings::GetReference().RetrieveQueryServerPortNum()),
      serverAddress_(CApplicationSettings::GetReference().RetrieveQueryServerAddress()) {}
