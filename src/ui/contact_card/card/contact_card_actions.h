#pragma once
// What the contact card's controls do, as named handlers over its state:
// each can be called without a click. `who` is what the last render read of
// the account (read_card_subject). Every write refuses in Law Enforcement
// mode with the toast; "Message" only while no inspection is selected.
// Server writes run as detached tasks and outlive the card. Main thread only.

#include <cstddef>
#include <string>

#include "src/ui/contact_card/card/contact_card.h"
#include "src/ui/contact_card/card/contact_card_state.h"

namespace tavik::contact_card {

// The more menu: "Report Profile", "Block" (behind the PIN gate) or
// "Unblock" (at once). Each closes the menu.
void toggle_menu(const ContactCardState& s);
void report_account(const ContactCardState& s, const CardSubject& who);
void block_or_unblock(const ContactCardState& s, const CardSubject& who);

// The relationship button (see relationship_step): removal goes through the
// type-confirm dialog while the PIN gate guards it, else starts at once;
// accepting opens the tag dialog with the sender's tags, adding it empty.
void press_relationship(const ContactCardState& s, const CardSubject& who);
// "Message": the direct chat with the account.
void open_direct_chat(const ContactCardProps& p, const CardSubject& who);

// The type-confirm dialog: typing, "Keep" (or the backdrop), and the go
// button, which needs the typed word and then asks the PIN gate.
void type_confirm_word(const ContactCardState& s, const std::string& typed);
void keep_friendship(const ContactCardState& s);
void confirm_removal(const ContactCardState& s, const CardSubject& who);

// The tag dialog: a tap on a tag, closing, and "Send Request" / "Accept
// Friend Request", which need one tag at least (accepting asks the PIN gate).
void toggle_tag_choice(const ContactCardState& s, const std::string& tag);
void close_tag_dialog(const ContactCardState& s);
void send_tag_choice(const ContactCardState& s, const ContactCardProps& p, const CardSubject& who);

// A friend's status tag, behind the PIN gate; the pencil scrolls to the
// tags and flashes them.
void toggle_status_tag(const std::string& account_id, const std::string& tag);
void point_at_status_tags();

// The private note: the pencil opens the editor on the shown note.
void edit_note(const ContactCardState& s);
void type_note(const ContactCardState& s, const std::string& text);
void cancel_note(const ContactCardState& s);
void save_note(const ContactCardState& s, const CardSubject& who);

void show_collection_page(const ContactCardState& s, std::size_t page);

void open_roles(const ContactCardState& s);
void close_roles(const ContactCardState& s);

}  // namespace tavik::contact_card
