#pragma once
// A fake of the web engine's data: it counts the clears it was asked for and
// installs itself while it lives.
//
//   veltra::testing::FakeWebEngineData engine_data;
//   sign_out();
//   EXPECT_EQ(engine_data.clears, 1);

#include "veltra/web_engine_data.h"

namespace veltra::testing {

class FakeWebEngineData final : public WebEngineData {
 public:
  void clear_all() override { ++clears; }

  int clears = 0;

 private:
  WebEngineDataInstallation installation_{*this};
};

}  // namespace veltra::testing
