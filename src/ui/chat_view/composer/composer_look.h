#pragma once
// What the composer shows for a posting gate: which round controls are
// greyed and their titles, whether the text area is read-only, its
// placeholder, its length cap and the character counter. Pure functions.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/posting_gate/posting_gate.h"

namespace tavik::chat_view {

inline constexpr std::size_t kComposerMaxChars = 4096;
inline constexpr std::size_t kComposerMaxCharsWithGif = 1024;
inline constexpr std::string_view kNoGiftCounterpartText =
    "No one to gift here \u2014 no counterparty in this chat";
inline constexpr std::string_view kInspectionControlTitle = "Not available during Law Enforcement inspection";

struct ComposerLook {
  bool attach_disabled = false;
  bool gift_disabled = false;
  bool emoji_disabled = false;
  std::string attach_title;
  std::string gift_title;
  std::string emoji_title;
  bool read_only = false;
  std::string placeholder;
  // Posting closed, an account notice or group lock, or inspection mode:
  // the action button is greyed.
  bool disabled = false;
  bool operator==(const ComposerLook&) const = default;
};

ComposerLook composer_look(const PostingGate& gate, bool inspection);

struct ComposerCounter {
  std::string text;  // "count/max"
  std::string_view weight;
  std::string_view color;
  bool operator==(const ComposerCounter&) const = default;
};

// Shown from 100 characters before the cap on; red from the cap on.
std::optional<ComposerCounter> composer_counter(std::size_t count, std::size_t max);

}  // namespace tavik::chat_view
