/*
 * Finds and clears non-zero bytes behind the first zero byte of a customer record's fields. Check
 * and repair walk the same table of text spans, but only the check also looks at the numbers, so a
 * repaired record can still be reported.
 */
#include "recorddb/UncorruptCustomerBuffer.h"

#include <cstring>
#include <iterator>

namespace {

struct Span {
  int start;
  int end;
};

// The text fields of the stored customer record, the identifier last.
constexpr Span kTextSpans[] = {{0, 31},    {31, 62},   {62, 102},  {102, 132}, {132, 142}, {142, 153},
                               {153, 168}, {182, 202}, {202, 222}, {222, 242}, {242, 273}, {273, 323}};
// The seven 16-bit numbers between the texts.
constexpr int kFirstNumber = 168;
constexpr int kNumberCount = 7;

}  // namespace

void CUncorruptCustomerBuffer::ZeroEndString(unsigned char* record, int start, int end) {
  // A negative length would turn into a huge size_t in the calls below.
  if (end <= start) return;
  auto* zero = static_cast<unsigned char*>(std::memchr(record + start, 0, static_cast<size_t>(end - start)));
  if (zero == nullptr) return;
  std::memset(zero, 0, static_cast<size_t>(record + end - zero));
}

// A hit lies at least one byte after start, so 0 cannot be mistaken for an offset, even for the
// span that starts at 0.
int CUncorruptCustomerBuffer::EvalString(unsigned char* record, int start, int end) {
  int at = start;
  while (at < end && record[at] != 0) ++at;
  for (; at < end; ++at) {
    if (record[at] != 0) return at;
  }
  return 0;
}

bool CUncorruptCustomerBuffer::DebugStringFields(unsigned char* record) {
  for (const Span& span : kTextSpans) {
    if (EvalString(record, span.start, span.end) != 0) return true;
  }
  // A number is reported when its first byte is zero and its second is not.
  for (int k = 0; k < kNumberCount; ++k) {
    const int start = kFirstNumber + 2 * k;
    if (EvalString(record, start, start + 2) != 0) return true;
  }
  return false;
}

void CUncorruptCustomerBuffer::FixStringFields(unsigned char* record) {
  for (const Span& span : kTextSpans) ZeroEndString(record, span.start, span.end);
}
