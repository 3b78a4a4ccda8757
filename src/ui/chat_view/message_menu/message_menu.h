#pragma once
// The long-press message menu's area of the chat view, as the frame sees it:
// the area's state and what it takes of the view (message_menu_state.h), the
// menu and the two sheets it opens for the frame's slots, and what the rest
// of the view shares with it: the reaction toggle (reaction_toggle.h), the
// name a reply quotes, and the report of a person that the header's own
// "Report" goes through. Main thread only.

#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/moderation/reports.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "src/ui/chat_view/message_menu/reaction_toggle.h"
#include "veltra/vdom/element.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The menu: a dimmed backdrop and a bottom sheet with the quick reactions,
// the top group (reply, forward, delete, see who emoted, gift) and the
// bottom card (copy, save, pin, mention, report, member moderation, copy
// link). Shown while `menu_target` holds a message and the user may post in
// the chat (`may_post`); nothing otherwise.
veltra::Element message_menu(const MessageMenuProps& p, const MessageMenuState& s, bool may_post);

// The reactions sheet ("See who emoted"): who reacted to one message, one
// tab per emoji. Nothing while no message is chosen.
veltra::Element reactions_sheet(const MessageMenuProps& p, const MessageMenuState& s);

// The forward sheet's slot: the sheet with its target rows (a group row
// expands into its channels), the "Copied!" pill, and the "Forward" notice
// dialog.
veltra::Element forward_slot(const MessageMenuProps& p, const MessageMenuState& s);

// Who wrote the message, as the menu names them: the own label for an own
// message; in a group the record's sender name, else the sender account's
// display name when it is not an account id, else "Member"; in the Home chat
// the writer of a line from a direct chat, else the line's header, else
// "Home"; in any other chat the title.
// "Member" for a message that is not listed.
std::string menu_author_label(std::string_view chat_id, std::string_view title, bool is_group,
                              const wire::ChatMessage* message);

// Reporting: a gift is never reported, and a person is reported only for a
// message of theirs.
inline constexpr std::string_view kGiftNotReportableText = "Brainrot messages can't be reported.";
inline constexpr std::string_view kReportNoPeerMessageText =
    "There\u2019s no message from this person to report yet.";
// The failed-report dialog with `text` as its reason.
void refuse_report(std::string_view text);
// Submits the report in a detached task; the submission shows its own
// outcome.
void start_report(api::ReportTarget target);

}  // namespace tavik::chat_view
