/*
 * Holds a compile-time table that pairs the wording of the PIN switches with the action keys that
 * identify them to the gate. There is no logic here: a reader walks the array front to back, and
 * array order is display order. The title and subtitle are text for the user, while the key is an
 * identifier of the kind settings_row_toggle hands to pin_gate::set_ocd_gate_enabled. Wording can
 * therefore change freely, but a changed key would name a different switch.
 */
#pragma once
// The switch rows of the page, in order: title, subtitle and action key.

#include <array>
#include <string_view>

namespace tavik::ocd_easy_on_brain {

// Three views and no owned text, so a row is cheap to copy and can be constexpr. The viewed
// characters must outlive the row: string literals do, a temporary std::string would not.
struct OcdGateRow {
  std::string_view title;
  // Long texts are written as adjacent literals, which the compiler joins with nothing between
  // them, so each piece carries its own trailing space: "Stops " "accidental " "deletes." becomes
  // "Stops accidental deletes."
  std::string_view subtitle;
  // Can't be derived from the title: "Edit account" goes with "edit_profile". A settings row also
  // uses its action as the element key, so keys must stay unique within the table.
  std::string_view key;
};

// The size is spelled out, so it has to change with the rows: a 27th row under a size of 26
// doesn't compile, while a removed row would leave an empty one at the end. A comma lost between
// two fields also compiles, as the two literals merge and the key is left empty. The outer braces
// are the std::array's, the inner ones those of the plain array inside it.
inline constexpr std::array<OcdGateRow, 26> kOcdGateRows = {{
    {"Delete message",
     "Tapping Delete on your own message prompts for the 6-digit PIN before the bubble is replaced. Stops "
     "accidental "
     "deletes.",
     "delete_message"},
    {"Delete friend",
     "Removing a friend (or cancelling a sent request) prompts for the 6-digit PIN. Stops accidental loss of "
     "the "
     "friendship.",
     "delete_friend"},
    {"Edit account",
     "Editing any account field \u2014 display name, bio, username, country, phone, email, status \u2014 "
     "prompts for "
     "the 6-digit PIN before the pencil opens the inline editor.",
     "edit_profile"},
    {"Change member role",
     "When you have the power to change someone else's role in a group, granting or revoking a power prompts "
     "for the "
     "6-digit PIN first. Stops accidental promotions or demotions.",
     "change_role"},
    {"Send brainrot",
     "Gifting a brainrot prompts for the 6-digit PIN before the item leaves your inventory. Stops accidental "
     "sends.",
     "send_brainrot"},
    {"Block user",
     "Blocking someone prompts for the 6-digit PIN before the block is applied. Stops an accidental block of "
     "a "
     "contact you want to keep.",
     "block_user"},
    {"Transfer group ownership",
     "Handing a group to a new owner prompts for the 6-digit PIN on top of the type-to-confirm step. The "
     "most "
     "irreversible group action.",
     "transfer_ownership"},
    {"Delete channel",
     "Deleting or archiving a channel prompts for the 6-digit PIN on top of the type-to-confirm step before "
     "it's "
     "removed.",
     "delete_channel"},
    {"Edit channel",
     "Entering channel edit mode, adding a channel, or turning @everyone on/off prompts for the 6-digit PIN "
     "first.",
     "edit_channel"},
    {"Lock on app open",
     "Every time Tavik Chat opens (or you log in), the whole app is locked behind your 6-digit PIN until you "
     "enter "
     "it. Protects an unlocked device.",
     "app_lock"},
    {"Change friend relationship",
     "Changing a friend's relationship / tier (e.g. Friend \u2192 Friend VIP \u2192 Friend VIP Family) "
     "prompts for "
     "the 6-digit PIN first.",
     "change_relationship"},
    {"Start voice / video call",
     "Tapping the voice- or video-call button prompts for the 6-digit PIN before the call rings out. Stops "
     "accidental "
     "calls.",
     "start_call"},
    {"Share screen",
     "Turning share screen ON during a call prompts for the 6-digit PIN before anything is broadcast. "
     "Turning it "
     "back off stays instant \u2014 the misclick worth stopping is the one that starts sharing.",
     "share_screen"},
    {"Accept friend request", "Accepting an incoming friend request prompts for the 6-digit PIN first.",
     "accept_friend"},
    {"Attach photo", "Attaching or sending a photo prompts for the 6-digit PIN.", "attach_photo"},
    {"Send file", "Sending a file or document prompts for the 6-digit PIN.", "send_file"},
    {"Send audio", "Sending an audio attachment prompts for the 6-digit PIN.", "send_audio"},
    {"Send voice message", "Sending a voice message prompts for the 6-digit PIN.", "send_voice"},
    {"Send GIF", "Sending a GIF prompts for the 6-digit PIN.", "send_gif"},
    {"Send location", "Sharing your current location prompts for the 6-digit PIN.", "send_location"},
    {"Send contact", "Sharing a contact prompts for the 6-digit PIN.", "send_contact"},
    {"Join call", "Joining an existing call prompts for the 6-digit PIN.", "join_call"},
    {"Send message to self",
     "Sending a text message to yourself (Home / Self notes) prompts for the 6-digit PIN.",
     "send_message_self"},
    {"Send message in 1-on-1", "Sending a text message in a 1-on-1 chat prompts for the 6-digit PIN.",
     "send_message_1on1"},
    {"Send message in group", "Sending a text message in a group chat prompts for the 6-digit PIN.",
     "send_message_group"},
    {"Lock login with PIN (2-step verify)",
     "After the email code, also require your 6-digit PIN. 3 wrong tries \u2192 start over. Stops anyone who "
     "guesses "
     "your email code.",
     "login_pin"},
}};

}  // namespace tavik::ocd_easy_on_brain
