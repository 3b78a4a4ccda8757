#include "src/ui/app/economy/economy_refresh.h"

#include "veltra/logging.h"

namespace tavik::economy {

void refresh_economy_state() {
  veltra::log::logger("app::ui::app::economy")->debug("economy refresh not built yet");
}

}  // namespace tavik::economy
