#pragma once
// The runtime folder of a program (XDG_RUNTIME_DIR) for a start without
// one, as from a plain root shell: Qt would warn at every start and fall
// back on a folder of a predictable name in the temporary folder.
//
// The folder given is owner-only (0700), a real folder (no link) owned by
// this user: "<data root>/runtime", made when missing; when that name holds
// anything else (another user's folder, one with rights for others, a link,
// a file), a fresh folder made with mkdtemp in the temporary folder
// ($TMPDIR, else /tmp), named "zoruvavu-runtime-<pid>-XXXXXX" after the
// process that made it. A runtime folder already set (not empty) is left as
// it is, unless it is such a temporary folder: a process started by a
// program (a restarted instance) inherits it, and its maker removes it on
// its way out, so the started program makes its own.
//
// A temporary folder is removed when the object ends, but not while another
// live process names it as its runtime folder (what the program started
// inherits the variable: a restarted instance, the desktop's file manager).
// Such folders, and those of runs that crashed, are removed at a later
// start: each object removes the temporary folders of this user whose
// maker has ended and that no live process names.

#include <string>

namespace kabrin {

class CRuntimeFolder {
 public:
  // Removes what ended runs left in the temporary folder; sets
  // XDG_RUNTIME_DIR, for this process and what it starts, when it is not
  // set, empty or a temporary folder of another process.
  CRuntimeFolder();
  // Removes a folder made with mkdtemp unless another process uses it.
  ~CRuntimeFolder();
  CRuntimeFolder(const CRuntimeFolder&) = delete;
  CRuntimeFolder& operator=(const CRuntimeFolder&) = delete;

  // The folder this object set; empty when one was set before or none
  // could be made (XDG_RUNTIME_DIR is then as it was).
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  bool m_temporary = false;
};

}  // namespace kabrin
