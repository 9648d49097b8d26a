#pragma once
// The blocking TCP client of one exchange with a server: connect (with a
// time-out), check that the connection goes to the address and port asked
// for, send the whole request, close the sending direction, read the reply
// until the server closes the connection.
//
// Connect codes: 0 request sent and reply read; -1 the socket layer is not
// started; -2 the address is not dotted-decimal, or the socket, the
// connection or the peer check failed; -3 reading the reply failed (a
// receive time-out, a reset, a reply larger than kMaxReplyBytes, no memory,
// or the exchange outlasted its bound while receiving); -4 sending the
// request failed (a send time-out, a reset, no request could be made, or the
// exchange outlasted its bound while sending).
//
// CClientWinSocket sends the request of a bound task and hands the reply to
// it. The receive buffer belongs to the socket object and lives until it is
// destroyed or the next exchange.

#include <netinet/in.h>

#include <chrono>
#include <memory>

#include "mfc/MfcTypes.h"

class CSocketTask;

// Time-outs of one exchange, in milliseconds (positive); each send and
// receive call may take up to its own. Besides, sending and receiving
// together end once they have lasted ExchangeMs from the connection: a peer
// that keeps every call just inside its time-out cannot hold the exchange
// longer.
struct SocketTimeouts {
  int connectMs = 10000;
  int sendMs = 45000;
  int receiveMs = 45000;

  long long ExchangeMs() const { return static_cast<long long>(sendMs) + 2LL * receiveMs; }
};

class CWinSocket {
 public:
  static constexpr unsigned long kChunkBytes = 0x8000;
  static constexpr unsigned long kInitialCapacity = 0x8000;
  // The largest reply accepted; a larger one is refused with -3.
  static constexpr unsigned long kMaxReplyBytes = 32ul << 20;
  // Returned by GetPeerSocketInfo without a socket.
  static constexpr int kNotConnected = 10057;

  CWinSocket();
  // The bytes to send (delete[] by the caller); the base sends none.
  virtual unsigned char* GetSendBuffer(unsigned long& length);
  virtual ~CWinSocket();
  CWinSocket(const CWinSocket&) = delete;
  CWinSocket& operator=(const CWinSocket&) = delete;

  // The whole exchange with the server at the dotted-decimal address;
  // answers a connect code.
  int Connect(const char* address, unsigned port);
  // The same with the data-service endpoint of the application settings;
  // true for code 0.
  bool Connect();

  // The steps of an exchange. OpenSocket connects within the connect
  // time-out; CheckPeerSocket answers whether the open connection's peer is
  // exactly that address text and port.
  bool OpenSocket(const char* address, unsigned port);
  bool CheckPeerSocket(const char* address, unsigned port);
  void CloseSocket();
  bool IsOpen() const { return socket_ >= 0; }

  // kNotConnected without a socket, else getpeername's result (0 done).
  int GetPeerSocketInfo(sockaddr_in& peer);
  // "<description>, Version <major>.<minor>" of the socket layer.
  static CString GetWinsockDescription();

  unsigned char* GetReceiveBuffer() const { return buffer_.get(); }
  unsigned long GetReceivedLength() const { return received_; }
  unsigned long GetCapacity() const { return capacity_; }

  void SetTimeouts(const SocketTimeouts& timeouts) { timeouts_ = timeouts; }
  // The time-outs every new socket object starts with.
  static void SetDefaultTimeouts(const SocketTimeouts& timeouts);
  static SocketTimeouts GetDefaultTimeouts();

 private:
  using Clock = std::chrono::steady_clock;

  // Both end the exchange once the deadline has passed.
  int Send(Clock::time_point deadline);
  int Receive(Clock::time_point deadline);
  // Room for needed bytes, at least doubling the buffer when it grows.
  bool Reserve(unsigned long needed);

  int socket_ = -1;
  std::unique_ptr<unsigned char[]> buffer_;
  unsigned long capacity_ = 0;
  unsigned long received_ = 0;
  SocketTimeouts timeouts_;
};

class CClientWinSocket : public CWinSocket {
 public:
  // The task is not owned.
  explicit CClientWinSocket(CSocketTask* task = nullptr) : task_(task) {}

  void SetTask(CSocketTask* task) { task_ = task; }
  CSocketTask* GetTask() const { return task_; }

  // The task's complete request; none without a task.
  unsigned char* GetSendBuffer(unsigned long& length) override;
  // Hands the last reply to the task; false without a task or when the
  // task refuses it.
  bool CreateReceivedList();

 private:
  CSocketTask* task_;
};

namespace corvane {

// Room for needed bytes in a reply buffer that holds kept bytes: the buffer
// at least doubles when it grows, and never beyond one byte past the largest
// reply (which shows that a reply is too large). False, the buffer as it
// was, when more is needed or memory runs out.
bool GrowReplyBuffer(std::unique_ptr<unsigned char[]>& buffer, unsigned long& capacity, unsigned long kept,
                     unsigned long needed);

}  // namespace corvane
