#pragma once
// Real file servers for the transfer tests, each started by the test in a
// folder of its own on 127.0.0.1 at a free port and stopped with it:
//
//  - TestFtpServer: the Python FTP server library (ftp_server.py), one user
//    with a generated password, home folder Files().
//  - TestSftpServer: OpenSSH's sshd as the test's own user with a host key
//    generated for it. Passwords are checked by the PAM test module against
//    a password file of the test's own (through the PAM wrapper library), so
//    no account of the machine is touched; sessions are SFTP only and start
//    in Files(). KnownHostsFile() lists the server's key for the client;
//    WriteKnownHosts writes other ones.
//
// Start answers false with the reason (the server's own output included) in
// Failure(): a test that needs the server fails with it, never skips.

#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane_test {

inline void WriteTestFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A child program with its output in a log file.
class TestChildProcess {
 public:
  TestChildProcess() = default;
  ~TestChildProcess() { Stop(); }
  TestChildProcess(const TestChildProcess&) = delete;
  TestChildProcess& operator=(const TestChildProcess&) = delete;

  // Starts the program (argv[0] is its path); extra environment entries are
  // "NAME=value" lines separated by '\n'.
  bool Start(const std::vector<std::string>& argv, const std::string& extraEnvironment, const std::string& logPath);
  bool IsRunning();
  // Waits for the end; the exit code, or -1 when it did not end normally
  // in time (it is stopped then).
  int Wait(int timeoutMs);
  void Stop();

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

class TestFileServer {
 public:
  virtual ~TestFileServer();
  TestFileServer(const TestFileServer&) = delete;
  TestFileServer& operator=(const TestFileServer&) = delete;

  virtual bool Start() = 0;
  void Stop() { process_.Stop(); }

  unsigned short Port() const { return port_; }
  // "127.0.0.1:<port>", the host text the transfer opens.
  std::string Host() const;
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  // The folder a session starts in (POSIX, ends with '/').
  std::string Files() const { return folder_ + "files/"; }
  const std::string& Folder() const { return folder_; }
  const std::string& Failure() const { return failure_; }

 protected:
  TestFileServer();
  // Waits until the port takes connections while the child runs.
  bool WaitForPort(int timeoutMs);
  bool Fail(const std::string& why);
  std::string LogPath() const { return folder_ + "server.log"; }

  TestChildProcess process_;
  std::string folder_;
  std::string user_;
  std::string password_;
  unsigned short port_ = 0;
  std::string failure_;
};

class TestFtpServer : public TestFileServer {
 public:
  bool Start() override;
};

class TestSftpServer : public TestFileServer {
 public:
  bool Start() override;
  std::string KnownHostsFile() const { return folder_ + "known_hosts"; }
  // Writes a known-hosts file listing the server's port with the public key
  // of the given key file; answers its path.
  std::string WriteKnownHosts(const std::string& name, const std::string& publicKeyFile) const;
  // A further key pair, unknown to the server; answers the public key file.
  std::string MakeOtherKey();
  std::string HostPublicKey() const { return folder_ + "host_key.pub"; }

 private:
  bool StartOnce();
};

}  // namespace corvane_test
