// The sites pane: editing the site prefix table.

#include "workstation/forms/PrefixesForm.h"

#include <algorithm>

#include "configdb/ApplicationSettings.h"
#include "engine/SitePrefixTable.h"
#include "kabrin/FileHelpers.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/FormTemplates.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/FormHelpers.h"

namespace {

// Counts every answer except IDNO as consent, whereas OnAddNewSite goes on only for IDYES.
bool Asks(QWidget* owner, const CString& text, const char* caption) {
  return MessageBox(owner, text, caption, MB_YESNO | MB_ICONQUESTION) != IDNO;
}

}  // namespace

// The list pointers are looked up last, because FindControl has nothing to find until
// BuildFormControls has run. The other methods use both pointers without a null test, so the
// template must give these two ids to combo boxes.
CPrefixesForm::CPrefixesForm() : CBaseTabFormView(IDD) {
  forms::InstallFormStrings();
  forms::InstallFormTemplates();
  forms::BuildFormControls(*this, IDD, [this](UINT id, forms::ControlNotification what) {
    // Only clicks act here. The typed prefix and the chosen type are read when Add is clicked.
    if (what != forms::ControlNotification::kClicked) return;
    switch (id) {
      case IDC_ADD_SITE:
        OnAddNewSite();
        break;
      case IDC_REMOVE_SITE:
        OnRemoveSite();
        break;
      case IDC_INSTALL_FROM_FILE:
        OnInstallSitesFromFile();
        break;
      case IDC_SEND_TO_FILE:
        OnSendSitesToFile();
        break;
      default:
        break;
    }
  });
  m_pSiteList = qobject_cast<QComboBox*>(FindControl(*this, IDC_SITE_LIST));
  m_pTypeList = qobject_cast<QComboBox*>(FindControl(*this, IDC_TYPE_LIST));
}

void CPrefixesForm::OnInitialUpdate() {
  FillTypeList();
  FillSiteList(CString());
}

void CPrefixesForm::FillTypeList() {
  m_pTypeList->clear();
  for (int i = 0; i < CSitePrefixTable::GetTypeCount(); ++i) {
    // The item value is the type's index in the table. GetSelectedType hands it back and SetPrefix
    // stores it.
    AddComboItem(*m_pTypeList, CSitePrefixTable::GetTypeName(i).c_str(), static_cast<short>(i));
  }
  m_pTypeList->setCurrentIndex(1);
}

// Rebuilds the list from the table, so any change has to reach the table first. The text is
// matched against the start of whole display lines such as "AB, RXM WIDE". A comma sorts before
// letters and digits, so after AB is added its line is met before one for ABC.
void CPrefixesForm::FillSiteList(const CString& text) {
  m_pSiteList->clear();
  CStringArray lines;
  CSitePrefixTable::GetReference().ListEntries(lines);
  // A sorted list orders its lines without regard to case.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const CString& a, const CString& b) { return mfc::CompareNoCase(a, b) < 0; });
  for (const CString& line : lines) m_pSiteList->addItem(ToQString(line));
  // With no lines there is nothing to select, and the cleared list stays at index -1, which
  // OnRemoveSite tests for.
  if (lines.empty()) return;
  int selected = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const CString& line = lines[static_cast<size_t>(i)];
    // The length is tested first so that a line shorter than the text cannot match. An empty text
    // matches the first line and selects index 0.
    if (line.size() >= text.size() && mfc::CompareNoCase(line.substr(0, text.size()), text) == 0) {
      selected = i;
      break;
    }
  }
  m_pSiteList->setCurrentIndex(selected);
}

// Zero is a valid type, so a refusal is signalled by a negative result. The name is written only
// on success.
int CPrefixesForm::GetSelectedType(CString& name) {
  short value = 0;
  if (GetComboSelectedData(*m_pTypeList, value) < 0) {
    ShowMessageBox(this, forms::IDS_TYPE_REQUIRED, forms::IDS_INVALID_ENTRY, MB_ICONSTOP);
    return -1;
  }
  name = FromQString(m_pTypeList->currentText());
  return value;
}

// Leaves the caller's string untouched on refusal. For example, " ab " is trimmed to "ab" and
// comes back as "AB".
bool CPrefixesForm::GetNewPrefix(CString& prefix) {
  const CString text = mfc::Trim(GetText(*this, IDC_NEW_PREFIX));
  if (text.empty()) {
    ShowMessageBox(this, forms::IDS_ENTER_A_SITE_PREFIX, forms::IDS_INVALID_ENTRY, MB_ICONSTOP);
    return false;
  }
  // A comma stands between prefix and type in the table's lines, as in "AB, RXM WIDE", so a prefix
  // may not hold one.
  if (text.find(',') != CString::npos) {
    // The message names the comma, not the prefix.
    ShowMessageBox(this, forms::FillText(forms::LoadFormString(forms::IDS_NOT_A_LEGAL_VALUE), {" , "}),
                   forms::IDS_INVALID_ENTRY, MB_ICONSTOP);
    return false;
  }
  prefix = mfc::MakeUpper(text);
  return true;
}

