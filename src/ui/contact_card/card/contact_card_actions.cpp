/*
 * Turns the card's clicks and typing into signal changes and session tasks. A handler that writes
 * to an account first checks for Law Enforcement mode, then in most cases passes through a pin
 * gate, and only the gate's callback starts the task. Handlers that only type, page, open or close
 * skip both steps. Removals and friend requests take two calls: press_relationship sets up and
 * opens a dialog, and confirm_removal or send_tag_choice later acts on what was entered there.
 */
#include "src/ui/contact_card/card/contact_card_actions.h"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/models/white_space.h"
#include "src/ui/contact_card/card/contact_notes.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_actions.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/report_profile.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"

namespace tavik::contact_card {

namespace {

// Dumping the id as JSON gives a quoted and escaped string that is also a valid JavaScript
// literal. If no element has the id, the script does nothing.
std::string pencil_script(std::string_view element_id) {
  return "const el = document.getElementById(" + nlohmann::json(std::string(element_id)).dump() +
         "); if (el) { el.scrollIntoView({behavior: 'smooth', block: 'center'}); el.animate([{boxShadow: "
         "'0 0 0 2px var(--tc-accent)'}, {boxShadow: '0 0 0 0 transparent'}], {duration: 900, easing: "
         "'ease-out'}); }";
}

}  // namespace

void toggle_menu(const ContactCardState& s) { s.menu_open.set(!s.menu_open.peek()); }

void report_account(const ContactCardState& s, const CardSubject& who) {
  if (toast::refuse_in_le_mode()) return;
  s.menu_open.set(false);
  // An account known only by its handle has an empty id, which is passed as nullopt so that it is
  // not taken for a real one.
  identity::spawn_for_session(friend_state::report_profile_task(
      who.aid.empty() ? std::nullopt : std::optional<std::string>(who.aid), who.handle));
}

// Blocking goes through the gate, while unblocking starts at once. A refused click returns before
// the menu is closed.
void block_or_unblock(const ContactCardState& s, const CardSubject& who) {
  if (toast::refuse_in_le_mode()) return;
  s.menu_open.set(false);
  if (who.blocked) {
    // This runs right away, ahead of the task, whose result is not awaited here.
    friend_state::remove_blocked_user(who.aid);
    identity::spawn_for_session(friend_state::unblock_user_task(who.aid));
    return;
  }
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.block_user, "Block this user?", "Block", [aid = who.aid] {
    identity::spawn_for_session(friend_state::block_user_from_group(aid));
  });
}

void press_relationship(const ContactCardState& s, const CardSubject& who) {
  if (toast::refuse_in_le_mode()) return;
  const RelationshipStep step = relationship_step(who.rel);
  if (step == RelationshipStep::Delete || step == RelationshipStep::Cancel) {
    const std::string word = step == RelationshipStep::Delete ? "delete" : "cancel";
    // With this gate switched on, the typed-word dialog comes first and confirm_removal does the
    // rest. With it off, the removal starts immediately, without a dialog.
    if (pin_gate::OCD_GATE_SIGNALS.delete_friend.peek()) {
      // Clearing the old text before the kind opens the dialog keeps a word typed earlier from
      // making the button ready at once.
      s.confirm_typed.set(std::string());
      s.confirm_kind.set(word);
    } else {
      friend_state::spawn_friendship_removal(word, who.aid);
    }
    return;
  }
  if (step == RelationshipStep::Accept) {
    const auto& stored = friend_state::FRIEND_TAGS.peek();
    auto it = stored.find(who.aid);
    // Accepting starts from the tags already stored for this account; a new request starts with
    // none.
    s.tags.set(it == stored.end() ? std::vector<std::string>() : it->second);
    s.tag_accept.set(true);
  } else {
    s.tags.set({});
    s.tag_accept.set(false);
  }
  // The dialog opens last, when its tags and its mode are already set.
  s.tag_open.set(true);
}

void open_direct_chat(const ContactCardProps& p, const CardSubject& who) {
  if (le_mode::is_le_mode_active() && !le_mode::is_le_inspecting()) {
    toast::show_toast(le_mode::kLeModeRefusalText);
    return;
  }
  p.open_chat(who.aid, who.name);
}

