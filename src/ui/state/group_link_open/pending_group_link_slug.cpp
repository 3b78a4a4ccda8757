/*
 * Opened link text becomes a checked code kept both in the store and in PENDING_GROUP_LINK_SLUG,
 * whose loader checks the stored copy again on reading it back.
 */
#include "src/ui/state/group_link_open/pending_group_link_slug.h"

#include "src/oauth_deeplink/group_link_slug.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/group_link_open/pending_group_link.h"

namespace tavik::group_link_open {

std::string load_pending_group_link_slug() {
  std::string stored = local_store::get_string_value(kPendingGroupLinkSlugKey).value_or(std::string());
  return oauth_deeplink::is_group_link_code(stored) ? stored : std::string();
}

void consume_pending_group_link(veltra::Signal<std::string> pending_group_link) {
  const std::string& text = pending_group_link.read();
  if (text.empty()) return;
  if (auto code = oauth_deeplink::normalize_group_link_slug(text)) {
    local_store::put_string_value(kPendingGroupLinkSlugKey, *code);
    PENDING_GROUP_LINK_SLUG.set(std::move(*code));
  }
  // Comes last because `text` refers into this signal; the effect run this may cause ends at the
  // empty check.
  pending_group_link.set(std::string());
}

}  // namespace tavik::group_link_open
