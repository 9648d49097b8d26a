/*
 * Checks re-entry by the owner, exclusion of another thread, and full release.
 */
#include "mfc/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CriticalSection, OwnerMayLockAgainAndOthersWait) {
  CCriticalSection section;
  int counter = 0;
  {
    CSingleLock outer(section);
    CSingleLock inner(section);  // re-entrant for the owner
    // A second thread must try, since the owner's own TryLock would succeed recursively.
    std::thread other([&] {
      EXPECT_FALSE(section.TryLock());
    });
    other.join();
    ++counter;
  }
  std::thread after([&] {
    ASSERT_TRUE(section.TryLock());
    ++counter;
    section.Unlock();
  });
  after.join();
  EXPECT_EQ(counter, 2);
}

}  // namespace
