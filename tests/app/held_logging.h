// Logging one contact from another workstation while a stopped one may
// hold the records it needs: tried again every 200 ms until it is no
// longer held or `giveUp` has passed.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "contest/logbook/logbook.h"

namespace kelvor::test {

// The last try's report; `held`: the tries held before it.
inline LogReport LogPastHolders(LogbookContext& book, const QsoRecord& q,
                                std::chrono::steady_clock::time_point giveUp, int& held) {
  held = 0;
  for (;;) {
    LogReport r = LogContact(book, q);
    if (r.outcome != LogOutcome::kHeld || std::chrono::steady_clock::now() > giveUp) return r;
    EXPECT_EQ(r.status, status::kRecordLocked);
    ++held;
    usleep(200 * 1000);
  }
}

}  // namespace kelvor::test
