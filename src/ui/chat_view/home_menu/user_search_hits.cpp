/*
 * Compares two answers by length, order and the serialized bytes of each hit, so a reordered,
 * shorter or edited list counts as different.
 */
#include "src/ui/chat_view/home_menu/user_search_hits.h"

#include <algorithm>

namespace tavik::chat_view::home_menu {

bool UserSearchHits::operator==(const UserSearchHits& other) const {
  return std::equal(items.begin(), items.end(), other.items.begin(), other.items.end(),
                    [](const wire::UserSearchHit& a, const wire::UserSearchHit& b) {
                      return a.SerializeAsString() == b.SerializeAsString();
                    });
}

}  // namespace tavik::chat_view::home_menu
