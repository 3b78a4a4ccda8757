#include "src/ui/group_previews/group_preview_state.h"

#include "client_store/typed_access.h"

namespace tavik::group_previews {

GroupPreviewStateMap load_group_preview_state() {
  return app_client_store::get_value<GroupPreviewStateMap>(kGroupPreviewStateKey)
      .value_or(GroupPreviewStateMap{});
}

void store_group_preview_state(const GroupPreviewStateMap& state) {
  app_client_store::set_value(kGroupPreviewStateKey, state);
}

}  // namespace tavik::group_previews
