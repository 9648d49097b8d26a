// The starting corpus of the reply fuzz targets: <root>/standard_header,
// customer_reply, report_reply, short_reply and small_frame, made afresh.
// Replies are framed by the test data service's own builder; the selector
// byte of a target comes first where it has one.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SeedFiles.h"
#include "netclient/TestDataService.h"
#include "recorddb/BufferReport.h"
#include "recorddb/RecordFixtures.h"

namespace fs = std::filesystem;
using corvane_test::Bytes;
using seeds::FreshFolder;
using seeds::Write;
using corvane_test::BuildReply;

namespace {

// The reply follows the selector unchanged, so a target that takes off the first byte is left with
// a complete framed reply.
Bytes Selected(unsigned char selector, const Bytes& reply) {
  Bytes out{selector};
  out.insert(out.end(), reply.begin(), reply.end());
  return out;
}

// The first two ids differ only by a trailing blank, and the third makes the extended kind of
// report, so one payload holds both kinds back to back.
Bytes ClientFootReports() {
  Bytes out;
  for (const char* id : {"A12", "A12 ", "B7"}) {
    // The text has no closing zero, so commentLength (2 here) is what bounds it. The array lives
    // for one turn of the loop, and the report is encoded within that same turn.
    char comment[] = {'o', 'k'};
    db_ClientFootInfo info{};
    std::snprintf(info.first, sizeof info.first, "Ann");
    std::snprintf(info.last, sizeof info.last, "Lee");
    std::snprintf(info.id, sizeof info.id, "%s", id);
    // The date follows the first letter of the id: both A reports get 1700000065 and the B report
    // gets 1700000066.
    info.insertDate = 1700000000 + id[0];
    info.commentLength = sizeof comment;
    info.comment = comment;
    std::unique_ptr<CClientFootReport> report;
    if (id[0] == 'B') {
      auto ex = std::make_unique<CClientFootReportEx>(info);
      ex->SetStyle("Sport");
      report = std::move(ex);
    } else {
      report = std::make_unique<CClientFootReport>(info);
    }
    const Bytes bytes = fixtures::Take(report->GetBuffer(), static_cast<unsigned long>(report->GetBufferSize()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace

// Results are joined with &=, which does not short-circuit, so a failed write still lets the later
// seeds be written and shows up in the returned value.
bool seeds::WriteReplySeeds(const fs::path& root) {
  bool ok = true;

  const fs::path headers = FreshFolder(root, "standard_header");
  ok &= Write(headers, "empty", BuildReply(64, "", {}));
  ok &= Write(headers, "text", BuildReply(65, "a reply text", {1, 2, 3}));
  // The payload of 65536 bytes is one more than 16 bits can count. The round brackets matter:
  // Bytes{0x10000, 7} would mean a list of two values.
  ok &= Write(headers, "wide_length", BuildReply(64, std::string(50, 't'), Bytes(0x10000, 7)));

  const fs::path customers = FreshFolder(root, "customer_reply");
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1);
  // In this form a zero byte follows each customer image, the last one included.
  Bytes serverForm = fixtures::ImageOf(*customer);
  serverForm.push_back(0);
  const Bytes second = fixtures::ImageOf(*fixtures::CustomerWithFeet("Okafor", "Ben", "B7", 0));
  serverForm.insert(serverForm.end(), second.begin(), second.end());
  serverForm.push_back(0);
  // The customer target reads the low bit of the selector: 0 picks the plain customer search, 1
  // the search with feet, which gets the two record forms below.
  ok &= Write(customers, "server_form", Selected(0, BuildReply(64, "", serverForm)));
  ok &= Write(customers, "record_tree", Selected(1, BuildReply(64, "", fixtures::TreeOf(*customer))));
  ok &= Write(customers, "record_list", Selected(1, BuildReply(38, "", fixtures::CustomerListBuffer())));

  const fs::path reports = FreshFolder(root, "report_reply");
  ok &= Write(reports, "client_foot_reports", BuildReply(64, "", ClientFootReports()));
  // The payload is the same as in the seed above and only the first argument differs, 65 in place
  // of 64.
  ok &= Write(reports, "at_max", BuildReply(65, "", ClientFootReports()));

  const fs::path shortReplies = FreshFolder(root, "short_reply");
  const Bytes text = {'d', 'o', 'n', 'e'};
  // Each selector from 0 to 5 gets a reply with text and payload and one with neither, twelve
  // files in all.
  for (unsigned char selector = 0; selector < 6; ++selector) {
    ok &= Write(shortReplies, "text_" + std::to_string(selector), Selected(selector, BuildReply(64, "ok", text)));
    ok &= Write(shortReplies, "bare_" + std::to_string(selector), Selected(selector, BuildReply(64, "", {})));
  }
  ok &= Write(shortReplies, "foot_numbers", Selected(1, BuildReply(52, "Feet stored", {1, 0, 0, 0, 2, 0, 0, 0})));

  // Query-server and label-server frames (a 4-byte head) and lookup pages.
  const fs::path small = FreshFolder(root, "small_frame");
  // The third byte of each head equals the number of bytes behind the head: 2 here, 3 for the
  // label text and 0 for the bare frames.
  ok &= Write(small, "query_text", Selected(0, {0x40, 0x00, 0x02, 0x00, 'o', 'k'}));
  ok &= Write(small, "query_bare", Selected(1, {0x12, 0x00, 0x00, 0x00}));
  ok &= Write(small, "label_text", Selected(2, {0xA1, 0x00, 0x03, 0x00, 'y', 'e', 's'}));
  ok &= Write(small, "label_bare", Selected(3, {0x41, 0x00, 0x00, 0x00}));
  // The explicit length keeps the zero inside the page: 8 characters, the zero and 4 digits make
  // 13. The literal is split because \0 followed directly by 5 would be read as one octal escape.
  const std::string page("10.0.0.7\0" "5400", 13);
  ok &= Write(small, "lookup_page", Selected(4, Bytes(page.begin(), page.end())));
  return ok;
}
