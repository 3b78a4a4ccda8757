/*
 * Builds the message bar of the chat view and the pieces around it. Each render works out one look
 * and one click context from the gate and the inspection mode, then hands them to the buttons and
 * the text area. Typed text leaves through the input handler, and this code reads it back from the
 * composer state only inside memos, which feed the suggestion lists and the counter. That split
 * keeps a keystroke from re-running the whole bar, so a direct read of the text in the component
 * body would undo it.
 */
#include "src/ui/chat_view/composer/composer.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "src/models/utf8.h"
#include "src/ui/chat_view/composer/composer_handlers.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/composer_slot.h"
#include "src/ui/chat_view/composer/composer_suggestions.h"
#include "src/ui/chat_view/composer_action_button/composer_action_button.h"
#include "src/ui/chat_view/typing_indicator/typing_indicator.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// Takes the background, the bottom margin and the inset, in that order. The inset needs a CSS
// unit: calc() rejects a bare 0 plus 8px, and the declaration would be dropped, leaving the 8px of
// the shorthand.
constexpr const char* kBar =
    "display: flex; align-items: flex-end; padding: 8px 12px; gap: 6px; background: {}; flex-shrink: 0; "
    "margin-bottom: {}; padding-bottom: calc({} + 8px);";
// The 4px bottom margin centres the 36px circle against a one-line pill of 44px: (44 - 36) / 2 =
// 4. As the bar aligns to its end, the button stays by the last line when the text grows.
constexpr const char* kRoundButton =
    "width: 36px; height: 36px; border-radius: 50%; background: {}; display: flex; align-items: center; "
    "justify-content: center; cursor: {}; opacity: {}; flex-shrink: 0; margin-bottom: 4px;";
constexpr const char* kIconBox = "width: 20px; height: 20px;";
constexpr const char* kPill =
    "flex: 1; background: {}; border-radius: 24px; padding: 0 14px; display: flex; align-items: flex-end; "
    "min-height: 44px;";
// One 22px line plus the 11px margins above and below gives the pill's 44px minimum height. The
// 220px cap is ten such lines, so change these numbers together.
constexpr const char* kTextArea =
    "flex: 1 1 auto; width: 100%; min-width: 0; border: none; background: transparent; outline: none; "
    "font-size: 16px; font-family: inherit; line-height: 22px; height: 22px; max-height: 220px; resize: "
    "none; "
    "overflow-y: hidden; color: {}; caret-color: {}; -webkit-appearance: none; appearance: none; padding: 0; "
    "margin: 11px 0; cursor: text; touch-action: auto; overflow-wrap: normal; word-break: normal; "
    "text-align: "
    "left;";
constexpr const char* kEmojiButton =
    "width: 22px; height: 22px; cursor: {}; opacity: {}; flex-shrink: 0; margin-left: 4px; margin-bottom: "
    "11px;";
constexpr const char* kCounter =
    "text-align: right; font-size: 11px; padding: 0 16px 4px; font-weight: {}; color: {};";

// Disabling is only visual here: the cursor and the opacity change while the click listener stays
// attached.
std::string_view cursor_of(bool disabled) { return disabled ? "not-allowed" : "pointer"; }
std::string_view opacity_of(bool disabled) { return disabled ? "0.45" : "1"; }

// A round button of the bar (attach, gift): greyed while disabled, still
// clickable so that its handler can say why.
veltra::Element round_button(std::string_view test_id, bool disabled, std::string tip, components::Icon which,
                             std::string_view stroke_width, veltra::html::Attr click) {
  using namespace veltra::html;
  // The icon goes in as raw markup, so it must come from components::icon and not from text a user
  // can write.
  return div({attr("data-app-test", test_id),
              style(fmt::format(kRoundButton, "#383A40", cursor_of(disabled), opacity_of(disabled))),
              title(std::move(tip)), std::move(click)},
             span({style(kIconBox), dangerous_inner_html(components::icon(
                                        which, {.color = "#949BA4", .stroke_width = stroke_width}))}));
}

// Carries the memo itself and not its value, so the read happens in CounterLine and not in
// Composer.
struct CounterLineProps {
  veltra::Memo<std::optional<ComposerCounter>> shown;
  bool operator==(const CounterLineProps&) const = default;
};

// The counter on a line of its own: a key that changes the count re-renders
// only this line, and a key far from the cap renders nothing.
veltra::Element CounterLine(const CounterLineProps& p) {
  using namespace veltra::html;
  const std::optional<ComposerCounter>& shown = p.shown.read();
  if (!shown) return veltra::empty();
  return div(
      {attr("data-app-test", "composer-counter"), style(fmt::format(kCounter, shown->weight, shown->color))},
      shown->text);
}

}  // namespace

