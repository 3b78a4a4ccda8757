#pragma once
// Tests only: the stand-in fixture with a cached account record, and the
// moderation service's paths on the stand-in.

#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {

class ModerationTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    MeResp me;
    me.set_tavikaccountid("tavikaccountid7");
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }

  static constexpr const char* kReportsPath = "/v1/moderation/reports";
  static constexpr const char* kAppealsPath = "/v1/moderation/appeals";

  // The user inspects another account: their own reports and appeals still go.
  static void inspect_another_account() {
    le_mode::LeInspectionState target;
    target.set_target_tavikaccountid("tavikaccountid99");
    le_mode::enter_le_inspection(target);
  }

  static std::string moderation_url(const std::string& path) {
    return "https://" + stand_in().service_hosts().accounts + path;
  }
};

}  // namespace tavik::api
