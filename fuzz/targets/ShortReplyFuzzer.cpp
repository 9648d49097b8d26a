// Feeds arbitrary replies to the tasks whose answer is a text, a list of
// numbers or kept bytes: the first input byte chooses the task, the rest is
// the reply.

#include "ReplyFuzzing.h"
#include "netclient/RecordWriteTasks.h"
#include "netclient/StatusTasks.h"

// Only an accepted reply is checked; a refused one just ends the run. Feed has to come first,
// because AnnouncedPayload reads header bytes up to index 57 without testing a length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using replyfuzz::Require;
  if (size < 1) return 0;
  replyfuzz::Received reply = replyfuzz::Copy(data + 1, size - 1);
  const uint8_t* received = data + 1;
  // The remainder maps any byte to a case: 10 picks case 4, 11 the default.
  switch (data[0] % 6) {
    case 0: {
      CAddNewRecordTask task(new unsigned char[1]{0}, 1);
      if (replyfuzz::Feed(task, reply)) Require(task.GetInfoString().size() == replyfuzz::AnnouncedPayload(received));
      break;
    }
    case 1: {
      CAddNewFootTask task(new unsigned char[1]{0}, 1);
      // Four payload bytes count as one id and the division drops a remainder, so 10 bytes must
      // give 2 ids.
      if (replyfuzz::Feed(task, reply)) Require(task.GetIds().size() == replyfuzz::AnnouncedPayload(received) / 4);
      break;
    }
    case 2: {
      CDeleteFootTask task(new unsigned char[1]{0}, 1);
      if (replyfuzz::Feed(task, reply)) Require(task.GetInfoString().size() == replyfuzz::AnnouncedPayload(received));
      break;
    }
    case 3: {
      CSetFabStatusTask task("A", 1, 2, "text");
      if (replyfuzz::Feed(task, reply)) Require(task.GetInfoString().size() == replyfuzz::AnnouncedPayload(received));
      break;
    }
    case 4: {
      CRetrieveStatusFlagSetTask task;
      if (replyfuzz::Feed(task, reply)) {
        unsigned long length = 0;
        std::unique_ptr<unsigned char[]> kept(task.StealReceivedBuffer(length));
        // Expects everything after the selector byte and the 58-byte header, whatever length the
        // header announces: 70 input bytes leave 11.
        Require(length == size - 1 - 58 && std::memcmp(kept.get(), received + 58, length) == 0);
      }
      break;
    }
    default: {
      CPingTask task;
      if (replyfuzz::Feed(task, reply)) {
        const unsigned long payload = replyfuzz::AnnouncedPayload(received);
        // An empty payload puts no condition on the text.
        Require(payload == 0 || task.GetInfoString().size() == payload);
      }
      break;
    }
  }
  return 0;
}
