#pragma once
// The file-transfer facade of the library: plain FTP or SFTP with the FTP
// server settings of the application (address, user, password), listing,
// finding, fetching, sending and removing files.
//
// The server address may carry ":port" (21 for FTP and 22 for SFTP by
// default). Remote names are relative to the folder the server opens the
// session in, or absolute when they begin with "/"; local paths are mapped
// like every path of the system (kabrin::MapPath). GetFile never overwrites
// an existing local file.
//
// FTP listings give each entry's file URL, "ftp://<server>/<name>"; SFTP
// listings give the names. Last-write times are seconds since 1970, 0 when
// the server does not tell.
//
// SFTP checks the server's host key against a known-hosts file (the user's
// ~/.ssh/known_hosts unless SetKnownHostsFile names another); a key that is
// missing there or differs is refused with its own error text. No error text
// ever holds the password.

#include <cstdint>
#include <memory>
#include <vector>

#include "mfc/MfcTypes.h"

struct ftp_file_struct {
  CString name;
  int64_t lastWrite = 0;
};
using CFtpFileStructArray = std::vector<ftp_file_struct>;

// Transfer flags of SendFile: text mode converts line ends (FTP only).
inline constexpr unsigned long FTP_TRANSFER_TYPE_ASCII = 1;
inline constexpr unsigned long FTP_TRANSFER_TYPE_BINARY = 2;

class CFtpTransferImpl {
 public:
  virtual ~CFtpTransferImpl() = default;
  CFtpTransferImpl(const CFtpTransferImpl&) = delete;
  CFtpTransferImpl& operator=(const CFtpTransferImpl&) = delete;

  virtual void CloseConnection() = 0;
  virtual bool IsConnected() = 0;
  virtual bool OpenConnection(const char* host, const char* user, const char* password) = 0;
  virtual bool RetrieveDirListing(CFtpFileStructArray& files) = 0;
  virtual bool RetrieveDirListing(CStringArray& names) = 0;
  virtual bool SendFile(const char* local, const char* remote, unsigned long flags) = 0;
  virtual bool FindFile(const char* name) = 0;
  virtual bool RemoveFile(const char* name) = 0;
  virtual bool GetFile(const char* remote, const char* local) = 0;
  // OpenConnection with the FTP server settings of the application.
  virtual bool AutoOpenConnection();
  // Where the host key is checked (SFTP; FTP has none).
  virtual void SetKnownHostsFile(const char* path);

  CString GetErrorString() const { return errorText_; }

 protected:
  CFtpTransferImpl() = default;
  void SetErrorString(const CString& text) { errorText_ = text; }

 private:
  CString errorText_;
};

class CFtpTransfer {
 public:
  CFtpTransfer() : CFtpTransfer("", false) {}
  // The SFTP implementation when sftp is set, else FTP (which has no use
  // for the agent name: the protocol carries none).
  CFtpTransfer(const char* agent, bool sftp);
  ~CFtpTransfer();
  CFtpTransfer(const CFtpTransfer&) = delete;
  CFtpTransfer& operator=(const CFtpTransfer&) = delete;

  void CloseConnection() { impl_->CloseConnection(); }
  bool IsConnected() { return impl_->IsConnected(); }
  bool OpenConnection(const char* host, const char* user, const char* password) {
    return impl_->OpenConnection(host, user, password);
  }
  bool RetrieveDirListing(CFtpFileStructArray& files) { return impl_->RetrieveDirListing(files); }
  bool RetrieveDirListing(CStringArray& names) { return impl_->RetrieveDirListing(names); }
  bool SendFile(const char* local, const char* remote, unsigned long flags = FTP_TRANSFER_TYPE_BINARY) {
    return impl_->SendFile(local, remote, flags);
  }
  bool FindFile(const char* name) { return impl_->FindFile(name); }
  bool RemoveFile(const char* name) { return impl_->RemoveFile(name); }
  bool GetFile(const char* remote, const char* local) { return impl_->GetFile(remote, local); }
  bool AutoOpenConnection() { return impl_->AutoOpenConnection(); }
  void SetKnownHostsFile(const char* path) { impl_->SetKnownHostsFile(path); }
  CString GetErrorString() const { return impl_->GetErrorString(); }

 private:
  std::unique_ptr<CFtpTransferImpl> impl_;
};
