// Starting another instance of a program.

#include "workstation/startup/ProcessStart.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

// Closes every descriptor above standard error in the new process.
class CSpawnActions {
 public:
  CSpawnActions() {
    posix_spawn_file_actions_init(&actions_);
    ok_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
  }
  ~CSpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  CSpawnActions(const CSpawnActions&) = delete;
  CSpawnActions& operator=(const CSpawnActions&) = delete;
  bool Ok() const { return ok_; }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

}  // namespace

bool StartProgram(const CString& program, const std::vector<CString>& arguments, pid_t* started) {
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const CString& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  CSpawnActions actions;
  if (!actions.Ok()) return false;
  pid_t child = 0;
  // posix_spawn reports a program that cannot be run as its result.
  if (posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), environ) != 0) return false;
  if (started != nullptr) *started = child;
  return true;
}
