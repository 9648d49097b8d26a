/*
 * Lets a second start find the running window and raise it over a local socket. The channel's name
 * is derived from the message id and the data root, so client and server reach the same socket
 * without sharing anything else. Clients send one short request per connection and wait for a
 * four-byte reply in a local event loop. The server side asks on the same socket before it
 * listens, answers each request once and then closes the connection.
 */
#include "workstation/windowservices/WindowSearch.h"

#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cstdint>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"

namespace {

constexpr unsigned char kAsk = 0;
constexpr unsigned char kShow = 1;
// Four bytes of message id and one of command.
constexpr int kRequestBytes = 5;
constexpr int kReplyBytes = 4;
constexpr qsizetype kMaxSocketPath = 107;

// Shifting fixes the byte order whatever the machine's own is: 0xC123 becomes 23 C1 00 00.
QByteArray U32(uint32_t value) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Needs at least four bytes, which callers check first. The cast to unsigned char keeps a byte
// such as 0xC1 from being widened as a negative number.
uint32_t ReadU32(const QByteArray& bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// One request to the message's channel, waiting in a local event loop (so a
// channel of this very process can answer too); the reply's id, or 0.
uint32_t Exchange(UINT message, unsigned char command) {
  QLocalSocket socket;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  QByteArray reply;
  // The loop ends on the first of four events: the time-out, a socket error, a disconnection or a
  // complete reply.
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QLocalSocket::connected, &socket,
                   [&socket, message, command] { socket.write(U32(message) + QByteArray(1, static_cast<char>(command))); });
  QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
    // The reply can arrive in pieces, so they are collected until four bytes are there.
    reply += socket.readAll();
    if (reply.size() >= kReplyBytes) loop.quit();
  });
  socket.connectToServer(ActivationChannelName(message));
  timeout.start(CWndSearcher::kTimeoutMs);
  // A connection can fail inside connectToServer, before the loop runs. That quit would be lost
  // and the loop would then wait out the whole time-out.
  if (socket.state() != QLocalSocket::UnconnectedState) loop.exec();
  // A socket that never connected is not open: reading it only warns.
  if (socket.isOpen()) reply += socket.readAll();
  socket.abort();
  return reply.size() >= kReplyBytes ? ReadU32(reply) : 0;
}

}  // namespace

UINT RegisterWindowMessage(const char* name) {
  // FNV-1a of the name, folded into the registered range.
  uint32_t hash = 2166136261u;
  for (const char* c = name == nullptr ? "" : name; *c != '\0'; ++c) {
    hash ^= static_cast<unsigned char>(*c);
    hash *= 16777619u;
  }
  // The remainder is at most 0x3FFF, so ids run from 0xC000 to 0xFFFF. Different names can still
  // fall on the same id.
  return 0xC000u + (hash % 0x4000u);
}

QString ActivationChannelName(UINT message) {
  const QString root = QString::fromStdString(kabrin::DataRoot());
  const QString inRoot = root + QStringLiteral("/run/activation-%1").arg(message, 4, 16, QLatin1Char('0'));
  // A socket path must fit the address of a local socket (107 bytes).
  if (inRoot.toLocal8Bit().size() <= kMaxSocketPath) return inRoot;
  // Sixteen hex digits of the hash keep the name short while still telling long roots apart.
  const QByteArray rootHash = QCryptographicHash::hash(root.toLocal8Bit(), QCryptographicHash::Sha256).toHex().left(16);
  return QStringLiteral("zoruvavu-activation-%1-%2-%3")
      .arg(getuid())
      .arg(QString::fromLatin1(rootHash))
      .arg(message, 4, 16, QLatin1Char('0'));
}

CActivationChannel::CActivationChannel(QWidget* window, UINT message) : window_(window), message_(message) {}

CActivationChannel::~CActivationChannel() {
  if (server_ != nullptr) server_->close();
}

bool CActivationChannel::IsListening() const { return server_ != nullptr && server_->isListening(); }

bool CActivationChannel::Listen() {
  if (IsListening()) return true;
  const QString name = ActivationChannelName(message_);
  // A live channel answers; only a socket nobody serves may be replaced.
  if (Exchange(message_, kAsk) != 0) return false;
  // Only the path form needs its folder made; the other form is a bare name.
  if (name.startsWith(QLatin1Char('/'))) CreateOwnerOnlyDirectoryPath(QFileInfo(name).path().toLocal8Bit().toStdString());
  // A leftover socket file would make listen fail. This must stay behind the question above, or it
  // would take the name from a live channel.
  QLocalServer::removeServer(name);
  server_ = std::make_unique<QLocalServer>();
  // Takes effect only when set before listen.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    // Dropping the server lets a later call to Listen try again.
    server_.reset();
    return false;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { Serve(); });
  return true;
}

void CActivationChannel::Serve() {
  // One signal may stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* client = server_->nextPendingConnection()) {
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
      // An incomplete request stays in the socket's buffer until the next readyRead.
      if (client->bytesAvailable() < kRequestBytes) return;
      const QByteArray request = client->read(kRequestBytes);
      const uint32_t asked = ReadU32(request);
      // window_ turns null when the widget is destroyed, and the channel then answers 0.
      const bool answers = asked == message_ && window_ != nullptr;
      client->write(U32(answers ? message_ : 0));
      // The reply is sent before the window is touched, so the client does not wait for that work.
      client->flush();
      // A window not shown yet (still starting) is left to its start-up.
      if (answers && static_cast<unsigned char>(request[4]) == kShow && window_->isVisible()) {
        if (window_->isMinimized()) window_->showNormal();
        window_->raise();
        window_->activateWindow();
      }
      client->disconnectFromServer();
    });
  }
}

bool CRunningWindow::BringToFront() const { return Exchange(message_, kShow) == message_; }

CWndSearcher::CWndSearcher(QWidget*, UINT message) : message_(message) {}

// The handle holds just the message id. BringToFront opens a new connection and can still fail if
// the other process has ended since.
std::unique_ptr<CRunningWindow> CWndSearcher::Find() const {
  if (Exchange(message_, kAsk) != message_) return nullptr;
  return std::make_unique<CRunningWindow>(message_);
}
