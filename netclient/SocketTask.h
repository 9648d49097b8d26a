#pragma once
// The abstract request to the data service. A task knows its task code, the
// payload it sends, where the server is, and how to turn the reply into its
// result (a record list, a report list, a text or a kept buffer).
//
// A reply is accepted when its code is 64 (ReplyOK), 65 (ReplyBufferAtMax:
// accepted, but the server stopped filling it at its size limit) or the
// task's own code; any other code is a refusal.
//
// Ownership: the caller makes a task with new and hands it to the executor,
// which deletes it. Results stay in the task until a Steal operation hands
// them over; what is not taken goes with the task. The attached header
// belongs to the task.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "mfc/MfcTypes.h"
#include "netclient/ProtocolHeader.h"

class CSmartBufferReportList;
class CSmartByteRecordList;

class CSocketTask {
 public:
  static constexpr uint16_t ReplyOK = 64;
  static constexpr uint16_t ReplyBufferAtMax = 65;

  // How a reply fared: unusable (too short, its length past the bytes
  // received), refused by its code, or accepted.
  enum class ReplyCheck { Unusable, Refused, Accepted };

  virtual ~CSocketTask();
  CSocketTask(const CSocketTask&) = delete;
  CSocketTask& operator=(const CSocketTask&) = delete;

  virtual bool HasProtocol();
  // Asks the address-lookup page for the data service's current address and
  // port and stores them in the settings; false when that fails.
  virtual bool GetServerUpdate();
  virtual int GetLastEC();
  // True for tasks that frame their requests themselves.
  virtual bool NoProtocol();
  // Attaches the header (owned from now on), deleting the one attached before.
  virtual void SetProtocol(CProtocolHeader* header);
  // The request payload in a new array (delete[] by the caller) and its
  // size; the base has none.
  virtual unsigned char* GetSearchBuffer(unsigned long& length);
  // Receive-buffer size of the event-driven path.
  virtual long DefaultReceiveSize() = 0;
  virtual void* GetDataPtr();
  // The data service's endpoint from the application settings.
  virtual CString GetServerAddress();
  virtual unsigned GetServerPortNumber();
  // Lends a kept reply buffer; the base keeps none.
  virtual unsigned char* GetReceivedBuffer(unsigned long& length);
  // Hands a kept reply buffer over (delete[] by the caller).
  virtual unsigned char* StealReceivedBuffer(unsigned long& length);
  virtual CSmartBufferReportList* GetReportList();
  virtual CSmartBufferReportList* StealReportList();
  virtual CSmartByteRecordList* GetRecordList();
  virtual CSmartByteRecordList* StealRecordList();
  // Parses the whole received reply into the task's result; false when the
  // reply is refused or unusable.
  virtual bool CreateReceivedList(unsigned char* buffer, unsigned long length) = 0;
  virtual CString GetInfoString();
  // The complete request, framed by the attached header; null (length 0)
  // without a header.
  virtual unsigned char* GetSendBuffer(unsigned long& length);
  virtual CSocketTask* Clone();

  uint16_t GetTaskID() const { return taskCode_; }
  uint16_t GetResult() const { return result_; }
  bool ReturnBufferAtMax() const { return bufferAtMax_; }
  bool OwnsList() const { return ownsList_; }
  bool Verified() const { return verified_; }

  // The text of a connect code of the executor.
  static CString RetrieveErrorString(int connectCode);

 protected:
  CSocketTask(unsigned short taskCode, bool ownsList);

  // Notes whether the code is 65 and answers whether the reply is accepted.
  bool IsValid(unsigned short code);

  // The common start of every reply handling: parse with the attached
  // header, keep the reply code as the result, check it.
  ReplyCheck ParseReply(unsigned char* buffer, unsigned long length);

  CProtocolHeader* Header() const { return header_.get(); }
  // Keeps a reply code read by a task that frames its replies itself.
  void SetResult(uint16_t code) { result_ = code; }
  void SetInfoString(const CString& text) { infoText_ = text; }
  void SetOwnsList(bool owns) { ownsList_ = owns; }

 private:
  std::unique_ptr<CProtocolHeader> header_;
  uint16_t taskCode_;
  uint16_t result_;
  bool ownsList_;
  bool bufferAtMax_ = false;
  bool verified_ = true;
  CString infoText_;
};

namespace corvane {

// A text payload: the text's characters up to its first zero byte, no
// terminator, in a new array; length 0 for an empty text.
unsigned char* NewTextPayload(const CString& text, unsigned long& length);
// A new array holding a copy of the bytes (length 0 for none).
unsigned char* NewPayloadCopy(const unsigned char* bytes, unsigned long count, unsigned long& length);
// The payload bytes as a text of exactly that many characters.
CString PayloadText(const unsigned char* payload, unsigned long length);

// The most characters of a task's text a message shows: about a screenful.
inline constexpr std::size_t kShownTextLimit = 1000;
// The text as a message shows it: a longer text is cut at the limit and
// "..." is appended. The task keeps the whole text.
CString ShownText(const CString& text);

}  // namespace corvane
