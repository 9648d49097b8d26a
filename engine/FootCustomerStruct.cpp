/*
 * Pairs one foot record with its customer record and builds a label or a foot report from the
 * pair. The item owns both records and remembers the orthotic type the foot came with, so that a
 * later change to the foot can be undone. Both builders need the two records and give null
 * otherwise. They read the records anew on each call, so a type or placeholder set earlier decides
 * what they see.
 */
#include "engine/FootCustomerStruct.h"

#include <algorithm>
#include <cstring>

#include "engine/LabelStruct.h"
#include "kabrin/Time32.h"
#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

// Copies the text into a zero-terminated field of n bytes, cut to fit.
template <std::size_t N>
void CopyField(char (&field)[N], const CString& text) {
  // One byte of the field is kept for the terminator: 12 characters going into a 10-byte field
  // leave 9 and a zero.
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

CFootCustomerStruct::CFootCustomerStruct(CCustomer* customer, CFoot* foot)
    : m_pFoot(foot), m_pCustomer(customer), m_nOType(foot != nullptr ? foot->GetOType() : -1) {}

// The resets fix the order, foot before customer. Left to themselves the members would go in
// reverse order of declaration, customer first.
CFootCustomerStruct::~CFootCustomerStruct() {
  m_pFoot.reset();
  m_pCustomer.reset();
}

void CFootCustomerStruct::MakePlaceholder(short side, short oType, short size) {
  // m_nOType is left alone from here on, so a later restore writes the type of the foot the item
  // was made with, not oType.
  m_pFoot.reset();
  m_pCustomer.reset();

  db_Client client{};
  CopyField(client.FirstName, kPlaceholderText);
  CopyField(client.LastName, kPlaceholderText);
  CopyField(client.ID, kPlaceholderText);
  client.Sex = 2;
  client.ShoeSize = size;
  client.Thickness = kPlaceholderThickness;
  m_pCustomer = std::make_unique<CCustomer>(client);

  db_FootRecord record{};
  record.FootSize = size;
  record.WhichFoot = side;
  record.Sex = 0;
  record.Date = 0;
  record.OType = oType;
  record.Thickness = kPlaceholderThickness;
  CopyField(record.ID, kPlaceholderText);
  m_pFoot = std::make_unique<CFoot>(record);
}

bool CFootCustomerStruct::SetFootOrthoType(short oType) {
  if (m_pFoot == nullptr || m_pFoot->GetOType() == oType) return false;
  if (oType == kRestoreOrthoType) {
    // A stored -1 means there is no type to go back to: the foot keeps its present one and the
    // call still returns true.
    if (m_nOType != kRestoreOrthoType) m_pFoot->SetOType(m_nOType);
  } else {
    m_pFoot->SetOType(oType);
  }
  return true;
}

std::unique_ptr<LABEL_STRUCT> CFootCustomerStruct::CreateLabel(int32_t shipTime) const {
  if (m_pFoot == nullptr || m_pCustomer == nullptr) return nullptr;
  auto label = std::make_unique<LABEL_STRUCT>();
  label->texts[LABEL_STRUCT::ID] = m_pCustomer->GetIDString();
  label->texts[LABEL_STRUCT::FIRST_NAME] = m_pCustomer->GetFirstName();
  label->texts[LABEL_STRUCT::LAST_NAME] = m_pCustomer->GetLastName();
  label->texts[LABEL_STRUCT::STYLE] = m_pCustomer->GetStyle();
  label->texts[LABEL_STRUCT::COVERING] = m_pCustomer->GetCovering();
  label->texts[LABEL_STRUCT::DENSITY] = m_pCustomer->GetDensity();
  label->SetThickness(m_pFoot->GetThickness());
  label->SetSide(m_pFoot->GetWhichFoot());
  label->SetGender(m_pFoot->GetSex());
  label->SetShoeSize(m_pFoot->GetFootSize());
  label->SetCreatedDate(m_pFoot->GetDate());
  label->SetShipDate(shipTime);
  return label;
}

std::unique_ptr<LABEL_STRUCT> CFootCustomerStruct::CreateLabel() const {
  return CreateLabel(CTime32::GetCurrentTime().GetTime());
}

std::unique_ptr<CClientFootReportEx> CFootCustomerStruct::CreateFootReport() const {
  if (m_pFoot == nullptr || m_pCustomer == nullptr) return nullptr;
  db_ClientFootInfo info{};
  CopyField(info.first, m_pCustomer->GetFirstName());
  CopyField(info.last, m_pCustomer->GetLastName());
  CopyField(info.id, m_pCustomer->GetIDString());
  CopyField(info.covering, m_pCustomer->GetCovering());
  CopyField(info.density, m_pCustomer->GetDensity());
  info.shoeSize = m_pFoot->GetFootSize();
  info.foot = m_pFoot->GetWhichFoot();
  info.sex = m_pFoot->GetSex();
  info.date = m_pFoot->GetDate();
  info.footNumber = m_pFoot->GetRemoteFootNumber();
  // The report copies the comment's bytes (no terminator); its length is
  // a 16-bit count.
  const CString comment = m_pFoot->GetCommentString();
  // Without the cap the cast would wrap: 70000 characters would be counted as 4464 instead of
  // 65535.
  info.commentLength = static_cast<uint16_t>(std::min<std::size_t>(comment.size(), 0xFFFF));
  auto copy = std::make_unique<char[]>(info.commentLength + 1u);
  std::memcpy(copy.get(), comment.data(), info.commentLength);
  // The info holds a bare pointer, so the copy has to stay alive until the report below has been
  // constructed.
  info.comment = info.commentLength > 0 ? copy.get() : nullptr;

  auto report = std::make_unique<CClientFootReportEx>(info);
  report->SetThickness(m_pFoot->GetThickness());
  report->SetStyle(m_pCustomer->GetStyle().c_str());
  return report;
}
