/*
 * Divides the pool greedily: each pass of MakeSets takes out the best-filling group it can find,
 * and a group once taken is not reconsidered, so the number of sets need not be the smallest.
 * FindBestSubset lets SearchSize enumerate every group size, and one BestSubset carries the winner
 * from size to size, so all sizes compete. The indices it returns refer to the pool as it stands
 * in that pass and lose their meaning once the chosen records are erased.
 */
#include "engine/RecordBatchMaker.h"

#include <vector>

#include "recorddb/Notifier.h"

namespace {

// The best candidate found so far: its records (pool indices) and total.
struct BestSubset {
  std::vector<std::size_t> members;
  long long total = 0;

  void Consider(const std::vector<std::size_t>& candidate, long long candidateTotal, long long minimum,
                long long maximum) {
    if (candidateTotal < minimum || candidateTotal > maximum) return;
    // The empty test admits the first qualifying candidate. A full tie keeps the earlier one, so
    // the enumeration order decides between equals.
    if (members.empty() || candidateTotal > total || (candidateTotal == total && candidate.size() > members.size())) {
      members = candidate;
      total = candidateTotal;
    }
  }
};

// The candidates of k records, as the maker enumerates them.
void SearchSize(const std::vector<CSize>& pool, std::size_t k, long long minimum, long long maximum, BestSubset& best) {
  const std::size_t n = pool.size();
  if (k == 1) {
    for (std::size_t i = 0; i < n; ++i) best.Consider({i}, pool[i].cy, minimum, maximum);
    return;
  }
  if (k == 2) {
    for (std::size_t i = 0; i < n; ++i) {
      if (pool[i].cy > maximum) continue;
      for (std::size_t j = i + 1; j < n; ++j) best.Consider({i, j}, static_cast<long long>(pool[i].cy) + pool[j].cy, minimum, maximum);
    }
    return;
  }
  // A first record a, a run of k - 2 records after a position b >= a, and
  // one record c after the run.
  std::vector<std::size_t> candidate(k);
  for (std::size_t a = 0; a < n; ++a) {
    // The run fills b + 1 .. b + k - 2 and c starts at b + k - 1, so the bound leaves at least one
    // place for c. With n = 5, k = 4 and a = 0, b = 0 gives the run 1, 2 with c = 3 or 4, b = 1
    // gives 2, 3 with c = 4, and b = 2 ends the loop.
    for (std::size_t b = a; b + k - 1 < n; ++b) {
      long long total = pool[a].cy;
      bool over = total > maximum;
      candidate[0] = a;
      for (std::size_t r = 0; r < k - 2 && !over; ++r) {
        candidate[r + 1] = b + 1 + r;
        total += pool[b + 1 + r].cy;
        over = total > maximum;
      }
      if (over) continue;
      for (std::size_t c = b + k - 1; c < n; ++c) {
        candidate[k - 1] = c;
        best.Consider(candidate, total + pool[c].cy, minimum, maximum);
      }
    }
  }
}

// Pool indices of the best-filling subset, ascending; empty when none qualifies.
std::vector<std::size_t> FindBestSubset(const std::vector<CSize>& pool, long long minimum, long long maximum) {
  BestSubset best;
  for (std::size_t k = 1; k <= pool.size(); ++k) SearchSize(pool, k, minimum, maximum, best);
  return best.members;
}

}  // namespace

int CRecordSetList::GetRecordCount() const {
  int count = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) count += GetNext(pos)->GetSize();
  return count;
}

CRecordBatchMaker::CRecordBatchMaker(CSize range, bool reportFailure) : m_range(range), m_bReportFailure(reportFailure) {}

std::unique_ptr<CRecordSetList> CRecordBatchMaker::MakeSets(const CPtrArray<CSize>& records) const {
  std::vector<CSize> pool;
  for (int i = 0; i < records.GetSize(); ++i) {
    if (const CSize* record = records.GetAt(i)) pool.push_back(*record);
  }
  if (pool.empty()) return nullptr;

  auto sets = std::make_unique<CRecordSetList>(m_range);
  while (!pool.empty()) {
    // The minimum of 1 refuses a group of empty records only. Beside a sized record they are
    // welcome: 5 and 0 into 8 gives both, as the total stays 5 with more records.
    const std::vector<std::size_t> chosen = FindBestSubset(pool, 1, m_range.cy);
    if (chosen.empty()) {
      if (m_bReportFailure) CNotifier::Report(CNotifier::NOTIFY_ERROR, "an optimal subset was NOT found");
      // Sets already made in earlier passes are dropped with the list; the caller gets all records
      // placed or nothing.
      return nullptr;
    }
    auto set = std::make_unique<CRecordSet>(static_cast<int>(chosen.size()));
    for (std::size_t index : chosen) set->Add(new CSize(pool[index]));
    // Erasing from the highest index down keeps the lower indices valid, which relies on chosen
    // being ascending.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(*it));
    sets->AddAtTail(set.release());
  }
  return sets;
}
