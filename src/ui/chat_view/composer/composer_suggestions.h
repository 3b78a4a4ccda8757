#pragma once
// The two suggestion lists above the composer bar: "mention-{key}" rows
// (the label and "@{key}") and "chan-{name}" rows ("#{name}"). Each is
// present only while its list is not empty; a row's tap completes the word
// being typed. Main thread only.

#include <string>
#include <vector>

#include "src/ui/chat_view/composer/composer_state.h"
#include "src/ui/chat_view/composer/mention_suggestions.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

struct MentionRowsProps {
  veltra::Memo<std::vector<MentionChoice>> choices;
  ComposerState state;
  bool operator==(const MentionRowsProps&) const = default;
};
veltra::Element MentionRows(const MentionRowsProps& props);

struct ChannelRowsProps {
  veltra::Memo<std::vector<std::string>> names;
  ComposerState state;
  bool operator==(const ChannelRowsProps&) const = default;
};
veltra::Element ChannelRows(const ChannelRowsProps& props);

}  // namespace tavik::chat_view
