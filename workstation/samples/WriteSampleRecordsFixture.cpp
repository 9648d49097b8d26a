// Writes the sample transfer file: write_sample_records <path>.

#include <cstdio>
#include <fstream>

#include "workstation/samples/SampleRecordsFixture.h"

// Exit codes: 2 for a wrong argument count, 1 when the stream has failed, which includes a path
// that cannot be opened, otherwise 0.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.sft>\n", argv[0]);
    return 2;
  }
  const std::vector<unsigned char> bytes = samples::SampleTransferFile();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good() ? 0 : 1;
}
