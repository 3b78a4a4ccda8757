/*
 * Routes one realtime event by the variant arm it holds: a configuration change goes on to the
 * snapshot code, the rest end as a debug line.
 */
#include "src/ui/app/group_events/group_event.h"

#include "src/ui/app/group_events/group_events_log.h"
#include "src/ui/app/group_events/group_refreshes.h"

namespace tavik::group_events {

void apply_group_event(const GroupEvent& event) {
  if (const auto* change = std::get_if<wire::GroupConfigChange>(&event.fields)) {
    if (!event.group_id.empty() && change->has_config())
      apply_group_config_snapshot(event.group_id, change->config());
    // Leaves here even when nothing was applied, so a change without a group id or config writes
    // no debug line.
    return;
  }
  group_events_log()->debug("group event {} for group {} (not applied yet)", event.kind, event.group_id);
}

}  // namespace tavik::group_events
