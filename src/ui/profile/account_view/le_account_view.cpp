/*
 * Draws a read-only account screen from the record held in the shared LE_INSPECT_ACCOUNT state.
 * LeAccountView reads that state on each render and shows either a short note or the result of
 * inspected(), which puts picture, name and handle above a card of rows built by field(). Nothing
 * here fetches or writes, so the screen shows just what other code has put in the state.
 */
#include <string>
#include <utility>

#include "src/ui/components/avatar/avatar.h"
#include "src/ui/profile/account_view/account_look.h"
#include "src/ui/profile/account_view/account_rules.h"
#include "src/ui/profile/account_view/account_view.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/url_check.h"

namespace tavik::profile {

namespace {

using veltra::Element;
using namespace veltra::html;

// The none text replaces an empty value only; a value of spaces is shown as it is. The field_id
// "bio" gives the element id "le-account-bio".
Element field(std::string_view field_id, std::string_view label, std::string value, std::string_view none) {
  return div({id(std::string("le-account-") + std::string(field_id))},
             div({style(kLeLabel)}, std::string(label)),
             div({style(kLeValue)}, value.empty() ? std::string(none) : std::move(value)));
}

Element inspected(const api::MeResp& record) {
  Element picture = veltra::empty();
  // The address is data from the record, so it reaches the img element only after is_allowed_url
  // accepts it.
  if (!record.avatar_url().empty() && veltra::is_allowed_url(record.avatar_url())) {
    picture =
        img({src(media_cache::media_cached_src(record.avatar_url())), alt("Avatar"), style(kLeAvatarImage)});
  } else {
    // Gets the raw display name, which may be empty, and not the "(no display name set)" text
    // chosen below.
    picture = veltra::component(components::Avatar, {.name = record.display_name(), .size = 64});
  }
  const std::string name = record.display_name().empty() ? "(no display name set)" : record.display_name();
  // The "@" is joined to a non-empty username only, so a missing one does not show as a lone "@".
  const std::string handle = record.username().empty() ? "(no username set)" : "@" + record.username();
  return div({},
             div({style(kLeHeader)}, div({style(kLeAvatarFrame)}, std::move(picture)),
                 div({}, div({id("le-account-name"), style(kLeName)}, name),
                     div({id("le-account-username"), style(kLeHandle)}, handle))),
             div({style(kLeCard)}, field("bio", "Bio", record.bio(), "(none)"),
                 field("country", "Country", record.country(), "(unknown)"),
                 field("phone", "Phone", record.phone(), "(none)"),
                 field("moderation", "Moderation status", moderation_status_text(record.moderation()), ""),
                 field("storage", "Storage used",
                       storage_used_text(static_cast<std::int64_t>(record.storage_used_bytes())), "")));
}

}  // namespace

Element LeAccountView(const LeAccountViewProps& props) {
  const std::optional<api::MeResp>& record = le_inspect_data::LE_INSPECT_ACCOUNT.read();
  return div({id("screen-le-account"), style(kScreen)}, account_top_bar(props.on_back),
             div({style(kLeBody)}, record ? inspected(*record)
                                          : div({class_("chat-empty")},
                                                p({class_("account-action-note")}, "No data loaded yet."))));
}

}  // namespace tavik::profile