void type_confirm_word(const ContactCardState& s, const std::string& typed) { s.confirm_typed.set(typed); }

void keep_friendship(const ContactCardState& s) {
  s.confirm_kind.set(std::string());
  s.confirm_typed.set(std::string());
}

void confirm_removal(const ContactCardState& s, const CardSubject& who) {
  // The button is only dimmed while the word is incomplete and still fires, so the word is checked
  // here.
  if (!confirm_word_typed(s.confirm_typed.peek())) return;
  if (toast::refuse_in_le_mode()) return;
  // The kind must be read before keep_friendship empties it; afterwards a cancelled request would
  // be handled as a deletion.
  const bool cancel = s.confirm_kind.peek() == "cancel";
  const std::string word = cancel ? "cancel" : "delete";
  keep_friendship(s);
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.delete_friend,
                      cancel ? "Cancel friend request?" : "Delete friend?",
                      cancel ? "Cancel request" : "Delete friend",
                      [word, aid = who.aid] { friend_state::spawn_friendship_removal(word, aid); });
}

void toggle_tag_choice(const ContactCardState& s, const std::string& tag) {
  s.tags.set(toggled_tag(s.tags.peek(), tag));
}

void close_tag_dialog(const ContactCardState& s) { s.tag_open.set(false); }

void send_tag_choice(const ContactCardState& s, const ContactCardProps& p, const CardSubject& who) {
  if (toast::refuse_in_le_mode()) return;
  std::vector<std::string> chosen = s.tags.peek();
  if (chosen.empty()) return;
  const std::string& aid = who.aid;
  if (s.tag_accept.peek()) {
    // The callback captures copies, the id included although aid is a reference, so it does not
    // depend on who still existing when the gate runs it.
    pin_gate::run_gated(
        pin_gate::OCD_GATE_SIGNALS.accept_friend, "Accept friend request?", "Accept",
        [aid, handle = who.handle, chosen] {
          identity::spawn_for_session(friend_state::accept_friend_request_task(aid, handle, chosen));
        });
    return;
  }
  friend_state::FriendRequestInput input;
  if (!aid.empty()) input.account_id = aid;
  // The handle falls back to the id, so it is empty only if both are unknown.
  input.handle = who.handle.empty() ? aid : who.handle;
  input.source = contacts::contact_source_for(aid).value_or("friend_request");
  input.tags = std::move(chosen);
  input.context_label = p.context_label;
  identity::spawn_for_session(friend_state::send_friend_request(std::move(input)));
  s.tag_open.set(false);
}

void toggle_status_tag(const std::string& account_id, const std::string& tag) {
  if (toast::refuse_in_le_mode()) return;
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.change_relationship, "Change friend relationship?", "Change",
                      [account_id, tag] { friend_state::toggle_friend_tag(account_id, tag, true); });
}

void point_at_status_tags() { veltra::evaluate(pencil_script("friend-status-chips")); }

void edit_note(const ContactCardState& s) {
  // Each edit starts from the saved note, replacing whatever an earlier draft left behind.
  s.note_edit.set(s.note_shown.peek());
  s.note_editing.set(true);
}

void type_note(const ContactCardState& s, const std::string& text) { s.note_edit.set(text); }

void cancel_note(const ContactCardState& s) {
  s.note_editing.set(false);
  s.note_edit.set(std::string());
}

void save_note(const ContactCardState& s, const CardSubject& who) {
  if (toast::refuse_in_le_mode()) return;
  const std::string text = s.note_edit.peek();
  store_contact_note(who.aid, text);
  // The shown note is updated along with the stored one, so the reading view has the new text as
  // soon as the editor closes.
  s.note_shown.set(text);
  s.note_editing.set(false);
}

// The number is stored unchecked; collection_card clamps it when drawing.
void show_collection_page(const ContactCardState& s, std::size_t page) { s.page.set(page); }

void open_roles(const ContactCardState& s) { s.roles_open.set(true); }

void close_roles(const ContactCardState& s) { s.roles_open.set(false); }

}  // namespace tavik::contact_card
