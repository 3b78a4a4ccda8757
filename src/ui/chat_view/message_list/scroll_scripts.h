#pragma once
// The message list's page scripts for scrolling (page/*.js, embedded), all
// fire-and-forget but the top watch: one whose element is missing does
// nothing. The Home scroll reader is home_scroll's. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "veltra/vdom/document.h"

namespace tavik::chat_view::message_list {

// Pins the message list to its bottom after two frames, unless the reader
// is 80 px or more up in a chat already pinned once.
void run_bottom_pin();

// The Home view's pin: the stored return offset, consumed (removed before
// the scroll); without one, the bottom.
void run_home_bottom_pin();

// Scrolls the row of message `target` (local or server id) into view and
// tints it, looking for it again every 50 ms up to 20 times.
void run_scroll_to_target(std::uint64_t target);

// Starts the watch on the list's top: the script sends "older" when the
// reader brings the top line into view after the first pin, and keeps the
// reader's place until answered with list_top_answer; list_top_stop ends it.
// The one script that is not fire-and-forget: its owner reads the channel.
std::shared_ptr<veltra::ScriptEvaluator> start_list_top_watch();
// `grown`: more rows are rendered, so the script keeps the place until they
// are in the page. `more`: nothing new was shown but older messages remain,
// so the script asks again while the top is still in view.
nlohmann::json list_top_answer(bool grown, bool more);
nlohmann::json list_top_stop();

// The texts evaluated, for tests: the offset only when finite, else null.
std::string home_scroll_restore_script(std::optional<double> saved_offset);
std::string scroll_to_target_script(std::uint64_t target);

}  // namespace tavik::chat_view::message_list
