#pragma once
// The two implementations of the file-transfer facade. Internal to the
// library.
//
// FTP: without a connection, FindFile, the listings and SendFile fail with
// "Connection to Cloud not established", RemoveFile and GetFile without a
// text; an open that fails without a message of its own gives that text too.
//
// SFTP: every failure keeps the library's message as the last library error
// (GetLastSFTPError) and as the error text; operations without a connection
// fail and leave both as they were.

#include "netclient/CurlFileSession.h"
#include "netclient/FtpTransfer.h"

class CFtpTransferMFC : public CFtpTransferImpl {
 public:
  CFtpTransferMFC() : session_(corvane::CurlFileSession::Protocol::Ftp) {}
  ~CFtpTransferMFC() override { CFtpTransferMFC::CloseConnection(); }

  void CloseConnection() override { session_.Close(); }
  bool IsConnected() override { return session_.IsOpen(); }
  bool OpenConnection(const char* host, const char* user, const char* password) override;
  bool RetrieveDirListing(CFtpFileStructArray& files) override;
  bool RetrieveDirListing(CStringArray& names) override;
  bool SendFile(const char* local, const char* remote, unsigned long flags) override;
  bool FindFile(const char* name) override;
  bool RemoveFile(const char* name) override;
  bool GetFile(const char* remote, const char* local) override;

 private:
  // False with "Connection to Cloud not established" without a connection.
  bool RequireConnection();
  bool Done(CURLcode code);

  corvane::CurlFileSession session_;
};

class CSFTPTranser : public CFtpTransferImpl {
 public:
  CSFTPTranser() : session_(corvane::CurlFileSession::Protocol::Sftp) {}
  ~CSFTPTranser() override { CSFTPTranser::CloseConnection(); }

  void CloseConnection() override;
  bool IsConnected() override { return session_.IsOpen(); }
  bool OpenConnection(const char* host, const char* user, const char* password) override;
  bool RetrieveDirListing(CFtpFileStructArray& files) override;
  bool RetrieveDirListing(CStringArray& names) override;
  bool SendFile(const char* local, const char* remote, unsigned long flags) override;
  bool FindFile(const char* name) override;
  bool RemoveFile(const char* name) override;
  bool GetFile(const char* remote, const char* local) override;
  void SetKnownHostsFile(const char* path) override;
  // A copy of the last library error text.
  virtual CString GetLastSFTPError() { return lastLibraryError_; }

 private:
  bool Done(CURLcode code);

  corvane::CurlFileSession session_;
  CString lastLibraryError_;
  CString connectedHost_;
};
