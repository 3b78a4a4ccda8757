/*
 * Reads and writes the push switch as a boolean in the local store, taking a missing value as on.
 */
#include "src/ui/state/ui_flags/push_enabled.h"

#include "src/ui/local_store/bool_values.h"

namespace tavik::ui_flags {

bool load_push_enabled() { return local_store::get_bool_value(kPushEnabledKey).value_or(true); }

void store_push_enabled(const bool& on) { local_store::store_put_bool(kPushEnabledKey, on); }

}  // namespace tavik::ui_flags
