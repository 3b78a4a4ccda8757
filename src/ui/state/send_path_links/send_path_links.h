#pragma once
// The send path's neighbours that live above it: the DM room resolution, the
// facts of the DM audit line, the channel lock marks with the group-lock
// notice, and the owners of an uploaded picture (the own account and the
// groups). Main thread only.

#include <string>

#include "src/ui/chat_messages_api/send_path_services.h"
#include "veltra/task.h"

namespace tavik::app {

// Fills the DM, audit, lock-mark and picture services into `services`; the
// others are left as they are.
void link_send_path_neighbours(api::SendPathServices& services);

// "avatar-self": the own account's avatar. "group-photo:" + group id: the
// group's photo on the server and, once accepted, in the stored photo map.
// False for any other target and when the service did not accept it.
veltra::Task<bool> apply_uploaded_photo(std::string target, std::string url);

}  // namespace tavik::app
