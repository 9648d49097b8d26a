// Feeds arbitrary replies to the parsers of 4-byte framed replies (the
// query-server tasks, both parses of the label-server request) and to the
// lookup-page reader: the first input byte chooses, the rest is the reply.

#include "ReplyFuzzing.h"
#include "netclient/LookupPage.h"
#include "netclient/QueryTasks.h"
#include "output/labelserver/PrintLabelsTask.h"

namespace {

// The text length a 4-byte head announces.
unsigned long Announced(const uint8_t* data, size_t size) { return size < 4 ? 0 : (data[2] | (data[3] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using replyfuzz::Require;
  if (size < 1) return 0;
  replyfuzz::Received reply = replyfuzz::Copy(data + 1, size - 1);
  const uint8_t* received = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 5) {
    case 0: {
      CPingQueryTask task;
      if (task.CreateReceivedList(reply.bytes.get(), reply.size)) {
        const unsigned long text = Announced(received, length);
        Require(length >= 4 + text && (text == 0 || task.GetInfoString().size() == text));
      }
      break;
    }
    case 1: {
      CQueryPrintLabelTask task(CString("x"));
      if (task.CreateReceivedList(reply.bytes.get(), reply.size)) {
        Require(task.GetInfoString().size() == Announced(received, length));
      }
      break;
    }
    case 2: {
      CPrintLabelsTask task(nullptr, 0);
      if (task.CreateReceivedList(reply.bytes.get(), reply.size)) {
        Require(length >= 4 + Announced(received, length));
      }
      break;
    }
    case 3: {
      CPrintLabelsTask task(nullptr, 0);
      if (task.ParseReply(reply.bytes.get(), reply.size)) Require(!task.GetInfoString().empty());
      break;
    }
    default: {
      corvane::LookupResult result;
      if (corvane::ParseLookupPage(reply.bytes.get(), reply.size, result)) {
        Require(result.port >= 1 && result.port <= 65535 && !result.address.empty());
      }
      break;
    }
  }
  return 0;
}
