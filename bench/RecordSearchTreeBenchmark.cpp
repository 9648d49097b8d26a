// The record search's result tree for 10,000 customers and 30,000 foot
// reports (three feet each, in a shuffled order), filled by the page from
// the lists a store answered, against a plain tree widget filled with the
// same items (the same texts and icons, customers in text order, each report
// appended under its customer found through a map, the customers' texts
// rewritten with style and density) in the same run. Both sides run in
// alternating batches, so a busy machine slows both alike.
// Counters: ours_ms and base_ms per fill, ratio the median of the per-batch
// ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchApplication.h"
#include "mfc/StringFormat.h"
#include "recorddb/BufferReport.h"
#include "recorddb/BufferReportList.h"
#include "recorddb/Customer.h"
#include "recorddb/SmartByteRecordList.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/services/DatabaseProxy.h"

namespace {

constexpr int kCustomers = 10000;
constexpr int kFeetEach = 3;

// 7919 shares no factor with 10,000, so each i below kCustomers gets an ID of its own, out of
// order: 1 gives C007919, 2 gives C005838. With a common factor IDs would repeat and customers
// would merge in PlainFill's map.
std::string Id(int i) { return mfc::FormatString("C%06d", (i * 7919) % kCustomers); }

// Names repeat, every 97 and every 1013 customers, but the ID keeps each item's text distinct.
CCustomer* MakeCustomer(int i) {
  db_Client fields{};
  std::snprintf(fields.FirstName, sizeof fields.FirstName, "First%d", i % 97);
  std::snprintf(fields.LastName, sizeof fields.LastName, "Last%d", i % 1013);
  std::snprintf(fields.ID, sizeof fields.ID, "%s", Id(i).c_str());
  return new CCustomer(fields);
}

// Customer 3, foot 2 gets size 5 + 5 % 8 = 10, foot 0, sex 1 and a date 182 seconds past the base.
// The largest date still fits 32 bits. Style and density are the same throughout, so the
// customer's final text does not depend on which report comes last.
CClientFootReportEx* MakeReport(int customer, int foot) {
  db_ClientFootInfo info{};
  std::snprintf(info.id, sizeof info.id, "%s", Id(customer).c_str());
  std::snprintf(info.density, sizeof info.density, "Firm");
  info.shoeSize = static_cast<int16_t>(5 + (customer + foot) % 8);
  info.foot = static_cast<int16_t>(foot % 2);
  info.sex = static_cast<int16_t>(customer % 2);
  info.date = 1'700'000'000 + customer * 60 + foot;
  info.footNumber = foot + 1;
  auto* report = new CClientFootReportEx(info);
  report->SetStyle("Walk");
  return report;
}

// The store's answer: the customers, then their reports shuffled.
struct Answer {
  // Both lists start empty rather than null; moving an Answer leaves null pointers behind in the
  // old one.
  std::unique_ptr<CSmartByteRecordList> records = std::make_unique<CSmartByteRecordList>();
  std::unique_ptr<CSmartBufferReportList> reports = std::make_unique<CSmartBufferReportList>();
};

// The fixed seed makes each call build the same records in the same order, as separate objects, so
// the two sides can each have an answer of their own with equal contents.
Answer MakeAnswer() {
  Answer answer;
  for (int i = 0; i < kCustomers; ++i) answer.records->AddTail(MakeCustomer(i));
  std::vector<std::pair<int, int>> feet;
  for (int i = 0; i < kCustomers; ++i) {
    for (int f = 0; f < kFeetEach; ++f) feet.emplace_back(i, f);
  }
  std::shuffle(feet.begin(), feet.end(), std::mt19937(12345));
  for (const auto& [customer, foot] : feet) answer.reports->AddAtTail(MakeReport(customer, foot));
  return answer;
}

// A store that answers every search with the answer it was given.
class AnswerProxy : public CDatabaseProxy {
 public:
  void Give(Answer answer) {
    next_ = std::move(answer);
  }
  // Ignores the ID and moves the lists out, so each search needs a Give before it; a second one
  // would hand over null lists.
  bool SearchById(const CString&) override {
    records_ = std::move(next_.records);
    reports_ = std::move(next_.reports);
    return true;
  }
  bool SearchByName(const CString& text) override { return SearchById(text); }
  bool SearchByTime(long) override { return SearchById(CString()); }
  CCustomer* RetrieveCustomerWithFeet(const CString&, CWnd*) override { return nullptr; }

 private:
  Answer next_;
};

class BenchView : public CRetrieveOrdersView {
 public:
  using CRetrieveOrdersView::CRetrieveOrdersView;
  // The cast holds because MakeProxy below supplies the view's proxy; it needs a view that already
  // has one.
  AnswerProxy& Store() { return *dynamic_cast<AnswerProxy*>(GetProxy()); }

