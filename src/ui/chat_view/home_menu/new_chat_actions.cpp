/*
 * Carries out what the new-chat dialogs ask for. Field handlers write the state's signals; the
 * submit handlers peek at those signals, change local state first and leave the slower work to
 * tasks started through spawn_for_session. A new group is therefore in the user's list before the
 * service has answered. A staged photo must be handed to the new group or discarded before the
 * form is cleared, because clearing drops the state's hold on its id.
 */
#include "src/ui/chat_view/home_menu/new_chat_actions.h"

#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/oauth_deeplink/group_link_slug.h"
#include "src/ui/chat_view/home_menu/new_chat_tasks.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::home_menu {

namespace {

constexpr std::string_view kGroupPhotoOwner = "group-photo:";

// Shared by Create and Cancel. It only resets signals: a staged item is not discarded here, so
// callers deal with it first.
void clear_new_group_form(const HomeMenuState& s) {
  ui_flags::NEW_GROUP_DIALOG_OPEN.set(false);
  s.new_group_name.set(std::string());
  s.new_group_bio.set(std::string());
  s.new_group_photo.set(std::nullopt);
  s.new_group_staged.set(std::nullopt);
}

// The local part of a creation: the pending mark, the row, the service's
// create in the background, the photo, the own roles and ownership, then
// the user-state push.
void create_group_locally(const std::string& group_id, std::string_view name, std::string_view bio,
                          const std::string& photo) {
  // The mark is set before the create task is spawned, so the id already counts as pending when
  // that task starts. The callback returns true only if the id was not in the set yet.
  group_lifecycle::PENDING_LOCAL_GROUP_CREATES.change(
      [&](group_lifecycle::PendingGroupIds& ids) { return ids.insert(group_id).second; });

  // The row keeps Unix seconds in created_at, as every other writer of it.
  const std::int64_t created_s = models::now_unix_ms() / 1000;
  // Works on a copy of the list: the copy is saved first and then moved into the signal, after
  // which `rows` must not be used again.
  wire::UserGroupRecord row;
  row.set_id(group_id);
  row.set_name(std::string(name));
  row.set_bio(std::string(bio));
  row.set_photo_url(photo);
  row.set_created_at(created_s);
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  rows.push_back(row);
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
  groups_api::set_group_record_searchable(group_id, false);

  // The photo is the page's local preview until its upload lands, so the
  // service is not told of it here.
  groups_api::NewGroupFields fields;
  // The service gets the same id and the same second of creation as the local row, so both
  // describe one group. An empty bio is left unset instead of being sent as an empty string.
  fields.group_id = group_id;
  fields.name = std::string(name);
  if (!bio.empty()) fields.bio = std::string(bio);
  fields.created_at = group_lifecycle::rfc3339_of_unix_seconds(created_s);
  identity::spawn_for_session(group_lifecycle::create_group_with_default_channel(std::move(fields)));

  if (!photo.empty()) {
    groups_api::GROUP_PHOTOS.change([&](groups_api::GroupTextMap& photos) {
      photos[group_id] = photo;
      return true;
    });
    groups_api::save_group_photos();
  }
  // With no signed-in account the group is still made, but no roles or owner are recorded for it.
  if (const std::optional<std::string> own = identity::signed_in_account_id()) {
    group_members::set_member_roles_local(group_id, *own, {});
    group_members::record_group_owner_id(group_id, *own);
  }
  app_switches::schedule_user_state_push();
}

}  // namespace

void on_new_group_name_input(const HomeMenuState& s, std::string_view text) {
  s.new_group_name.set(std::string(models::first_chars(text, kNewGroupNameMax)));
}

void on_new_group_bio_input(const HomeMenuState& s, std::string_view text) {
  s.new_group_bio.set(std::string(models::first_chars(text, kNewGroupBioMax)));
}

void on_join_input(const HomeMenuState& s, std::string_view text) {
  s.join_code_input.set(std::string(text));
  s.join_error.set(std::string());
}

void on_new_group_photo_input(const HomeMenuState& s) {
  identity::spawn_for_session(
      pick_new_group_photo({.preview = s.new_group_photo, .staged = s.new_group_staged}));
}

std::optional<std::string> on_create_group_submit(const HomeMenuState& s, bool name_empty_at_render) {
  if (name_empty_at_render) return std::nullopt;
  // Everything is copied out of the signals before clear_new_group_form empties them. The name is
  // trimmed again because it may have changed since the render that set `name_empty_at_render`.
  const std::string name = models::trimmed(s.new_group_name.peek());
  const std::string bio = models::trimmed(s.new_group_bio.peek());
  const std::string photo = s.new_group_photo.peek().value_or(std::string());
  const std::optional<media_upload::PendingAttachment> staged = s.new_group_staged.peek();

  std::optional<std::string> created;
  if (!le_mode::is_le_mode_active() && !name.empty()) {
    created = models::random_uuid_v4();
    create_group_locally(*created, name, bio, photo);
  }
  // The staged item gets exactly one outcome: with a group made, its owner becomes "group-photo:"
  // plus the new id; without one it is discarded.
  if (staged) {
    if (created) {
      retarget_staged_group_photo(staged->id, std::string(kGroupPhotoOwner) + *created);
    } else {
      discard_staged_group_photo(staged->id);
    }
  }
  clear_new_group_form(s);
  return created;
}

void on_new_group_close(const HomeMenuState& s) {
  if (const auto staged = s.new_group_staged.peek()) discard_staged_group_photo(staged->id);
  clear_new_group_form(s);
}

void on_join_submit(const HomeMenuState& s) {
  // The flag is raised below before the task is spawned, so a second click that comes before the
  // next render stops here and starts no second join.
  if (s.join_in_flight.peek()) return;
  // The normalized code, not the typed text, goes to the join. Input that yields no code ends here
  // with the busy flag still down, so the user can correct it at once.
  const std::optional<std::string> code =
      oauth_deeplink::normalize_group_link_slug(models::trim_white_space(s.join_code_input.peek()));
  if (!code) {
    s.join_error.set(std::string(kJoinInvalidText));
    return;
  }
  s.join_in_flight.set(true);
  s.join_error.set(std::string());
  // The task receives the signals themselves, and this handler never lowers the busy flag after
  // raising it; that is left to the task.
  identity::spawn_for_session(
      join_by_link({.joining = s.join_in_flight, .link = s.join_code_input, .error = s.join_error}, *code));
}

void on_join_close(const HomeMenuState& s, bool busy_at_render) {
  if (busy_at_render) return;
  ui_flags::JOIN_GROUP_DIALOG_OPEN.set(false);
  s.join_code_input.set(std::string());
  s.join_error.set(std::string());
}

void on_search_result_open(const std::optional<FoundChat>& found, veltra::Signal<std::string> query,
                           veltra::Signal<std::string> error,
                           const veltra::Callback<std::string, std::string>& open_chat) {
  // A row without a chat leaves the dialog open and the query in place, so the error shows beside
  // the search it belongs to.
  if (!found) {
    error.set(std::string(kFoundChatMissingText));
    return;
  }
  query.set(std::string());
  error.set(std::string());
  ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false);
  if (open_chat) open_chat(found->chat_id, found->title);
}

}  // namespace tavik::chat_view::home_menu
