/*
 * Builds foot items, turns them into foot reports and destroys them for the owning list. An item
 * only points at its foot and customer, so deleting one directly leaves both records alive;
 * Destroy is the path that frees all three. A report takes copies of what it needs and belongs to
 * the caller.
 */
#include "engine/FootItems.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

template <std::size_t N, std::size_t M>
void CopyField(char (&to)[N], const char (&from)[M]) {
  // Copying N bytes blindly is allowed only because the source is at least that long; a shorter
  // source fails to compile.
  static_assert(N <= M);
  std::memcpy(to, from, N);
  // A text that fills the whole source field would otherwise arrive without a terminator.
  to[N - 1] = '\0';
}

}  // namespace

CFootCustomerStruct::CFootCustomerStruct(CCustomer* customerRecord, CFoot* footRecord)
    : foot(footRecord), customer(customerRecord), OType(footRecord == nullptr ? short{-1} : footRecord->GetOType()) {}

CClientFootReportEx* CFootCustomerStruct::CreateFootReport() const {
  if (foot == nullptr || customer == nullptr) return nullptr;
  db_Client client{};
  customer->GetData(&client);

  db_ClientFootInfo info{};
  CopyField(info.first, client.FirstName);
  CopyField(info.last, client.LastName);
  CopyField(info.id, client.ID);
  CopyField(info.covering, client.Covering);
  CopyField(info.density, client.Density);
  info.shoeSize = foot->GetFootSize();
  info.foot = foot->GetWhichFoot();
  info.sex = foot->GetSex();
  info.date = foot->GetDate();
  info.footNumber = foot->GetRemoteFootNumber();

  // The report copies the comment; ours is freed when this returns.
  const CString comment = foot->GetCommentString();
  info.commentLength = static_cast<uint16_t>(std::min<std::size_t>(comment.size(), UINT16_MAX));
  std::unique_ptr<char[]> commentCopy;
  if (info.commentLength > 0) {
    commentCopy = std::make_unique<char[]>(info.commentLength);
    std::memcpy(commentCopy.get(), comment.data(), info.commentLength);
  }
  // Stays null for an empty comment, matching the length of 0.
  info.comment = commentCopy.get();

  auto* report = new CClientFootReportEx(info);
  report->SetThickness(foot->GetThickness());
  report->SetStyle(customer->GetStyle().c_str());
  return report;
}

void CSmartPtrDestroy<CFootCustomerStruct>::Destroy(CFootCustomerStruct* item) {
  if (item == nullptr) return;
  // The records go first because their pointers are read from the item. Either may be null, which
  // delete accepts.
  delete item->foot;
  delete item->customer;
  delete item;
}
