#pragma once
// The event-driven side of an exchange: a non-blocking TCP socket that
// reports to its parent. The socket sends its request as the connection
// takes it, reads the reply as it arrives and, when the server closes the
// connection, hands the whole reply to the parent (NotifySocketSuccess) or
// tells it that the exchange broke (NotifySocketDelete). Nothing here
// blocks except the connect, which waits at most its time-out.
//
// Whoever runs the event loop waits on GetHandle() for GetWantedEvents() and
// hands what poll reported to HandleEvents. After the socket has told its
// parent how the exchange ended it is gone: the parent has destroyed it, and
// HandleEvents answers false.
//
// Messages a window would show ("Error during data transfer with Server:
// %d", "Error creating data buffer") go through the library's notifier.

#include <chrono>
#include <memory>

#include "mfc/MfcTypes.h"

class CClientSocket;

class CSocketParent {
 public:
  static constexpr long kDefaultReceiveSize = 0x80000;

  virtual ~CSocketParent();
  CSocketParent(const CSocketParent&) = delete;
  CSocketParent& operator=(const CSocketParent&) = delete;

  // The exchange broke (a socket error, a failed send or read).
  virtual void NotifySocketDelete() = 0;
  // The server closed the connection; the buffer holds the whole reply and
  // lives only during the call.
  virtual void NotifySocketSuccess(unsigned char* buffer, int length) = 0;

  // Clears the delete flag whatever the argument: the parent's destructor
  // then leaves a socket still open to whoever took it (GetSocket).
  void SetDelete(bool) { deleteSocket_ = false; }
  bool GetDelete() const { return deleteSocket_; }
  void SetReceiveSize(long size) { receiveSize_ = size; }
  long GetReceiveSize() const { return receiveSize_; }
  CClientSocket* GetSocket() const { return socket_.get(); }

  // The text of a connect code (CSocketTask::RetrieveErrorString).
  static CString RetrieveErrorString(int code);

 protected:
  CSocketParent() = default;

  void AdoptSocket(std::unique_ptr<CClientSocket> socket);
  void DestroySocket();

 private:
  friend class CClientSocket;

  std::unique_ptr<CClientSocket> socket_;
  bool deleteSocket_ = true;
  long receiveSize_ = kDefaultReceiveSize;
};

class CClientSocket {
 public:
  static constexpr unsigned long kReadChunkBytes = 0x80000;
  static constexpr unsigned long kDrainChunkBytes = 1024;

  // The receive buffer is allocated with the parent's receive size and
  // zero-filled; its capacity is 0 when that allocation failed.
  explicit CClientSocket(CSocketParent& parent);
  // Marks the socket closing, shuts down the sending direction, reads and
  // drops what is left, frees both buffers.
  ~CClientSocket();
  CClientSocket(const CClientSocket&) = delete;
  CClientSocket& operator=(const CClientSocket&) = delete;

  // A stream socket; false when none can be made.
  bool Create();
  // Connects within the time-out (a socket that failed is replaced by a
  // fresh one, so a later Connect can try again); the socket is non-blocking
  // from then on.
  bool Connect(const char* address, unsigned port, int timeoutMs);
  // The request, sent once the connection is made (the bytes are copied).
  bool SetSendBuffer(const unsigned char* bytes, unsigned long length);

  int GetHandle() const { return fd_; }
  // POLLOUT while request bytes wait, POLLIN for the reply.
  short GetWantedEvents() const;
  // Dispatches what poll reported; false when the socket is gone.
  bool HandleEvents(short revents);
  // Ends an exchange that has been silent for longer than the limit as a
  // broken one; false when the socket is gone.
  bool CheckIdle(std::chrono::steady_clock::time_point now, std::chrono::milliseconds limit);
  // Ends an exchange that has passed its deadline, however busy, as a
  // broken one; false when the socket is gone.
  bool CheckDeadline(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point deadline);

  unsigned long GetCapacity() const { return capacity_; }
  unsigned long GetReceivedLength() const { return received_; }
  unsigned long GetSentLength() const { return sent_; }

 private:
  // The notifications; each answers false once the socket is gone.
  bool OnSend(int error);
  bool OnReceive(int error);
  bool OnClose(int error);
  // Closes the connection after a failed transfer and tells the parent.
  bool Fail();
  bool Reserve(unsigned long needed);

  CSocketParent& parent_;
  int fd_ = -1;
  std::unique_ptr<unsigned char[]> send_;
  unsigned long sendLength_ = 0;
  unsigned long sent_ = 0;
  std::unique_ptr<unsigned char[]> receive_;
  unsigned long capacity_ = 0;
  unsigned long received_ = 0;
  bool closing_ = false;
  std::chrono::steady_clock::time_point lastActivity_;
};
