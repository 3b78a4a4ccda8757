/*
 * Builds the chat view's three overlays and turns their confirm clicks into tasks. Whether one
 * shows depends on its own optional signal: each builder reads it, returns an empty element when
 * it holds nothing, and otherwise fills a card that dialog() wraps in an overlay. Closing always
 * means setting that signal to nullopt, whether by backdrop, button or confirm. A confirm copies
 * the target out, clears the signal and only then spawns the task for the session, so the dialog
 * never waits for the service.
 */
#include "src/ui/chat_view/group_info/member_dialogs.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {

namespace {

// Index of "Permanent", the last entry of kMutePillLabels. The pill loop runs up to it and the
// texts switch wording at it, so it has to move together with that array and with the tables in
// mute_duration_ms and mute_duration_label.
constexpr std::uint8_t kPermanentIndex = 4;

// The higher z_index puts the notice above a mute or kick dialog (5199 against 5099) should both
// signals be set at once.
constexpr components::OverlayLook kNoticeBackdrop{
    .z_index = 5199, .backdrop = "rgba(0,0,0,0.45)", .padding = "20px"};
constexpr components::OverlayLook kMemberBackdrop{
    .z_index = 5099, .backdrop = "rgba(0,0,0,0.55)", .padding = "20px"};
// Both card styles take exactly three values, which dialog() fills in this order: background, text
// colour, border colour.
constexpr const char* kNoticeCard =
    "background: {}; color: {}; border: 0.5px solid {}; border-radius: 14px; padding: 22px 22px 18px; "
    "max-width: 320px; width: 100%; text-align: center; box-shadow: 0 12px 32px rgba(0,0,0,0.45);";
constexpr const char* kMemberCard =
    "background: {}; color: {}; border: 0.5px solid {}; border-radius: 14px; padding: 22px 22px 18px; "
    "max-width: 360px; width: 100%; box-shadow: 0 12px 32px rgba(0,0,0,0.45); display: flex; "
    "flex-direction: column; gap: 12px;";
constexpr const char* kNoticeTitle = "font-size: 17px; font-weight: 700; margin-bottom: 8px;";
constexpr const char* kNoticeText = "font-size: 13px; line-height: 1.5; color: {}; margin-bottom: 14px;";
constexpr const char* kNoticeButton =
    "padding: 10px 14px; border-radius: 10px; background: {}; color: white; font-size: 14px; font-weight: "
    "700; cursor: pointer;";
constexpr const char* kMemberTitle = "font-size: 16px; font-weight: 700;";
constexpr const char* kSentence = "font-size: 13px; line-height: 1.45; color: {};";
constexpr const char* kSentenceBold = "color: {}; font-weight: 700;";
constexpr const char* kPillRow = "display: flex; gap: 6px; flex-wrap: wrap;";
// Takes background, text colour and border colour; mute_dialog passes the accent for the chosen
// pill and a transparent ground for the others.
constexpr const char* kPill =
    "flex: 1 1 auto; min-width: 56px; text-align: center; padding: 8px 6px; border-radius: 999px; "
    "font-size: 12px; font-weight: 700; cursor: pointer; background: {}; color: {}; border: 1px solid {};";
constexpr const char* kConfirmButton =
    "appearance: none; -webkit-appearance: none; padding: 10px 14px; border-radius: 8px; background: {}; "
    "color: white; font-size: 13px; font-weight: 700; line-height: 1; border: 0; cursor: pointer; "
    "font-family: inherit;";
constexpr const char* kCancelButton =
    "appearance: none; -webkit-appearance: none; padding: 10px 14px; border-radius: 8px; background: "
    "transparent; color: {}; font-size: 13px; font-weight: 600; line-height: 1; border: 0.5px solid {}; "
    "cursor: pointer; font-family: inherit;";
constexpr const char* kKickRed = "#FF3B30";
constexpr const char* kButtonRow = "display: flex; gap: 8px; justify-content: flex-end;";

using palette::kAccent;
using palette::kAccentFill;
using palette::kBgPrimary;
using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

// Wraps a finished card in the overlay shared by all three dialogs. T is whatever the signal holds
// (a text or a MemberTarget); only its absence matters here, since closing just stores nullopt.
// The card style arrives as a run-time pointer, hence fmt::runtime: its placeholders are not
// checked when compiling, and a style that asks for more than the three values given throws when
// the dialog is drawn.
template <typename T>
veltra::Element dialog(const components::OverlayLook& look, const char* card_style, std::string_view test_id,
                       veltra::Signal<std::optional<T>> state, std::vector<veltra::Element> card) {
  // Backdrop and card get separate test ids, for example "mute-dialog-backdrop" and "mute-dialog".
  const std::string backdrop_test = std::string(test_id) + "-backdrop";
  return components::overlay(
      {.name = test_id,
       .look = look,
       .on_close = [state] { state.set(std::nullopt); },
       .card_style = fmt::format(fmt::runtime(card_style), kBgPrimary, kTextPrimary, kSeparator),
       .backdrop_test = backdrop_test,
       .card_test = test_id},
      std::move(card));
}

// Shared by the mute and kick dialogs, so both cancel buttons carry the same test id. Cancelling
// clears the target only; a chosen mute duration stays in its signal.
veltra::Element cancel_button(veltra::Signal<std::optional<MemberTarget>> target) {
  using namespace veltra::html;
  return button({attr("data-app-test", "member-dialog-cancel"),
                 style(fmt::format(kCancelButton, kTextPrimary, kSeparator)),
                 on_click([target] { target.set(std::nullopt); })},
                "Cancel");
}

veltra::Element mention_notice(const veltra::Signal<std::optional<std::string>>& mention_blocked) {
  using namespace veltra::html;
  // The text is both the switch and the content: no value means no notice, while any value, even
  // an empty one, shows the card.
  const auto text = mention_blocked.read();
  if (!text) return veltra::empty();
  std::vector<veltra::Element> card;
  card.push_back(div({style(kNoticeTitle)}, "Can't mention"));
  card.push_back(div({style(fmt::format(kNoticeText, kTextSecondary))}, *text));
  card.push_back(
      div({attr("data-app-test", "mention-notice-ok"), style(fmt::format(kNoticeButton, kAccentFill)),
           on_click([blocked = mention_blocked] { blocked.set(std::nullopt); })},
          "OK"));
  return dialog(kNoticeBackdrop, kNoticeCard, "mention-notice", mention_blocked, std::move(card));
}

// Draws the pills, the sentence and the confirm label from one clamped index, so the three always
// agree on the duration shown.
veltra::Element mute_dialog(const GroupInfoChat& c, const GroupInfoState& s) {
  using namespace veltra::html;
  const auto target = s.mute_target.read();
  if (!target) return veltra::empty();
  // Clamps before the index is used: a stored 9 becomes 4 and lights the "Permanent" pill.
  // on_mute_confirm passes the raw value on, which still agrees, because mute_duration_ms treats
  // everything from 4 up as permanent.
  const std::uint8_t chosen = std::min<std::uint8_t>(s.mute_duration.read(), kPermanentIndex);
  const MuteSentence sentence = mute_sentence(target->member, chosen);
  std::vector<veltra::Element> pills;
  for (std::uint8_t i = 0; i <= kPermanentIndex; ++i) {
    const bool on = i == chosen;
    // The test id holds the label itself, spaces included, as in "mute-pill-1 week".
    pills.push_back(div({attr("data-app-test", fmt::format("mute-pill-{}", kMutePillLabels[i])),
                         style(fmt::format(kPill, on ? kAccent : "transparent", on ? "white" : kTextPrimary,
                                           on ? kAccent : kSeparator)),
                         on_click([duration = s.mute_duration, i] { duration.set(i); })},
                        std::string(kMutePillLabels[i])));
  }
  std::vector<veltra::Element> card;
  card.push_back(div({style(kMemberTitle)}, fmt::format("Mute {}?", target->member)));
  // Three spans so that only the duration is bold. The spaces around it belong to the outer
  // pieces, which mute_sentence ends and starts with a blank.
  card.push_back(div({attr("data-app-test", "mute-sentence"), style(fmt::format(kSentence, kTextSecondary))},
                     span(sentence.before),
                     span({style(fmt::format(kSentenceBold, kTextPrimary))}, sentence.duration),
                     span(sentence.after)));
  card.push_back(div({style(kPillRow)}, std::move(pills)));
  // The click handler copies c and s, because it runs after this call has returned and the
  // references may be gone by then.
  card.push_back(
      div({style(kButtonRow)}, cancel_button(s.mute_target),
          button({attr("data-app-test", "mute-confirm"), style(fmt::format(kConfirmButton, kAccentFill)),
                  on_click([c, s] { on_mute_confirm(c, s); })},
                 mute_confirm_label(chosen))));
  return dialog(kMemberBackdrop, kMemberCard, "mute-dialog", s.mute_target, std::move(card));
}

// Has the same frame as the mute dialog but no choice to make, so the target is all it reads from
// the state.
veltra::Element kick_dialog(const GroupInfoChat& c, const GroupInfoState& s) {
  using namespace veltra::html;
  const auto target = s.kick_target.read();
  if (!target) return veltra::empty();
  std::vector<veltra::Element> card;
  card.push_back(div({style(kMemberTitle)}, fmt::format("Kick {}?", target->member)));
  card.push_back(
      div({style(fmt::format(kSentence, kTextSecondary))},
          fmt::format("{} will be removed from this group. They\u2019ll need a fresh invite to rejoin.",
                      target->member)));
  card.push_back(
      div({style(kButtonRow)}, cancel_button(s.kick_target),
          button({attr("data-app-test", "kick-confirm"), style(fmt::format(kConfirmButton, kKickRed)),
                  on_click([c, s] { on_kick_confirm(c, s); })},
                 fmt::format("Kick {}", target->member))));
  return dialog(kMemberBackdrop, kMemberCard, "kick-dialog", s.kick_target, std::move(card));
}

}  // namespace

