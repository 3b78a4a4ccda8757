#pragma once
// The frame every notice modal shares: a full-window backdrop whose click
// closes the modal, holding a card that stops the click, so only a click on
// the backdrop itself closes it. Two looks: the dark notices (ban, banned
// card, upload limit, DM resolve) and the sheets (report result, censor,
// group lock). The backdrop carries data-modal and the card data-modal-card,
// both with the modal's name.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

inline constexpr std::int64_t kNoticeZ = 2147483646;
inline constexpr std::int64_t kTopNoticeZ = 2147483647;

// A dark notice: `card_padding` as CSS ("20px 22px"); a column card is a
// centred flex column with 14px gaps.
veltra::Element dark_modal(std::string_view name, std::function<void()> on_close,
                           std::string_view card_padding, bool column, std::vector<veltra::Element> content);

// A sheet at `z_index`.
veltra::Element sheet_modal(std::string_view name, std::int64_t z_index, std::function<void()> on_close,
                            std::vector<veltra::Element> content);

// A sheet's title (17px, bold, 8px below).
veltra::Element sheet_title(std::string text);
// The sheet's full-width "Got it".
veltra::Element got_it_button(std::function<void()> on_click);
// An accent button; `extra_style` is appended to its style.
veltra::Element accent_button(std::string text, std::function<void()> on_click,
                              std::string_view extra_style = "");
// The grey button of the dark notices ("Copy ID", "Got it", "Back to sign in").
veltra::Element grey_button(std::string text, std::function<void()> on_click, std::string_view padding);
// An account id shown in monospace bold, selected as a whole.
veltra::Element account_id_text(std::string id);

}  // namespace tavik::boot_modals
