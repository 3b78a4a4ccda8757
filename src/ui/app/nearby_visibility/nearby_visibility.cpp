/*
 * Supplies the start value of the Nearby switch from local storage.
 */
#include "src/ui/app/nearby_visibility/nearby_visibility.h"

#include "src/ui/local_store/bool_values.h"

namespace tavik::app {

bool init_nearby_visible() { return local_store::get_bool_value("app.nearby.visible").value_or(false); }

}  // namespace tavik::app
