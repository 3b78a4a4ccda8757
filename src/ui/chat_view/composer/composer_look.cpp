/*
 * Maps a posting gate and the inspection flag to what the composer draws. The greyed controls come
 * from one combined condition, while titles and placeholder are picked by the first case that
 * matches, so the order of the tests is part of the result. The cap and the counter work on
 * character counts alone.
 */
#include "src/ui/chat_view/composer/composer_look.h"

#include <fmt/format.h>

#include "src/ui/chat_view/composer/composer.h"

namespace tavik::chat_view {

ComposerLook composer_look(const PostingGate& gate, bool inspection) {
  ComposerLook look;
  const bool closed = gate.post_kind != 0;
  // The lobby channel is left out here: it makes the text area read-only below but does not by
  // itself grey the controls.
  const bool blocked = closed || gate.notice_from_account_or_group || inspection;
  look.disabled = blocked;
  look.attach_disabled = blocked;
  look.emoji_disabled = blocked;
  look.gift_disabled = blocked || gate.is_home_or_self;

  // The closed gate's notice wins over the inspection text, and both win over the control's own
  // title.
  const auto title = [&](std::string otherwise) -> std::string {
    if (closed) return gate.post_notice;
    if (inspection) return std::string(kInspectionControlTitle);
    return otherwise;
  };
  look.attach_title = title("");
  look.emoji_title = title("");
  look.gift_title = title(gate.is_home_or_self ? std::string(kNoGiftCounterpartText) : "Gift Brainrot");

  look.read_only = closed || gate.is_lobby_channel || gate.notice_from_account_or_group || inspection;
  // An empty optional equals none of the tags, so the comparisons below need no separate test for
  // a missing notice.
  const auto tag = gate.block_notice ? std::optional<BlockTag>(gate.block_notice->tag) : std::nullopt;
  if (gate.is_lobby_channel) {
    look.placeholder = "Read-only \u2014 tap I Agree above to unlock";
  } else if (inspection) {
    look.placeholder = "Read-only \u2014 Law Enforcement inspection mode";
  } else if (tag == BlockTag::AccountBan) {
    look.placeholder = "Your account has been banned \u2014 tap for details";
  } else if (tag == BlockTag::GroupLocked) {
    look.placeholder = "This group is locked";
  } else if (tag == BlockTag::AccountRestriction) {
    look.placeholder = "Your account has been restricted \u2014 tap for details";
  } else if (closed) {
    look.placeholder = gate.post_notice;
  } else {
    // Also reached with a block between two people while posting is open, since those tags have no
    // branch above.
    look.placeholder = fmt::format("Message #{}", gate.placeholder_handle);
  }
  return look;
}

std::size_t composer_max_chars(bool gif_pending) {
  return gif_pending ? kComposerMaxCharsWithGif : kComposerMaxChars;
}

std::optional<ComposerCounter> composer_counter(std::size_t count, std::size_t max) {
  // The sizes are unsigned: 4,100 of 4,096 has to give 0 here, as a plain subtraction would wrap
  // to a huge number and hide the counter.
  const std::size_t left = count > max ? 0 : max - count;
  // With a cap of 4,096, 3,995 characters leave 101 and show nothing; 3,996 leave 100 and show
  // "3996/4096".
  if (left > 100) return std::nullopt;
  const bool full = count >= max;
  return ComposerCounter{fmt::format("{}/{}", count, max), full ? "700" : "400",
                         full ? "#ED4245" : "#949BA4"};
}

}  // namespace tavik::chat_view
