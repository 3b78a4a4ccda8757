#pragma once
// GROUP_PHOTOS filled from the user's group rows. Main thread only.

namespace tavik::groups_api {

// Effect body; reads USER_GROUPS (subscribes), not GROUP_PHOTOS. Adds
// id -> photo_url for every row with a non-empty photo_url whose id has no
// GROUP_PHOTOS entry yet (an entry already there, even another photo, is
// kept); when anything was added, writes GROUP_PHOTOS and saves it.
void seed_group_photos_effect();

}  // namespace tavik::groups_api
