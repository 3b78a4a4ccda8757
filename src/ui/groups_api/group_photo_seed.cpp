/*
 * Fills gaps in the photo map from the group rows, saving only when something was added.
 */
#include "src/ui/groups_api/group_photo_seed.h"

#include "src/ui/groups_api/group_lists.h"

namespace tavik::groups_api {

void seed_group_photos_effect() {
  const auto& rows = USER_GROUPS.read();
  // Peeked rather than read, so that the write below does not run this effect again.
  GroupTextMap photos = GROUP_PHOTOS.peek();
  bool added = false;
  for (const auto& row : rows) {
    if (row.photo_url().empty()) continue;
    added |= photos.try_emplace(row.id(), row.photo_url()).second;
  }
  if (!added) return;
  GROUP_PHOTOS.set(std::move(photos));
  save_group_photos();
}

}  // namespace tavik::groups_api
