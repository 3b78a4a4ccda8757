/*
 * Compares the stored group link with the given slug and removes the key on an exact match; an
 * absent value is compared as an empty string.
 */
#include "src/ui/friends_api/pending_group_link.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::friends_api {

void clear_pending_group_link_slug(std::string_view slug) {
  const auto stored = app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey);
  if ((stored ? stored->value() : std::string()) == slug)
    app_client_store::remove_value(kPendingGroupLinkSlugKey);
}

}  // namespace tavik::friends_api
