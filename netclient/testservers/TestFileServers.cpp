// The FTP and SFTP servers of the transfer tests.

#include "netclient/testservers/TestFileServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "netclient/TestLoopback.h"

// Starts throwaway FTP and SFTP servers on loopback for the transfer tests and takes them down
// again. A server object makes its folder and password at construction; Start writes the
// credentials there, launches the server through TestChildProcess and polls until the port takes a
// connection. Failures that Start reports go through Fail, which keeps the reason with the end of
// the server's log and stops the child. The port is therefore meaningful only after Start has
// answered true. IsRunning is where a child's end is noticed and its exit code stored, and the
// other process methods build on it.
extern char** environ;

namespace corvane_test {

namespace {

using Clock = std::chrono::steady_clock;

// An upper limit, not a delay, since the waits poll and end early. Each wait gets the full time:
// the FTP start can spend it once on the port file and again on the port.
constexpr int kStartTimeoutMs = 20000;

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. An empty result
// means failure, which Start checks before it uses any path.
std::string NewFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvfileserver-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  // sshd refuses a world-writable path to its files.
  chmod(pattern.c_str(), 0700);
  // The closing slash lets callers append file names directly.
  return pattern + "/";
}

std::string NewPassword() {
  // Look-alikes such as l, I, O, 0 and 1 are left out. There is no colon either, which would split
  // the colon-separated passdb line.
  static const char kLetters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device source;
  std::string password;
  // Short enough for the settings' password field.
  for (int i = 0; i < 14; ++i) password += kLetters[source() % (sizeof kLetters - 1)];
  return password;
}

// An sshd that does not run as root cannot switch accounts, so sessions log in as the user running
// the test.
std::string OwnUserName() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : "";
}

bool WriteText(const std::string& path, const std::string& text, mode_t mode = 0600) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // Closing first flushes the text, so a failed write shows in good(). The chmod sets the exact
  // mode whatever the umask is.
  return out.good() && chmod(path.c_str(), mode) == 0;
}

// The end of a log, for a failure message.
std::string LogTail(const std::string& path) {
  const std::string text = ReadTestFile(path);
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// A completed connect proves that something listens on the port; the connection is closed without
// sending anything.
bool PortTakesConnections(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return open;
}

// Runs a program to its end; true when it exits with 0 in time.
bool Run(const std::vector<std::string>& argv, const std::string& logPath) {
  TestChildProcess child;
  // Wait answers -1 for a timeout or a death by signal, so both count as failure like a non-zero
  // exit code.
  return child.Start(argv, "", logPath) && child.Wait(kStartTimeoutMs) == 0;
}

}  // namespace

bool TestChildProcess::Start(const std::vector<std::string>& argv, const std::string& extraEnvironment,
                             const std::string& logPath) {
  // pid_ holds a single child, so an earlier one must end before it is overwritten.
  Stop();
  // Keyed by name, so that an extra entry replaces the inherited one: "PAM_WRAPPER=1" is stored
  // under PAM_WRAPPER.
  std::map<std::string, std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string line(*entry);
    environment[line.substr(0, line.find('='))] = line;
  }
  std::istringstream extra(extraEnvironment);
  for (std::string line; std::getline(extra, line);) {
    if (!line.empty()) environment[line.substr(0, line.find('='))] = line;
  }
  std::vector<std::string> lines;
  for (const auto& entry : environment) lines.push_back(entry.second);
  // The pointers refer into lines, which must be complete by now: growing it later could move the
  // strings.
  std::vector<char*> envp;
  for (std::string& line : lines) envp.push_back(line.data());
  envp.push_back(nullptr);
  std::vector<std::string> args(argv);
  std::vector<char*> argp;
  for (std::string& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Appending keeps the output of earlier attempts that used the same log.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // File actions run in the order they were added, so stdout must already be the log when stderr
  // is made its duplicate.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int result = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // After a failed spawn the pid is unspecified; -1 marks that there is no child.
  if (result != 0) pid_ = -1;
  return result == 0;
}

bool TestChildProcess::IsRunning() {
  // This guard also matters for waitpid, where a pid of -1 would mean any child of the test
  // process.
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The child has been reaped and the system may reuse its pid, so it must not be signalled again.
  pid_ = -1;
  return false;
}