 protected:
  // Puts the prepared answer where the view would otherwise have its database store.
  std::unique_ptr<CDatabaseProxy> MakeProxy(bool, const CString&) override { return std::make_unique<AnswerProxy>(); }
};

CString DateText(int32_t date) {
  // ctime_r wants the address of a time_t, so the 32-bit date is widened into one first. Its text
  // ends in a line feed, which is taken off below.
  const time_t value = date;
  char text[64] = {};
  if (ctime_r(&value, text) == nullptr) return CString();
  CString result = text;
  while (!result.empty() && result.back() == '\n') result.pop_back();
  return result;
}

// The plain fill: the same texts and icons, customers in text order,
// reports under their customers, every customer expanded.
void PlainFill(QTreeWidget& tree, const Answer& answer) {
  const CIconImageList& images = CIconImageList::GetReference();
  const QIcon customerIcon(images.GetImage(images.GetCustomerImage()));
  const QIcon leftIcon(images.GetImage(images.GetLeftFootImage()));
  const QIcon rightIcon(images.GetImage(images.GetRightFootImage()));
  tree.clear();
  // Holds back repainting until the whole tree is filled and expanded.
  tree.setUpdatesEnabled(false);
  std::vector<std::pair<std::string, const CCustomer*>> customers;
  for (POSITION pos = answer.records->GetHeadPosition(); pos != nullptr;) {
    const auto* customer = static_cast<const CCustomer*>(answer.records->GetNext(pos));
    // The text is made once per customer, before the sort, so that comparing does not format it
    // again.
    customers.emplace_back(mfc::FormatString("%s  %s, %s", customer->GetIDString().c_str(),
                                             customer->GetLastName().c_str(), customer->GetFirstName().c_str()),
                           customer);
  }
  std::sort(customers.begin(), customers.end(),
            [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
  std::unordered_map<std::string, QTreeWidgetItem*> items;
  // All customers come before any report, because a report needs its parent item. The lookup with
  // at() below throws for an unknown ID; MakeAnswer only makes reports for customers in the list.
  for (const auto& [text, customer] : customers) {
    auto* item = new QTreeWidgetItem(&tree, QStringList(QString::fromStdString(text)));
    item->setIcon(0, customerIcon);
    items.emplace(customer->GetIDString(), item);
  }
  for (POSITION pos = answer.reports->HeadPosition(); pos != nullptr;) {
    const auto* report = static_cast<const CClientFootReportEx*>(answer.reports->RetrieveNext(pos));
    QTreeWidgetItem* parent = items.at(report->GetIDString());
    auto* item = new QTreeWidgetItem(
        parent, QStringList(QString::fromStdString(mfc::FormatString(
                    "%s %s %d %c", DateText(report->GetDate()).c_str(), report->GetFoot() != 0 ? "R" : "L",
                    static_cast<int>(report->GetSize()), report->GetSex() > 0 ? 'F' : 'M'))));
    item->setIcon(0, report->GetFoot() != 0 ? rightIcon : leftIcon);
    // Keeps the first two parts between double spaces, the ID and the name, and drops a style and
    // density written by an earlier report. "C007919  Last1, First1  Walk Firm" is cut back to
    // "C007919  Last1, First1" before the new ending is added, so three reports do not leave three
    // endings. It relies on no double space inside the ID or name.
    parent->setText(0, parent->text(0).section(QStringLiteral("  "), 0, 1) + QStringLiteral("  ") +
                           QString::fromStdString(report->GetStyle() + " " + report->GetDensity()));
  }
  tree.expandAll();
  tree.setUpdatesEnabled(true);
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_RecordSearchTreeFill(benchmark::State& state) {
  // Qt needs its application object before the first widget is made. The data root is declared
  // ahead of the view so that it outlives it.
  bench::Application();
  testsupport::TempDataRoot root;
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  BenchView view(controller);
  view.resize(450, 600);
  view.OnInitialUpdate();
  QTreeWidget plain;
  plain.resize(450, 600);

  std::vector<double> ratios;
  double ours = 0, base = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Two answers, because the view's is moved away while PlainFill reads its own.
    Answer forView = MakeAnswer();
    const Answer forPlain = MakeAnswer();
    view.ClearResults();
    // The order matters: Give loads the answer, SearchById moves it into the proxy's lists, and
    // TakeProxyLists lets the view fetch them. All of it happens with the clock paused, leaving
    // RebuildTree alone to be measured.
    view.Store().Give(std::move(forView));
    view.Store().SearchById(CString());
    view.TakeProxyLists();
    // Frees the previous round's items outside the measurement; the clear inside PlainFill then
    // finds an empty tree.
    plain.clear();
    state.ResumeTiming();

    const bool viewFirst = runs % 2 == 0;
    double oursRun = 0, baseRun = 0;
    for (int side = 0; side < 2; ++side) {
      const auto start = std::chrono::steady_clock::now();
      // In round 0 side 0 is the view and side 1 the plain tree; in round 1 viewFirst is false, so
      // side 0 is the plain tree and side 1 the view.
      if ((side == 0) == viewFirst) {
        view.RebuildTree();
        oursRun = Milliseconds(std::chrono::steady_clock::now() - start);
      } else {
        PlainFill(plain, forPlain);
        baseRun = Milliseconds(std::chrono::steady_clock::now() - start);
      }
    }
    // 10,000 customers and 30,000 reports make 40,000 items. A round that falls short stops the
    // benchmark before its times are added to the sums.
    if (view.GetTree().GetCount() != static_cast<UINT>(kCustomers * (1 + kFeetEach))) {
      state.SkipWithError("the page did not show every record");
      break;
    }
    ours += oursRun;
    base += baseRun;
    ratios.push_back(oursRun / baseRun);
    ++runs;
  }
  // With no finished round there is nothing to divide by and no ratio to pick.
  if (runs > 0) {
    std::sort(ratios.begin(), ratios.end());
    state.counters["ours_ms"] = ours / runs;
    state.counters["base_ms"] = base / runs;
    // With six ratios this is the fourth smallest, the upper of the two middle ones, not their
    // average.
    state.counters["ratio"] = ratios[ratios.size() / 2];
  }
  view.ClearResults();
}
// An even number of rounds, so each side goes first three times.
BENCHMARK(BM_RecordSearchTreeFill)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
