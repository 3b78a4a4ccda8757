/*
 * Turns taps, typing and commits in the Group Info view into state changes and requests. One
 * editing_field names the open editor, so opening one shuts another: a tap copies the committed
 * text into a draft signal, typing stores a shortened draft, and a save commits it and clears
 * editing_field. Changes are made locally first and then sent in session tasks, which get their
 * own copies of the group id because the string_view parameters may not live that long.
 */
#include "src/ui/chat_view/group_info/group_info_handlers.h"

#include <functional>
#include <string>
#include <utility>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_view/group_info/group_rules_card.h"
#include "src/ui/chat_view/group_info/group_settings_tasks.h"
#include "src/ui/groups_api/group_link_flag.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/group_update.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_config_sync/group_profile.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/moderation_flow/moderation_flow.h"
#include "src/ui/state/role_sync/agreed_role.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::group_info {

namespace {

// Opens `field`'s editor on `committed`, or closes it when it is the open one.
void toggle_editor(const GroupInfoState& s, std::string_view field,
                   const veltra::Signal<std::string>& pending, const std::string& committed) {
  // Closing by a second tap commits nothing, and the next opening overwrites the draft with the
  // committed text.
  if (s.editing_field.peek() == field) {
    s.editing_field.set(std::string());
    return;
  }
  // The draft is filled before the editor opens, so the editor does not appear with text from an
  // earlier session.
  pending.set(committed);
  s.editing_field.set(std::string(field));
}

// A group without an entry reads as empty text, so its editor opens blank.
std::string current_terms(std::string_view group_id) {
  const auto& terms = groups_api::GROUP_TERMS.peek();
  const auto it = terms.find(group_id);
  return it == terms.end() ? std::string() : it->second;
}

// After leaving or disbanding: the view's back, while the view lives.
std::function<void()> back_while_alive(const GroupInfoChat& c, const GroupInfoState& s) {
  // The callback runs after a request, when the view may be gone. The disband_open signal is
  // captured only to tell whether the view still lives; its value is not read. An unset on_back is
  // skipped.
  return [back = c.on_back, alive = s.disband_open] {
    if (alive.alive() && back) back();
  };
}

}  // namespace

void on_edit_group_name_tap(const GroupInfoState& s, std::string_view group_id) {
  if (!groups_api::self_has_power(group_id, kManageChannels)) return;
  toggle_editor(s, kEditingName, s.group_name_edit, s.group_name_text.peek());
}

void on_edit_group_bio_tap(const GroupInfoState& s, std::string_view group_id) {
  if (!groups_api::self_has_power(group_id, kManageChannels)) return;
  toggle_editor(s, kEditingBio, s.group_bio_edit, s.group_bio_text.peek());
}

void on_edit_group_terms_tap(const GroupInfoState& s, std::string_view group_id) {
  // The pencil shows only with the power; the handler asks again, as the
  // name and bio editors do.
  if (!groups_api::self_has_power(group_id, kEditWelcomeLobby)) return;
  toggle_editor(s, kEditingTerms, s.group_terms_edit, current_terms(group_id));
}

void on_group_name_input(const GroupInfoState& s, std::string_view text) {
  // The cut counts characters, not bytes, so an emoji is not split: 55 typed characters become the
  // first 50.
  s.group_name_edit.set(std::string(models::first_chars(text, kGroupNameMax)));
}

void on_group_bio_input(const GroupInfoState& s, std::string_view text) {
  s.group_bio_edit.set(std::string(models::first_chars(text, kGroupBioMax)));
}

void on_group_terms_input(const GroupInfoState& s, std::string_view text) {
  s.group_terms_edit.set(std::string(models::first_chars(text, kGroupTermsMax)));
}

void on_save_group_name(const GroupInfoState& s, std::string_view group_id) {
  // Enter and blur both land here; a blur after Enter finds the editor shut.
  if (s.editing_field.peek() != kEditingName) return;
  const std::string name = models::trimmed(s.group_name_edit.peek());
  s.editing_field.set(std::string());
  // Counted after trimming, so " A " is 1 character and is refused. The draft returns to the
  // committed name and nothing is sent.
  if (models::char_count(name) < 2) {
    s.group_name_edit.set(s.group_name_text.peek());
    return;
  }
  s.group_name_text.set(name);
  s.group_name_edit.set(name);
  // Only the name is passed; the nullopt stands for the bio, which this save does not touch. The
  // bio save does the reverse.
  group_config_sync::save_group_profile(group_id, name, std::nullopt);
}

