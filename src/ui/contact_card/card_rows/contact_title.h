#pragma once
// The title and handle of a contact row, from the profile cache only: a name
// the cache does not know yet gets the trimmed name and no handle, and a
// later call once the cache knows it gives the cached texts. Never asks the
// network. Main thread only (a store read).

#include <string>
#include <string_view>

namespace tavik::contact_card {

struct ContactTitle {
  std::string title;
  std::string handle;  // without "@"; empty when there is none
  bool operator==(const ContactTitle&) const = default;
};

// `name` is normally a user name; callers pass another name of the contact
// when they know none. A blank name gives two empty texts.
ContactTitle contact_title_and_handle(std::string_view name);

}  // namespace tavik::contact_card
