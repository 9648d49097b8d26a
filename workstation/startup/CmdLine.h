#pragma once
// The workstation's command line. Switches begin with '-' or '/' and are
// recognised by their prefix, without regard to case, in this order:
//
//   startdb=<folder>       configuration folder (default "c:\zoruvavu\data\")
//   log=<logon>            administrator logon
//   boundarymap=<folder>   boundary-map folder
//   localdb...             use the local record database (localdb=1 and
//                          localdbx match too)
//
// An empty value changes nothing and is not kept; a repeated switch replaces
// the value and is kept twice; other items are ignored. Every accepted switch
// is re-written as it was understood into the switch text (a blank before
// each: " -startdb=d:\cam -localdb").
//
// The restart arguments are the same switches, one argument each and never
// cut, so a folder holding blanks or a long one starts the new instance on
// the same folder; the administrator logon is left out of them, so it never
// reaches another process's command line (nothing reads it after start-up).

#include <vector>

#include "mfc/MfcTypes.h"

class CCmdLine {
 public:
  static constexpr const char* kDefaultStartFolder = "c:\\zoruvavu\\data\\";

  CCmdLine() = default;
  virtual ~CCmdLine() = default;

  // Parses the program's arguments (the first is the program itself): each
  // item reaches ParseParam with a leading '-' or '/' removed and flagged.
  void ParseCommandLine(int argc, const char* const* argv);
  // One item of the command line.
  virtual void ParseParam(const char* param, bool flag, bool last);

  CString m_sLogValue;
  CString m_sStartFolder = kDefaultStartFolder;
  CString m_sBoundaryMapFolder;
  bool m_bUseLocalDb = false;
  CString m_sSwitchText;
  std::vector<CString> m_restartArguments;
};
