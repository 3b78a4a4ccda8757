#include "src/ui/chat_view/le_channel_select_view/le_channel_select_view.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/le_api/le_view_requests.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::le_channel_select_view {

namespace {

using namespace veltra::html;

constexpr const char* kScreen =
    "display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
    "var(--tc-bg-primary);";
constexpr const char* kLoading =
    "flex: 1; display: flex; align-items: center; justify-content: center; color: var(--tc-text-secondary);";
constexpr const char* kEmpty =
    "flex: 1; display: flex; align-items: center; justify-content: center; padding: 24px; text-align: "
    "center; "
    "font-size: 13px; color: var(--tc-text-secondary);";
constexpr const char* kList = "flex: 1; min-height: 0; overflow-y: auto;";
constexpr const char* kRow =
    "display: flex; align-items: center; padding: 14px 16px; border-bottom: 1px solid var(--tc-separator); "
    "cursor: pointer;";
constexpr const char* kRowName = "color: var(--tc-text-primary); font-size: 15px;";

struct Channel {
  std::string id;
  std::string name;
  bool operator==(const Channel&) const = default;
};

struct ChannelListState {
  veltra::Signal<std::vector<Channel>> channels;
  veltra::Signal<bool> loading;
};

veltra::Task<void> fetch_channels(LeChannelSelectViewProps p, ChannelListState s, std::uint64_t generation) {
  auto answer = co_await le_api::fetch_le_group_channels(p.target, p.group_id);
  if (le_inspect_data::le_inspect_generation() != generation) co_return;
  std::vector<Channel> channels;
  if (answer) {
    for (const wire::ChannelRecord& record : *answer)
      channels.push_back({record.channel_uuid(), record.name()});
  }
  if (channels.size() == 1) {
    p.on_open_channel(channels.front().id, channels.front().name);
    co_return;
  }
  s.channels.set(std::move(channels));
  s.loading.set(false);
}

veltra::Element channel_rows(const std::vector<Channel>& channels,
                             const veltra::Callback<std::string, std::string>& on_open) {
  std::vector<veltra::Element> rows;
  rows.reserve(channels.size());
  for (const Channel& channel : channels) {
    rows.push_back(div({key(channel.id), attr("data-le-channel", channel.id), style(kRow),
                        on_click([on_open, channel] { on_open(channel.id, channel.name); })},
                       span({style(kRowName)}, le_channel_label(channel.name))));
  }
  return div({id("le-channel-list"), style(kList)}, std::move(rows));
}

// One target's group; keyed by both, so that another one fetches again.
veltra::Element ChannelList(const LeChannelSelectViewProps& p) {
  const ChannelListState s{.channels = veltra::use_signal(std::vector<Channel>()),
                           .loading = veltra::use_signal(true)};
  // The first render's props: the key brings a new instance for new ones.
  veltra::use_effect([p, s] {
    s.loading.set(true);
    veltra::spawn(fetch_channels(p, s, le_inspect_data::le_inspect_generation()));
  });
  if (s.loading.read()) return div({id("le-channel-loading"), style(kLoading)}, "Loading\u2026");
  const auto& channels = s.channels.read();
  if (channels.empty()) return div({id("le-channel-empty"), style(kEmpty)}, kNoChannelsText);
  return channel_rows(channels, p.on_open_channel);
}

}  // namespace

std::string le_channel_label(std::string_view name) {
  std::string label = chat_list::channel_display_name(name);
  std::ranges::replace(label, ' ', '-');
  return label;
}

veltra::Element LeChannelSelectView(const LeChannelSelectViewProps& p) {
  components::AppTopBarProps bar;
  bar.title = p.title;
  bar.show_back = true;
  bar.on_back = p.on_back;
  bar.back_id = "le-channel-back";
  return div({id("screen-le-channel-select"), style(kScreen)},
             veltra::component(components::AppTopBar, std::move(bar)),
             veltra::component(ChannelList, p, p.target + "\n" + p.group_id));
}

}  // namespace tavik::chat_view::le_channel_select_view
