// A stand-in for a restarted workstation, started by the start-up tests. It
// writes into the file named by ZV_PROBE_OUT, one line each: its arguments
// ("arg <text>"), the number of descriptors above standard error it was
// given ("descriptors <n>"); with ZV_PROBE_HANDOVER set it then waits for the
// hand-over lock as a starting workstation does, creating the file named by
// ZV_PROBE_HANDOVER when its first try finds the lock held, and writes the
// number of tries it made ("tries <n>"). With ZV_PROBE_RUNTIME set it
// first takes its runtime folder as the workstation does and writes the
// folder it runs with into the file that names.

#include <dirent.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kabrin/RuntimeFolder.h"
#include "workstation/startup/NamedLock.h"

namespace {

int DescriptorsAboveStandardError() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return -1;
  const int own = dirfd(folder);
  while (dirent* entry = readdir(folder)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != own) ++count;
  }
  closedir(folder);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const char* outPath = std::getenv("ZV_PROBE_OUT");
  if (outPath == nullptr) return 2;
  const int descriptors = DescriptorsAboveStandardError();
  std::unique_ptr<kabrin::CRuntimeFolder> runtimeFolder;
  if (const char* runtimePath = std::getenv("ZV_PROBE_RUNTIME")) {
    runtimeFolder = std::make_unique<kabrin::CRuntimeFolder>();
    FILE* runtime = std::fopen(runtimePath, "w");
    if (runtime == nullptr) return 3;
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    std::fprintf(runtime, "%s\n", folder != nullptr ? folder : "");
    std::fclose(runtime);
  }
  FILE* out = std::fopen(outPath, "w");
  if (out == nullptr) return 3;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "arg %s\n", argv[i]);
  std::fprintf(out, "descriptors %d\n", descriptors);
  std::fflush(out);
  if (const char* waiting = std::getenv("ZV_PROBE_HANDOVER")) {
    bool told = false;
    const int tries = WaitForHandOver([&](int) {
      if (!told) {
        if (FILE* marker = std::fopen(waiting, "w")) std::fclose(marker);
        told = true;
      }
      struct timespec pause = {0, 200'000'000};
      nanosleep(&pause, nullptr);
    });
    std::fprintf(out, "tries %d\n", tries);
  }
  std::fclose(out);
  return 0;
}
