#pragma once
// The remembered answers of messages whose user chose not to see them again:
// the listed setting DONOTSHOWLIST, one 512-byte entry "%u,%d" (message id,
// answer) per message, in the order they were remembered.

#include <vector>

#include "mfc/MfcTypes.h"

class CConfigDatabase;

namespace donotshow {

inline constexpr const char* kSettingName = "DONOTSHOWLIST";
inline constexpr int kEntryWidth = 512;

// The numbers of an entry: none for an empty text or a text without a comma;
// otherwise the integer before the first comma, each between two commas and
// the one after the last (decimal; an empty piece gives 0).
std::vector<long long> ParseEntry(const CString& entry);

// Index of the first entry of exactly two numbers whose first is the id; -1.
int FindEntry(const CStringArray& entries, unsigned messageId);

// The stored answer, or `none` when the list cannot be read or holds none.
int GetAnswer(CConfigDatabase& db, unsigned messageId, int none);

// Moves the message's entry to the end with the new answer. The list is
// written back only when it was read or did not exist yet, so a failed read
// never wipes the other answers; true when it was written.
bool SetAnswer(CConfigDatabase& db, unsigned messageId, int answer);

// Stores the list without an entry; true when it was written.
bool Clear(CConfigDatabase& db);

}  // namespace donotshow
