/*
 * Turns the posting gate into what stands at the bottom of the chat. choose_composer_slot ranks
 * the rules, and composer_slot draws the bar for its answer. The composer itself is not built
 * here: its slot yields the same empty element as Nothing, so only choose_composer_slot tells the
 * two apart.
 */
#include "src/ui/chat_view/composer/composer_slot.h"

#include <fmt/format.h>

#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

// Filled in order with background, bottom inset and border colour. padding-bottom must follow the
// padding shorthand, which would otherwise reset it to 14px and lose the inset.
constexpr const char* kBar =
    "display: flex; align-items: center; gap: 10px; padding: 14px 16px; background: {}; flex-shrink: 0; "
    "padding-bottom: calc({} + 14px); border-top: 0.5px solid {};";
constexpr const char* kBarIcon = "width: 18px; height: 18px; display: inline-flex; color: {};";
constexpr const char* kBarText = "font-size: 13px; color: {}; line-height: 1.35;";

// The icon goes in as raw markup, the text as an ordinary child.
veltra::Element bar(std::string_view test_id, components::Icon icon, std::string text, bool embedded) {
  using namespace veltra::html;
  return div({attr("data-app-test", test_id),
              style(fmt::format(kBar, "var(--tc-input-bg)", bottom_inset(embedded), "var(--tc-separator)"))},
             span({style(fmt::format(kBarIcon, "#949BA4")),
                   dangerous_inner_html(components::icon(icon, {.stroke_width = "1.8"}))}),
             span({style(fmt::format(kBarText, "#949BA4"))}, std::move(text)));
}

}  // namespace

ComposerSlot choose_composer_slot(bool hide_composer, const PostingGate& gate) {
  if (hide_composer) return ComposerSlot::Nothing;
  if (gate.peer_blocked_me) return ComposerSlot::BlockedByPeerBar;
  // Other tags, such as GroupLocked, fall through and keep the composer unless composer_replaced
  // is set.
  if (gate.block_notice && gate.block_notice->tag == BlockTag::BlockedByMe)
    return ComposerSlot::BlockedByMeBar;
  if (gate.composer_replaced) return ComposerSlot::LockedChannelBar;
  return ComposerSlot::Composer;
}

std::string_view bottom_inset(bool embedded) {
  // The zero keeps its unit because kBar adds it to 14px inside calc(), where a bare 0 would be
  // invalid.
  return embedded ? "0px" : "var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px))";
}

veltra::Element composer_slot(bool hide_composer, bool embedded, const PostingGate& gate) {
  switch (choose_composer_slot(hide_composer, gate)) {
    case ComposerSlot::BlockedByPeerBar:
      return bar("chat-blocked-by-peer-bar", components::Icon::Blocked, composer_block_notice(2), embedded);
    case ComposerSlot::BlockedByMeBar:
      return bar("chat-blocked-by-me-bar", components::Icon::BlockPerson, composer_block_notice(3), embedded);
    case ComposerSlot::LockedChannelBar:
      return bar("chat-locked-channel-bar", components::Icon::Padlock, gate.post_notice, embedded);
    case ComposerSlot::Nothing:
    case ComposerSlot::Composer:
      break;
  }
  return veltra::empty();
}

}  // namespace tavik::chat_view
