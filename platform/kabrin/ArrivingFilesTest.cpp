// Files still arriving: the wait is replaced, so nothing here depends on
// time; the writer is this process, which a lease sees like any other.

#include "kabrin/ArrivingFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Whether leases can be taken on a file of this folder's file system.
bool LeasesWork(const std::string& folder) {
  Write(folder + "probe", "x");
  return kabrin::OpenForWriting(folder + "probe") == kabrin::WriterSeen::kNone;
}

TEST(ArrivingFiles, AFileThatChangesDuringTheOneWaitIsStillArriving) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Path() + "/";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> meanwhile;
    bool arriving;
  };
  const Case cases[] = {
      {"quiet", [](const std::string&) {}, false},
      {"appended", [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }, true},
      // The same size, written again: only the modification time tells.
      {"rewritten", [](const std::string& path) {
         std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::nanoseconds(1));
       }, true},
      // Another file put in its place under the same name and size.
      {"replaced", [](const std::string& path) {
         Write(path + ".new", "record");
         std::filesystem::rename(path + ".new", path);
       }, true},
  };
  std::vector<std::string> paths;
  for (const Case& c : cases) {
    paths.push_back(folder + c.name + ".sft");
    Write(paths.back(), "record");
  }
  int waits = 0;
  const kabrin::CScopedSettleWait wait([&] {
    ++waits;
    for (std::size_t i = 0; i < paths.size(); ++i) cases[i].meanwhile(paths[i]);
  });
  const std::vector<bool> arriving = kabrin::StillArriving(paths);
  EXPECT_EQ(waits, 1) << "one wait for all the files";
  ASSERT_EQ(arriving.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(arriving[i], cases[i].arriving) << cases[i].name;
}

TEST(ArrivingFiles, AFileHeldOpenForWritingIsStillArrivingUntilItIsClosed) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Path() + "/";
  ASSERT_TRUE(LeasesWork(folder)) << "no read lease on the file system of " << folder
                                  << ": writers cannot be seen there (the tests need a local file system such as ext4)";
  const std::string path = folder + "lab.sft";
  const kabrin::CScopedSettleWait noWait([] {});
  {
    std::ofstream writer(path, std::ios::binary);
    writer << "record" << std::flush;
    EXPECT_EQ(kabrin::OpenForWriting(path), kabrin::WriterSeen::kWriting);
    EXPECT_EQ(kabrin::StillArriving({path}), std::vector<bool>{true});
  }
  // Readers do not count.
  std::ifstream reader(path, std::ios::binary);
  EXPECT_EQ(kabrin::OpenForWriting(path), kabrin::WriterSeen::kNone);
  EXPECT_EQ(kabrin::StillArriving({path}), std::vector<bool>{false});
}

TEST(ArrivingFiles, WhatIsNoRegularFileIsLeftToTheReaderWithoutAWait) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Path() + "/";
  ASSERT_TRUE(testsupport::MakeFifo(folder + "fifo.sft"));
  std::filesystem::create_directories(folder + "folder.sft");
  int waits = 0;
  const kabrin::CScopedSettleWait wait([&] { ++waits; });
  const std::vector<std::string> paths = {folder + "fifo.sft", folder + "folder.sft", folder + "missing.sft"};
  EXPECT_EQ(kabrin::StillArriving(paths), std::vector<bool>(3, false));
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(kabrin::OpenForWriting(folder + "fifo.sft"), kabrin::WriterSeen::kCannotTell) << "never blocks";
  // A file that is gone after the wait is the reader's to report.
  Write(folder + "gone.sft", "record");
  const kabrin::CScopedSettleWait removing([&] { std::filesystem::remove(folder + "gone.sft"); });
  EXPECT_EQ(kabrin::StillArriving({folder + "gone.sft"}), std::vector<bool>{false});
}

}  // namespace
