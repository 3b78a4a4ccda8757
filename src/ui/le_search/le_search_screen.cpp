#include "src/ui/le_search/le_search_screen.h"

#include <string_view>
#include <utility>
#include <vector>

#include "config/app_config.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/le_search/le_search_actions.h"
#include "src/ui/le_search/le_search_look.h"
#include "veltra/vdom/html.h"

namespace tavik::le_search {

using namespace veltra::html;
using veltra::Element;

namespace {

constexpr std::string_view kColumn =
    "display: flex; flex-direction: column; height: 100%; background: var(--tc-bg-primary); color: "
    "var(--tc-text-primary);";
constexpr std::string_view kScroll =
    "flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; touch-action: pan-y; "
    "overscroll-behavior: contain; padding: 16px;";
constexpr std::string_view kHint =
    "font-size: 12px; color: var(--tc-text-secondary); line-height: 1.4; margin-bottom: 10px;";
constexpr std::string_view kQueryRow = "display: flex; gap: 8px; margin-bottom: 10px;";
constexpr std::string_view kInput =
    "flex: 1; min-width: 0; padding: 10px 12px; border-radius: 10px; font-size: 14px; border: 1px solid "
    "var(--tc-separator); background: var(--tc-input-bg); color: var(--tc-text-primary);";
constexpr std::string_view kCaseRefInput =
    "width: 100%; box-sizing: border-box; padding: 10px 12px; margin-bottom: 8px; border-radius: 10px; "
    "font-size: 14px; border: 1px solid var(--tc-separator); background: var(--tc-input-bg); color: "
    "var(--tc-text-primary);";
constexpr std::string_view kSearchButtonEnabled =
    "padding: 10px 16px; border-radius: 10px; font-size: 14px; font-weight: 700; text-align: center; "
    "white-space: nowrap; border: 1px solid var(--tc-separator); background: #3F4147; color: #DBDEE1; "
    "cursor: pointer; opacity: 1;";
constexpr std::string_view kSearchButtonDisabled =
    "padding: 10px 16px; border-radius: 10px; font-size: 14px; font-weight: 700; text-align: center; "
    "white-space: nowrap; border: 1px solid var(--tc-separator); background: #3F4147; color: #DBDEE1; "
    "cursor: default; opacity: 0.5;";
constexpr std::string_view kError = "font-size: 12px; color: #FF6B6B; margin-bottom: 10px;";
constexpr std::string_view kNoMatches =
    "font-size: 13px; color: var(--tc-text-secondary); padding: 12px 4px;";
constexpr std::string_view kGroupRow =
    "display: flex; flex-direction: column; gap: 3px; padding: 12px 14px; margin-bottom: 8px; border-radius: "
    "10px; background: var(--tc-bg-secondary); border: 1px solid #E8B339; cursor: pointer;";
constexpr std::string_view kAccountRow =
    "display: flex; flex-direction: column; gap: 3px; padding: 12px 14px; margin-bottom: 8px; border-radius: "
    "10px; background: var(--tc-bg-secondary); border: 1px solid var(--tc-separator); cursor: pointer;";
constexpr std::string_view kGroupBadge =
    "font-size: 10px; font-weight: 800; text-transform: uppercase; letter-spacing: 0.5px; color: #E8B339;";
constexpr std::string_view kRowName = "font-size: 14px; font-weight: 700;";
constexpr std::string_view kSummaryName = "font-size: 15px; font-weight: 700;";
constexpr std::string_view kUsername = "font-weight: 500; color: var(--tc-text-secondary); margin-left: 6px;";
constexpr std::string_view kSecondaryLine = "font-size: 12px; color: var(--tc-text-secondary);";
constexpr std::string_view kMonoLine = "font-size: 12px; font-family: monospace;";
constexpr std::string_view kSummaryCard =
    "display: flex; flex-direction: column; gap: 3px; padding: 14px; margin-bottom: 18px; border-radius: "
    "10px; background: var(--tc-bg-secondary); border: 1px solid var(--tc-separator);";
constexpr std::string_view kCaseRefLabel =
    "font-size: 11px; font-weight: 800; text-transform: uppercase; letter-spacing: 0.5px; color: "
    "var(--tc-text-secondary); margin-bottom: 6px;";
constexpr std::string_view kCaseRefNote =
    "font-size: 12px; color: var(--tc-text-secondary); line-height: 1.4; margin-bottom: 14px;";
constexpr std::string_view kSubmit =
    "padding: 12px 16px; border-radius: 10px; font-size: 14px; font-weight: 700; text-align: center; border: "
    "1px solid var(--tc-accent); background: var(--tc-accent); color: #fff; cursor: pointer; opacity: 1;";
constexpr std::string_view kSubmitStarting =
    "padding: 12px 16px; border-radius: 10px; font-size: 14px; font-weight: 700; text-align: center; border: "
    "1px solid var(--tc-accent); background: var(--tc-accent); color: #fff; cursor: default; opacity: 0.6;";

const std::string& web_front_host() { return config::app_config().web_front.host; }

Element top_bar(std::string title, veltra::Callback<> on_back) {
  components::AppTopBarProps bar;
  bar.title = std::move(title);
  bar.show_back = true;
  bar.on_back = std::move(on_back);
  bar.back_id = "le-search-back";
  return veltra::component(components::AppTopBar, std::move(bar));
}

Element error_line(const LeSearchState& s) {
  const auto& error = s.error.read();
  if (!error) return veltra::empty();
  return div({attr("data-app-test", "le-search-error"), style(kError)}, *error);
}

// The lines an account shows in its row and in its summary card.
std::vector<Element> account_lines(const le_api::LeSearchHit& hit, std::string_view name_style) {
  std::vector<Element> lines;
  lines.push_back(div({style(name_style)}, account_name(hit), span({style(kUsername)}, hit.username())));
  lines.push_back(div({style(kMonoLine)}, "tavikaccountid: " + hit.tavikaccountid()));
  if (shows_line(hit.has_email(), hit.email())) lines.push_back(div({style(kSecondaryLine)}, hit.email()));
  if (shows_line(hit.has_phone_e164(), hit.phone_e164()))
    lines.push_back(div({style(kSecondaryLine)}, hit.phone_e164()));
  return lines;
}

Element group_row(const LeSearchState& s, const le_api::LeSearchGroupHit& hit) {
  return div({key("le-group-hit-" + hit.group_id()), attr("data-app-test", "le-group-hit-row"),
              style(kGroupRow), on_click([s, hit] { le_pick_group_hit(s, hit); })},
             div({}, span({style(kGroupBadge)}, "GROUP"), " ", span({style(kRowName)}, group_name(hit))),
             div({style(kSecondaryLine)}, group_link(web_front_host(), hit)));
}

Element account_row(const LeSearchState& s, const le_api::LeSearchHit& hit) {
  return div({key("le-hit-" + hit.tavikaccountid()), attr("data-app-test", "le-hit-row"), style(kAccountRow),
              on_click([s, hit] { le_pick_account_hit(s, hit); })},
             account_lines(hit, kRowName));
}

Element results_area(const LeSearchState& s) {
  const bool searching = s.searching.read();
  if (searching) return veltra::empty();
  const auto& accounts = s.results.read();
  const auto& groups = s.group_results.read();
  if (accounts.empty() && groups.empty()) {
    if (!shows_no_matches(s.searched.read(), searching, accounts.size(), groups.size()))
      return veltra::empty();
    return div({id("le-search-no-matches"), style(kNoMatches)}, "No matches.");
  }
  std::vector<Element> rows;
  rows.reserve(accounts.size() + groups.size());
  for (const auto& hit : groups) rows.push_back(group_row(s, hit));
  for (const auto& hit : accounts) rows.push_back(account_row(s, hit));
  return div({id("le-search-results")}, std::move(rows));
}

Element search_view(const LeSearchScreenProps& props, const LeSearchState& s) {
  const std::string query = s.query.read();
  const bool searching = s.searching.read();
  const bool enabled = search_enabled(query, searching);
  return div(
      {id("screen-le-search"), style(kColumn)}, top_bar("Law Enforcement Inspection", props.on_back),
      div({style(kScroll)}, div({style(kHint)}, search_hint(web_front_host())),
          div({style(kQueryRow)},
              input({type("text"), attr("data-app-test", "le-search-query"), value(query),
                     placeholder("Name, @username, tavikaccountid, email, phone, or group URL slug"),
                     style(kInput), on_input([s](veltra::FormData& e) { le_search_input(s, e.value); }),
                     on_keydown([s, query](veltra::KeyboardData& e) {
                       if (e.key == "Enter") le_search_submit(s, query);
                     })}),
              button({attr("data-app-test", "le-search-submit"), disabled(!enabled),
                      style(enabled ? kSearchButtonEnabled : kSearchButtonDisabled),
                      on_click([s, query] { le_search_submit(s, query); })},
                     search_button_label(searching))),
          error_line(s), results_area(s)));
}

Element summary_card(const LeTarget& target) {
  if (const auto* account = std::get_if<le_api::LeSearchHit>(&target))
    return div({id("le-confirm-summary"), style(kSummaryCard)}, account_lines(*account, kSummaryName));
  const auto& group = std::get<le_api::LeSearchGroupHit>(target);
  return div({id("le-confirm-summary"), style(kSummaryCard)}, div({style(kSummaryName)}, group_name(group)),
             div({style(kMonoLine)}, "group_id: " + group.group_id()),
             div({style(kSecondaryLine)}, group_link(web_front_host(), group)),
             group.owner_tavikaccountid().empty()
                 ? veltra::empty()
                 : div({style(kSecondaryLine)}, "owner: " + group.owner_tavikaccountid()));
}

Element confirm_view(const LeSearchScreenProps& props, const LeSearchState& s, const LeTarget& target) {
  const bool starting = s.starting.read();
  return div(
      {id("screen-le-search"), style(kColumn)}, top_bar(confirm_title(target), [s] { le_confirm_back(s); }),
      div({style(kScroll)}, summary_card(target),
          div({style(kCaseRefLabel)}, "Warrant / case reference (optional \u2014 for audit)"),
          input({type("text"), attr("data-app-test", "le-case-ref"), value(s.case_ref.read()),
                 placeholder("e.g. CASE-2026-00123"), style(kCaseRefInput),
                 on_input([ref = s.case_ref](veltra::FormData& e) { ref.set(e.value); })}),
          div({style(kCaseRefNote)},
              "This reference (or its absence) is recorded on the immutable inspection audit log. It is "
              "never required to proceed."),
          error_line(s),
          div({attr("data-app-test", "le-inspect-submit"), style(starting ? kSubmitStarting : kSubmit),
               on_click([s, props] { le_inspect_submit(s, props); })},
              submit_label(target, starting))));
}

}  // namespace

Element LeSearchScreen(const LeSearchScreenProps& props) {
  const LeSearchState s = use_le_search_state();
  const auto& selected = s.selected.read();
  if (selected) return confirm_view(props, s, *selected);
  return search_view(props, s);
}

}  // namespace tavik::le_search