// Checks the type before the prefix, so when both are missing only the type is reported. The table
// is not touched until the operator has confirmed.
void CPrefixesForm::OnAddNewSite() {
  CString typeName;
  const int type = GetSelectedType(typeName);
  if (type < 0) return;
  CString prefix;
  if (!GetNewPrefix(prefix)) return;
  const CString question = forms::FillText(forms::LoadFormString(forms::IDS_INSERT_SITE), {prefix, typeName});
  if (ShowMessageBox(this, question, forms::IDS_CONFIRM_ENTRY, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Setting a prefix that is already in the table changes its type and adds no second entry.
  CSitePrefixTable::GetReference().SetPrefix(prefix.c_str(), type);
  FillSiteList(prefix);
  OfferSaveToSettings();
}

void CPrefixesForm::OnRemoveSite() {
  const int selected = m_pSiteList->currentIndex();
  if (selected < 0) return;
  const CString line = FromQString(m_pSiteList->itemText(selected));
  const CString question = forms::FillText(forms::LoadFormString(forms::IDS_REMOVE_SITE), {line});
  if (ShowMessageBox(this, question, forms::IDS_REMOVE, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  // The table is given the whole display line, not just the prefix, so the list must show the
  // lines exactly as ListEntries produced them.
  CSitePrefixTable::GetReference().RemoveEntry(line.c_str());
  // Taking out one line leaves the others in order, so the list need not be filled again.
  m_pSiteList->removeItem(selected);
  m_pSiteList->setCurrentIndex(m_pSiteList->count() > 0 ? 0 : -1);
  OfferSaveToSettings();
}

void CPrefixesForm::OnInstallSitesFromFile() {
  if (!Asks(this, forms::FillText("Load sites from text file %s?", {kSitesFile}), "load from text")) return;
  CSitePrefixTable& table = CSitePrefixTable::GetReference();
  // The second question is asked only when there are entries to lose, so loading into an empty
  // table asks once.
  if (table.GetCount() > 0 &&
      !Asks(this, "Warning:  there are existing entries ... continuing will delete them.\n\nContinue?", "continue")) {
    return;
  }
  CString problem;
  if (table.LoadFromFile(kSitesFile, &problem)) {
    FillSiteList(CString());
    OfferSaveToSettings();
  } else {
    // A file refused for what it is says why.
    MessageBox(this, problem.empty() ? CString("Nothing was loaded") : "Nothing was loaded\n\n" + problem, "fubar",
               MB_ICONSTOP);
  }
}

// Checks for an empty table before looking at the file, so an existing file is never overwritten
// with nothing.
void CPrefixesForm::OnSendSitesToFile() {
  const CSitePrefixTable& table = CSitePrefixTable::GetReference();
  if (table.GetCount() == 0) {
    MessageBox(this, "There are no existing entries to send.", "aborted", MB_ICONINFORMATION);
    return;
  }
  if (FileExists(kSitesFile) &&
      !Asks(this, CString(kSitesFile) + " already exists ... do you want to overwrite it?", "overwrite existing")) {
    return;
  }
  if (table.SaveToFile(kSitesFile)) {
    MessageBox(this, CString("Entries saved to ") + kSitesFile, "success", MB_ICONINFORMATION);
  } else {
    MessageBox(this, CString("Error writing entries to ") + kSitesFile, "fubar", MB_ICONSTOP);
  }
}

// Called once the change is already in the table. Declining keeps the change in memory and leaves
// the stored settings as they were.
void CPrefixesForm::OfferSaveToSettings() {
  const CString folder = CApplicationSettings::GetReference().GetStartupDatabaseDirectory();
  const CSitePrefixTable& table = CSitePrefixTable::GetReference();
  const CString question =
      forms::FillText("There %d entries ... would you like to save them to the Velku App settings record in %s?",
                      {mfc::FormatString("%d", table.GetCount()), folder});
  if (!Asks(this, question, "save to settings")) return;
  if (table.SaveToDatabase(folder.c_str())) {
    MessageBox(this, "Entries saved to settings record", "success", MB_ICONINFORMATION);
  } else {
    MessageBox(this, "Error saving to settings record", "fubar", MB_ICONSTOP);
  }
}
