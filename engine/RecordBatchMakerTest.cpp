/*
 * Checks the grouping through record identifiers instead of sizes, so that records of equal size
 * can be told apart. Make numbers the records by position and runs the maker, and Identifiers
 * flattens the result into nested vectors that compare directly. Failure reports are observed by
 * installing a RecordingNotifier for the length of a scope.
 */
#include "engine/RecordBatchMaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "recorddb/Notifier.h"

namespace {

using Sets = std::vector<std::vector<int>>;  // record identifiers per set

// Installs itself on construction and puts the previous notifier back on destruction, so nested
// instances must end in reverse order, as scopes ensure.
class RecordingNotifier : public CNotifier {
 public:
  RecordingNotifier() : previous_(CNotifier::Install(this)) {}
  ~RecordingNotifier() override { CNotifier::Install(previous_); }
  void Notify(Severity severity, const CString& text) override {
    severity_ = severity;
    messages_.push_back(text);
  }
  Severity severity_ = NOTIFY_INFO;
  std::vector<CString> messages_;

 private:
  CNotifier* previous_;
};

// Records with identifiers 0, 1, 2... and the given sizes.
std::unique_ptr<CRecordSetList> Make(const std::vector<int>& sizes, int maximum, bool report = false) {
  std::vector<CSize> records;
  for (std::size_t i = 0; i < sizes.size(); ++i) records.push_back(CSize{static_cast<int32_t>(i), sizes[i]});
  CPtrArray<CSize> pointers;
  // The addresses are taken only after the vector is complete, since a push_back could move the
  // records and leave the pointers dangling.
  for (CSize& record : records) pointers.Add(&record);
  // The local records end with this call, so the returned sets can be read only because they hold
  // copies. The 42 merely has to reappear in the list's range.
  return CRecordBatchMaker(CSize{42, maximum}, report).MakeSets(pointers);
}

Sets Identifiers(const CRecordSetList& list) {
  Sets sets;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const CRecordSet* set = list.GetNext(pos);
    sets.emplace_back();
    for (int i = 0; i < set->GetSize(); ++i) sets.back().push_back(set->GetAt(i)->cx);
  }
  return sets;
}

// In the first case 5 + 4 = 9 is over 8 and 5 + 3 = 8 fills it, so 4 is left for a second set. In
// the third, four pairs reach 6 and {0, 1} is met first.
TEST(RecordBatchMaker, GroupsRecordsIntoBestFillingSets) {
  struct Case {
    const char* what;
    std::vector<int> sizes;
    int maximum;
    Sets sets;
  } cases[] = {
      {"5, 4, 3 into 8", {5, 4, 3}, 8, {{0, 2}, {1}}},
      {"equal totals: more records win", {6, 3, 3}, 6, {{1, 2}, {0}}},
      {"equal totals and counts: the first found", {2, 4, 4, 2}, 6, {{0, 1}, {2, 3}}},
      {"three and more records", {1, 1, 1, 1}, 3, {{0, 1, 2}, {3}}},
      // {0, 1, 3, 4} would fill 4 with more records, but four records are
      // only tried as a, a run of two and one more: it is never a candidate.
      {"a run after b and one record after it", {1, 1, 3, 1, 1}, 4, {{0, 2}, {1, 3, 4}}},
      {"everything in one set", {2, 2, 2}, 100, {{0, 1, 2}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CRecordSetList> list = Make(c.sizes, c.maximum);
    // A fatal assertion, because the lines below dereference the list.
    ASSERT_NE(list, nullptr) << c.what;
    EXPECT_EQ(Identifiers(*list), c.sets) << c.what;
    EXPECT_EQ(list->GetRecordCount(), static_cast<int>(c.sizes.size())) << c.what;
    EXPECT_EQ(list->GetRange().cx, 42);
    EXPECT_EQ(list->GetRange().cy, c.maximum);
  }
}

TEST(RecordBatchMaker, ARecordThatFitsNoSetMakesNoList) {
  {
    RecordingNotifier notifier;
    // 3 and 2 form a first set of 5, then 9 remains alone and exceeds 8: the result is null
    // although one set had been made.
    EXPECT_EQ(Make({3, 9, 2}, 8, true), nullptr);
    ASSERT_EQ(notifier.messages_.size(), 1u);
    EXPECT_EQ(notifier.messages_[0], "an optimal subset was NOT found");
    EXPECT_EQ(notifier.severity_, CNotifier::NOTIFY_ERROR);
  }
  RecordingNotifier quiet;
  EXPECT_EQ(Make({3, 9, 2}, 8, false), nullptr);
  EXPECT_EQ(Make({0}, 8, true), nullptr) << "a set needs a total of at least 1";
  // The single message comes from the size 0 case; the call without reporting added none.
  EXPECT_EQ(quiet.messages_.size(), 1u);
}

TEST(RecordBatchMaker, AnEmptyInputMakesNoList) {
  RecordingNotifier notifier;
  EXPECT_EQ(Make({}, 8, true), nullptr);
  CPtrArray<CSize> onlyNull;
  // Null entries are skipped, so this pool is empty too and MakeSets returns before any search or
  // report.
  onlyNull.Add(nullptr);
  EXPECT_EQ(CRecordBatchMaker(CSize{0, 8}, true).MakeSets(onlyNull), nullptr);
  EXPECT_TRUE(notifier.messages_.empty());
}

}  // namespace