// Returns the code that IsRunning stored when it saw the child end; an object that never had a
// child gives -1.
int TestChildProcess::Wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (IsRunning()) {
    if (Clock::now() > deadline) {
      Stop();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return exitCode_;
}

// Asks with SIGTERM, allows five seconds, then kills. Without a running child it does nothing, so
// repeated calls are harmless.
void TestChildProcess::Stop() {
  if (!IsRunning()) return;
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (IsRunning() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (IsRunning()) {
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait only collects the child.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

TestFileServer::TestFileServer() : folder_(NewFolder()), user_(OwnUserName()), password_(NewPassword()) {
  if (!folder_.empty()) std::filesystem::create_directories(Files());
}

TestFileServer::~TestFileServer() {
  // The server must end before its folder is removed, or it could still write there. The
  // error_code overload keeps remove_all from throwing out of the destructor.
  process_.Stop();
  std::error_code error;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

std::string TestFileServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

// Always answers false, so that callers can fail and return in one statement.
bool TestFileServer::Fail(const std::string& why) {
  failure_ = why + "\n--- server output ---\n" + LogTail(LogPath());
  process_.Stop();
  return false;
}

bool TestFileServer::WaitForPort(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    // A server that has ended fails at once instead of using up the timeout.
    if (!process_.IsRunning()) return false;
    if (port_ != 0 && PortTakesConnections(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool TestFtpServer::Start() {
  if (folder_.empty()) return Fail("no folder for the FTP server");
  if (std::string(ZV_SYSTEM_PYTHON3).empty()) return Fail("python3 was not found: run scripts/install-deps");
  const std::string passwordFile = folder_ + "password";
  const std::string portFile = folder_ + "port";
  if (!WriteText(passwordFile, password_)) return Fail("cannot write the FTP password file");
  // The password travels in a file and so stays out of the process arguments. The server picks its
  // port and reports it through portFile.
  if (!process_.Start({ZV_SYSTEM_PYTHON3, ZV_FTP_SERVER_SCRIPT, Files(), user_, passwordFile, portFile}, "",
                      LogPath())) {
    return Fail("cannot start the FTP server");
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (!std::filesystem::exists(portFile)) {
    if (!process_.IsRunning()) {
      return Fail("the FTP server ended at start (python3-pyftpdlib missing? run scripts/install-deps)");
    }
    if (Clock::now() > deadline) return Fail("the FTP server did not start listening in time");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  port_ = static_cast<unsigned short>(std::stoi(ReadTestFile(portFile)));
  return WaitForPort(kStartTimeoutMs) || Fail("the FTP server does not take connections");
}

bool TestSftpServer::Start() {
  if (folder_.empty()) return Fail("no folder for sshd");
  for (const char* tool : {ZV_SSHD, ZV_SSH_KEYGEN, ZV_PAM_WRAPPER, ZV_PAM_MATRIX}) {
    if (std::string(tool).empty() || access(tool, R_OK) != 0) {
      return Fail("sshd, ssh-keygen or the PAM wrapper library were not found: run scripts/install-deps");
    }
  }
  // sshd running as root wants its privilege-separation folder.
  if (geteuid() == 0) mkdir("/run/sshd", 0755);
  if (!Run({ZV_SSH_KEYGEN, "-q", "-t", "ed25519", "-N", "", "-f", folder_ + "host_key"}, folder_ + "keygen.log")) {
    return Fail("ssh-keygen could not make the host key");
  }
  std::filesystem::create_directories(folder_ + "pam");
  std::string service;
  // PAM has four management groups, and each gets a line here that points at the test's own
  // passdb.
  for (const char* kind : {"auth", "account", "password", "session"}) {
    service += std::string(kind) + " required " + ZV_PAM_MATRIX + " passdb=" + folder_ + "passdb\n";
  }
  // A passdb line is user:password:service. The service must match the name of the file in the pam
  // folder, sshd.
  if (!WriteText(folder_ + "passdb", user_ + ":" + password_ + ":sshd\n") ||
      !WriteText(folder_ + "pam/sshd", service, 0644)) {
    return Fail("cannot write the PAM files");
  }
  // Another test may take the free port between its choice and sshd's bind:
  // then try another.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (StartOnce()) {
      // Written only after a successful start, because the entry contains the port and each
      // attempt chooses a new one.
      WriteKnownHosts("known_hosts", HostPublicKey());
      return true;
    }
  }
  return Fail("sshd did not start listening");
}

bool TestSftpServer::StartOnce() {
  port_ = ClosedPort();
  std::ostringstream config;
  config << "ListenAddress 127.0.0.1:" << port_ << "\n"
         << "HostKey " << folder_ << "host_key\n"
         << "PidFile none\n"
         << "UsePAM yes\n"
         << "PasswordAuthentication yes\n"
         << "KbdInteractiveAuthentication no\n"
         << "PubkeyAuthentication no\n"
         << "AuthorizedKeysFile none\n"
         << "PermitRootLogin yes\n"
         << "StrictModes no\n"
         << "UseDNS no\n"
         << "AllowUsers " << user_ << "\n"
         << "Subsystem sftp internal-sftp\n"
         << "ForceCommand internal-sftp -d " << Files() << "\n";
  if (!WriteText(folder_ + "sshd_config", config.str())) return false;
  // The preloaded wrapper makes PAM look up services in the test's folder instead of the system's.
  const std::string environment = std::string("LD_PRELOAD=") + ZV_PAM_WRAPPER + "\nPAM_WRAPPER=1\n" +
                                  "PAM_WRAPPER_SERVICE_DIR=" + folder_ + "pam\n";
  // -D keeps sshd in the foreground, so the spawned pid stays the server's; -e sends its messages
  // to stderr and thus to the log.
  if (!process_.Start({ZV_SSHD, "-D", "-e", "-f", folder_ + "sshd_config"}, environment, LogPath())) return false;
  if (WaitForPort(kStartTimeoutMs)) return true;
  process_.Stop();
  return false;
}

std::string TestSftpServer::WriteKnownHosts(const std::string& name, const std::string& publicKeyFile) const {
  const std::string path = folder_ + name;
  // A port other than 22 is listed as [host]:port, followed by the key type and key from the .pub
  // file. Given the file from MakeOtherKey, the entry contradicts the server's real key.
  WriteText(path, "[127.0.0.1]:" + std::to_string(port_) + " " + ReadTestFile(publicKeyFile));
  return path;
}

std::string TestSftpServer::MakeOtherKey() {
  const std::string key = folder_ + "other_key";
  // An existing key is reused, as ssh-keygen would ask before overwriting it.
  if (!std::filesystem::exists(key)) Run({ZV_SSH_KEYGEN, "-q", "-t", "ed25519", "-N", "", "-f", key}, folder_ + "keygen.log");
  return key + ".pub";
}

}  // namespace corvane_test
