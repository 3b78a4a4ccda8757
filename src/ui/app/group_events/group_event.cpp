#include "src/ui/app/group_events/group_event.h"

#include "src/ui/app/group_events/group_events_log.h"

namespace tavik::group_events {

void apply_group_event(const GroupEvent& event) {
  group_events_log()->debug("group event {} for group {} (not applied yet)", event.kind, event.group_id);
}

}  // namespace tavik::group_events
