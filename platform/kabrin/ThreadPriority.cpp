#include "kabrin/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kabrin {

bool SetCurrentThreadPriority(ThreadPriority priority) {
  // On this system a thread's nice value is its own; the lowest nice value
  // is the highest priority an ordinary scheduled thread can have.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  const int nice = priority == ThreadPriority::kHighest ? -20 : 0;
  return setpriority(PRIO_PROCESS, tid, nice) == 0;
}

}  // namespace kabrin
