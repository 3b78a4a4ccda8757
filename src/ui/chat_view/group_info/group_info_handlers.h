#pragma once
// What the Group Info card, the Welcome Lobby rules and the group's
// confirmation dialogs do: the profile editor's toggles, inputs and commits,
// the two switches, the link copy, the report, leave and disband, and the
// rules (agree, the agreement switch, un-agree, retry, the terms editor).
// Profile edits without the power are ignored silently; the tasks they start
// report their own outcome. A task outlives the view and writes into it only
// while the view lives. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/ui/chat_view/group_info/group_info_state.h"

namespace tavik::chat_view::group_info {

inline constexpr std::size_t kGroupNameMax = 50;
inline constexpr std::size_t kGroupBioMax = 120;
inline constexpr std::size_t kGroupTermsMax = 2000;
inline constexpr std::string_view kEditingName = "group_name";
inline constexpr std::string_view kEditingBio = "group_bio";
inline constexpr std::string_view kEditingTerms = "group_terms";

// The powers the card asks for: the profile rows and the switches.
inline constexpr std::string_view kManageChannels = "Manage channels";
inline constexpr std::string_view kEditGroupInfo = "Edit group info";

// The pencils: with "Manage channels" a tap opens the field's editor on the
// committed text, or closes the open one without saving; without it nothing.
void on_edit_group_name_tap(const GroupInfoState& s, std::string_view group_id);
void on_edit_group_bio_tap(const GroupInfoState& s, std::string_view group_id);
// The rules editor opens (or closes) the same way, without a power check,
// seeded from the group's current terms.
void on_edit_group_terms_tap(const GroupInfoState& s, std::string_view group_id);

// The inputs, cut to their limits in characters.
void on_group_name_input(const GroupInfoState& s, std::string_view text);
void on_group_bio_input(const GroupInfoState& s, std::string_view text);
void on_group_terms_input(const GroupInfoState& s, std::string_view text);

// Enter or blur of the name: a trimmed name of 2 characters or more is
// committed and saved; a shorter one brings the committed name back and
// saves nothing. The editor closes either way.
void on_save_group_name(const GroupInfoState& s, std::string_view group_id);
// "Save" or blur of the bio: the trimmed text (empty too) is committed and
// saved; the editor closes.
void on_save_group_field(const GroupInfoState& s, std::string_view group_id);
// The rules editor's save: the group's terms entry is set (removed when
// empty) and stored, the terms alone are sent and, once the service took
// them, the group's configuration is pushed; a failure is silent.
void on_save_group_terms(const GroupInfoState& s, std::string_view group_id);

// The switches, only with "Edit group info" (decided when the card
// rendered): the opposite value is stored at once, then confirmed or put
// back by the task.
void on_group_link_toggle(std::string_view group_id, bool may_edit);
void on_searchable_toggle(std::string_view group_id, bool may_edit);

// Copy URL: the copied mark rises for a moment and the link goes to the
// clipboard.
void on_copy_group_url(const GroupInfoChat& c, std::string_view group_id);

void on_report_group_tap(std::string_view group_id, std::string_view group_name);

// Leave, and the disband dialog's confirm (only when the dialog says the
// typed sentence matches: then the dialog shuts and its text is cleared).
// The request runs on its own; once the group is gone, the view's back runs
// while the view lives.
void on_leave_group_tap(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id);
void on_disband_tap(const GroupInfoState& s);
void on_disband_confirm(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id,
                        bool matches);

// The rules: "agree", the agreement switch, the un-agree dialog's confirm,
// and "Retry" (`agreed` as the card rendered: the un-agree dialog again, else
// the grant again).
void on_agree_rules_tap(std::string_view group_id);
void on_agreement_toggle(std::string_view group_id, bool on);
void on_unagree_confirm(const GroupInfoState& s, std::string_view group_id);
void on_agreement_retry(const GroupInfoState& s, std::string_view group_id, bool agreed);

}  // namespace tavik::chat_view::group_info
