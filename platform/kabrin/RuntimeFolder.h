#pragma once
// The runtime folder of a program (XDG_RUNTIME_DIR) for a start without
// one, as from a plain root shell: Qt would warn at every start and fall
// back on a folder of a predictable name in the temporary folder.
//
// The folder given is owner-only (0700), a real folder (no link) owned by
// this user: "<data root>/runtime", made when missing; when that name holds
// anything else (another user's folder, one with rights for others, a link,
// a file), a fresh folder made with mkdtemp in the temporary folder
// ($TMPDIR, else /tmp), which is removed again when the object ends. A
// runtime folder already set (not empty) is left as it is.

#include <string>

namespace kabrin {

class CRuntimeFolder {
 public:
  // Sets XDG_RUNTIME_DIR, for this process and what it starts, when it is
  // not set or empty.
  CRuntimeFolder();
  // Removes a folder made with mkdtemp.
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