veltra::Element Composer(const ComposerProps& p) {
  using namespace veltra::html;
  const ComposerState& s = p.state;
  // The text is read here only: the composer's own body does not run per key.
  const auto counter = veltra::use_memo([s] {
    // The GIF is read inside the memo too, so staging one moves the cap from 4096 to 1024 and the
    // count is judged anew without a keystroke.
    return composer_counter(models::char_count(s.composer_text.read()),
                            composer_max_chars(s.pending_gif.read().has_value()));
  });
  const bool inspection = le_mode::is_le_mode_active();
  const ComposerLook look = composer_look(p.gate, inspection);
  // Handlers run after this render has returned, so each lambda copies the context instead of
  // referring to the props. It holds the same gate and inspection value that the look was made
  // from.
  const ComposerContext context{p.chat_id, p.gate, inspection, s, p.conversation.chat_key};
  const bool gif_pending = s.pending_gif.read().has_value();
  const std::size_t max = composer_max_chars(gif_pending);
  const std::string_view inset = bottom_inset(p.embedded);

  // Stays empty in the home or own notes chat, yet still fills its place in the fragment below.
  veltra::Element typing = veltra::empty();
  if (!p.gate.is_home_or_self) {
    typing = veltra::component(typing_indicator::TypingIndicator, {.group_id = p.group_key,
                                                                   .peer_name = p.title,
                                                                   .chat_id = p.conversation.chat_key,
                                                                   .is_group = p.is_group});
  }

  // The text flag is passed on unread, while send_forced is true for a staged GIF even when no
  // text was typed. A click while disabled opens the notice details.
  composer_action_button::ComposerActionButtonProps action{
      .send_ready = s.composer_has_text,
      .send_forced = gif_pending,
      .disabled = look.disabled,
      .on_send = p.on_send,
      .on_voice = p.on_voice,
      .on_disabled_click = [context] { open_notice_details(context); }};

  // The text area is given no value, so setting the text signal alone does not change what it
  // shows; set_composer_text does that. It is made readonly and not disabled, because a readonly
  // field still receives the clicks that on_text_area_click handles.
  veltra::Element bar = div(
      {attr("data-app-test", "chat-composer-bar"),
       style(fmt::format(kBar, "var(--tc-input-bg)", p.embedded ? "8px" : "0px", inset))},
      round_button("composer-attach", look.attach_disabled, look.attach_title, components::Icon::Plus, "2.5",
                   on_click([context] { on_attach_click(context); })),
      round_button("composer-gift", look.gift_disabled, look.gift_title, components::Icon::Gift, "1.8",
                   on_click([context] { on_gift_click(context); })),
      div({style(fmt::format(kPill, "#383A40"))},
          textarea({id("chat-composer-input"), attr("rows", "1"), maxlength(max),
                    style(fmt::format(kTextArea, "#DBDEE1", "#DBDEE1")), readonly(look.read_only),
                    placeholder(look.placeholder), on_click([context] { on_text_area_click(context); }),
                    on_input([context](veltra::FormData& e) { on_composer_input(context, e.value); })}),
          span({attr("data-app-test", "composer-emoji"),
                style(fmt::format(kEmojiButton, cursor_of(look.emoji_disabled),
                                  opacity_of(look.emoji_disabled))),
                title(look.emoji_title), on_click([context] { on_emoji_click(context); }),
                dangerous_inner_html(components::icon(components::Icon::Emoji, {.stroke_width = "1.8"}))})),
      veltra::component(composer_action_button::ComposerActionButton, std::move(action)));

  // The mention and channel suggestion lists above the bar.
  const auto mentions = veltra::use_memo([s, peer_name = p.peer_display_name, chat_id = p.chat_id,
                                          is_group = p.is_group, group = p.group_key, title = p.title] {
    const std::string& peer = peer_name.read();
    // An empty peer name falls back to the chat title: with peer "" and title "Ann", the choices
    // are built for "Ann".
    return mention_choices_for_chat(s.composer_text.read(), chat_id, is_group, group,
                                    peer.empty() ? title : peer);
  });
  const auto channels = veltra::use_memo([s, is_group = p.is_group, group = p.group_key] {
    return channel_choices_for_group(s.composer_text.read(), is_group, group);
  });
  return veltra::fragment({veltra::component(MentionRows, {.choices = mentions, .state = s}),
                           veltra::component(ChannelRows, {.names = channels, .state = s}), std::move(typing),
                           std::move(bar), veltra::component(CounterLine, {.shown = counter})});
}

}  // namespace tavik::chat_view
