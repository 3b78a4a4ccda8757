/*
 * Supplies the stored switch as the first value of NEARBY_VISIBLE, and on a change writes the
 * store first and then the signal.
 */
#include "src/ui/state/nearby_visibility/nearby_visibility.h"

#include <string_view>

#include "src/ui/local_store/bool_values.h"

namespace tavik::app {

namespace {
constexpr std::string_view kNearbyVisibleKey = "app.nearby.visible";
}  // namespace

bool init_nearby_visible() { return local_store::get_bool_value(kNearbyVisibleKey).value_or(false); }

void save_nearby_visible(bool visible) {
  local_store::store_put_bool(kNearbyVisibleKey, visible);
  NEARBY_VISIBLE.set(visible);
}

}  // namespace tavik::app
