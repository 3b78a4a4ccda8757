#pragma once
// Tests only: the history fixture with the catch-up's bookkeeping cleared
// around each test.

#include "src/ui/chat_history_api/testing/history_fixture.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"

namespace tavik::history_sync {

class HistorySyncTest : public api::HistoryTest {
 protected:
  void SetUp() override {
    api::HistoryTest::SetUp();
    testing::reset_catch_up_services();
  }
  void TearDown() override {
    testing::reset_catch_up_services();
    api::HistoryTest::TearDown();
  }
};

}  // namespace tavik::history_sync