// Index 1 gives "Mute for 1 week"; 4 and anything above give "Mute permanently". The early return
// also keeps the array access in range.
std::string mute_confirm_label(std::uint8_t duration_index) {
  if (duration_index >= kPermanentIndex) return "Mute permanently";
  return fmt::format("Mute for {}", kMutePillLabels[duration_index]);
}

// The permanent form needs its own wording because its label is an adverb: "messages here
// permanently" against "messages here for 1 week". Only the timed form promises that the mute
// lifts itself.
MuteSentence mute_sentence(std::string_view member, std::uint8_t duration_index) {
  if (duration_index >= kPermanentIndex) {
    return {fmt::format("{} won\u2019t be able to send messages here ", member),
            std::string(mute_duration_label(duration_index)),
            " (they can still read). This mute has no expiry \u2014 it stays until you lift it."};
  }
  return {fmt::format("{} won\u2019t be able to send messages here for ", member),
          std::string(mute_duration_label(duration_index)),
          " (they can still read). It auto-expires \u2014 the mute lifts itself, and you can lift it early."};
}

void on_mute_confirm(const GroupInfoChat& c, const GroupInfoState& s) {
  // Takes a copy of the target, which is needed because the next step empties the signal. A second
  // click that arrives after that finds no target and starts nothing.
  auto target = s.mute_target.peek();
  if (!target) return;
  s.mute_target.set(std::nullopt);
  // The duration is read now, so a pill tapped later cannot change a mute already confirmed. The
  // lambda is not a coroutine itself: it copies its captures into the task's by-value parameters,
  // which live in the task's own frame.
  identity::spawn_for_session(
      [conversation = c.conversation, target = std::move(*target), duration = s.mute_duration.peek()] {
        return mute_member_task(conversation, target, duration);
      });
}

// Follows the same order as on_mute_confirm: copy, close, spawn. The names in the task come from
// the copy, not from the cleared signal.
void on_kick_confirm(const GroupInfoChat& c, const GroupInfoState& s) {
  auto target = s.kick_target.peek();
  if (!target) return;
  s.kick_target.set(std::nullopt);
  identity::spawn_for_session([conversation = c.conversation, target = std::move(*target)] {
    return kick_member_task(conversation, target);
  });
}

veltra::Element member_dialogs(const GroupInfoChat& c, const GroupInfoState& s,
                               const veltra::Signal<std::optional<std::string>>& mention_blocked) {
  // All three are placed in the tree each time; those whose signal is empty contribute an empty
  // element.
  return veltra::fragment({mention_notice(mention_blocked), mute_dialog(c, s), kick_dialog(c, s)});
}

}  // namespace tavik::chat_view::group_info
