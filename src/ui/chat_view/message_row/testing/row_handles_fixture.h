#pragma once
// Row handles for a component test: fresh signals made in the calling
// component (call it where hooks may run), with a peer name of the test's
// choosing.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::message_row::testing {

// The signed-in account of row tests, its peer and their direct chat.
inline constexpr const char* kOwn = "tavikaccountid7";
inline constexpr const char* kPeer = "tavikaccountid9";
inline constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid9";

inline RowHandles use_test_row_handles(std::string peer_name = "Casey Moor") {
  return {
      .selected_message = veltra::use_signal(kNoSelectedMessage),
      .menu_target = veltra::use_signal(std::int32_t{-1}),
      .pending_press = veltra::use_signal(std::optional<PendingPress>()),
      .jump_target = veltra::use_signal(std::optional<JumpTarget>()),
      .composer_text = veltra::use_signal(std::string()),
      .composer_focus = veltra::use_signal(false),
      .sender_card = veltra::use_signal(SenderCard{}),
      .shown_card = veltra::use_signal(std::optional<brainrot_catalog::BrainrotCatalogEntry>()),
      .attach_menu_open = veltra::use_signal(false),
      .brainrot_popup_open = veltra::use_signal(false),
      .open_chat = veltra::use_signal(std::optional<std::string>()),
      .peer_name = veltra::use_signal(std::move(peer_name)),
      .clock_ms = veltra::use_signal(std::int64_t{0}),
      .age_clocks = {.minute = veltra::use_signal(std::int64_t{0}),
                     .hour = veltra::use_signal(std::int64_t{0})},
  };
}

}  // namespace tavik::chat_view::message_row::testing
