#include "src/ui/chat_view/mod/user_search_hits.h"

#include <algorithm>

namespace tavik::chat_view {

bool UserSearchHits::operator==(const UserSearchHits& other) const {
  return std::equal(items.begin(), items.end(), other.items.begin(), other.items.end(),
                    [](const wire::UserSearchHit& a, const wire::UserSearchHit& b) {
                      return a.SerializeAsString() == b.SerializeAsString();
                    });
}

}  // namespace tavik::chat_view