void on_save_group_field(const GroupInfoState& s, std::string_view group_id) {
  if (s.editing_field.peek() != kEditingBio) return;
  // There is no minimum here, so a bio of spaces is committed as empty.
  const std::string bio = models::trimmed(s.group_bio_edit.peek());
  s.editing_field.set(std::string());
  s.group_bio_text.set(bio);
  s.group_bio_edit.set(bio);
  group_config_sync::save_group_profile(group_id, std::nullopt, bio);
}

void on_save_group_terms(const GroupInfoState& s, std::string_view group_id) {
  // Unlike the name and bio, the terms are kept exactly as typed, outer spaces included.
  const std::string text = s.group_terms_edit.peek();
  groups_api::GROUP_TERMS.with_mut([&](groups_api::GroupTextMap& terms) {
    // Empty terms remove the entry instead of storing an empty one; current_terms() reads both the
    // same way.
    if (text.empty()) {
      terms.erase(std::string(group_id));
    } else {
      terms[std::string(group_id)] = text;
    }
  });
  groups_api::save_group_terms();
  identity::spawn_for_session([group = std::string(group_id), text]() -> veltra::Task<void> {
    groups_api::GroupChanges changes;
    changes.terms = text;
    auto saved = co_await groups_api::update_group(group, std::move(changes));
    // The group's configuration is pushed only once the update has succeeded.
    if (saved) group_config_sync::push_group_config(group);
  });
  s.editing_field.set(std::string());
}

void on_group_link_toggle(std::string_view group_id, bool may_edit) {
  if (!may_edit) return;
  // Read before the local flip, because the task is given both values: with the link off, the
  // local flag becomes true and the task gets true as new and false as previous.
  const bool previous = groups_api::group_link_enabled_of(group_id);
  group_config_sync::set_local_group_link_enabled(group_id, !previous);
  identity::spawn_for_session(set_group_link_enabled(std::string(group_id), !previous, previous));
}

void on_searchable_toggle(std::string_view group_id, bool may_edit) {
  if (!may_edit) return;
  // Has to precede the local change as well, or the task would get the new value twice.
  const bool previous = groups_api::group_open_flag(group_id);
  groups_api::set_group_record_searchable(group_id, !previous);
  identity::spawn_for_session(set_group_searchable(std::string(group_id), !previous, previous));
}

void on_copy_group_url(const GroupInfoChat& c, std::string_view group_id) {
  copy_group_link_of(group_id, c.copied);
}

void on_report_group_tap(std::string_view group_id, std::string_view group_name) {
  identity::spawn_for_session(
      [target = moderation_flow::group_report_target(group_id, group_name)]() -> veltra::Task<void> {
        (void)co_await moderation_flow::submit_group_report(target);
      });
}

void on_leave_group_tap(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id) {
  identity::spawn_for_session(group_lifecycle::leave_group(std::string(group_id), back_while_alive(c, s)));
}

void on_disband_tap(const GroupInfoState& s) {
  // Clears the confirmation text of an earlier attempt before the dialog shows.
  s.disband_text.set(std::string());
  s.disband_open.set(true);
}

void on_disband_confirm(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id,
                        bool matches) {
  if (!matches) return;
  // Closing the dialog below sets disband_open to false but does not end the signal's life, so the
  // way back still works once the group is disbanded.
  identity::spawn_for_session(group_lifecycle::disband_group(std::string(group_id), back_while_alive(c, s)));
  s.disband_open.set(false);
  s.disband_text.set(std::string());
}

void on_agree_rules_tap(std::string_view group_id) { role_sync::grant_agreed_role(group_id); }

void on_agreement_toggle(std::string_view group_id, bool on) {
  if (on) {
    role_sync::grant_agreed_role(group_id);
  } else {
    role_sync::revoke_agreed_role(group_id);
  }
}

void on_unagree_confirm(const GroupInfoState& s, std::string_view group_id) {
  role_sync::revoke_agreed_role(group_id);
  s.unagree_open.set(false);
}

void on_agreement_retry(const GroupInfoState& s, std::string_view group_id, bool agreed) {
  // Withdrawing an agreement goes through the confirmation dialog, and on_unagree_confirm() does
  // the revoking. Granting needs no confirmation and is tried again at once.
  if (agreed) {
    s.unagree_open.set(true);
    return;
  }
  role_sync::grant_agreed_role(group_id);
}

}  // namespace tavik::chat_view::group_info
