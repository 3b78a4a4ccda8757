/*
 * Draws what covers the settings root: full-screen layers with a back arrow, and cards over a
 * dimmed backdrop. use_settings_dialogs makes one signal per layer, settings_overlays reads them
 * during a render and builds an element for those that are open, and the close handlers write to
 * the same signals. Handlers capture the SettingsDialogs value or a single signal by copy, since
 * they run after the building function has returned; the copies share one state. Stacking rests on
 * three z-index values set here: 9999 for the log-out question, 10000 for the other cards, 10001
 * for layer().
 */
#include "src/ui/settings/screen/settings_dialogs.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/components/web_page_frame/web_page_frame.h"
#include "src/ui/settings/le_activity_log_page/le_activity_log_page.h"
#include "src/ui/settings/screen/log_out_losses.h"
#include "src/ui/settings/screen/settings_credits.h"
#include "src/ui/settings/support_tickets/tickets_overlay.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

// Declared outside the unnamed namespace, because inside it these names would mean other
// variables, private to this file. A const at namespace scope has internal linkage by default, so
// the definitions need extern as well, or must see such a declaration first.
extern const std::string_view kBetaText;
extern const std::string_view kMessageHistoryText;
extern const std::string_view kDeletionRulesText;

namespace {

using veltra::Element;

// The text files end with a line break of their own.
std::string_view without_final_newline(std::string_view text) {
  // Takes off one line break at most, so "a\n\n" becomes "a\n". The empty check comes first
  // because back() on an empty view is undefined.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

// A column that fills the window: the header keeps its height and the body passed to layer() has
// to claim the rest itself, as the credits list does with flex: 1.
constexpr std::string_view kLayer =
    "position: fixed; inset: 0; z-index: 10001; background: var(--tc-bg-secondary); display: flex; "
    "flex-direction: column;";
// padding-top must follow the padding shorthand, which would otherwise reset it. It uses the
// effective inset when that variable is set, else the device's own, else 0px: an inset of 47px
// gives 47 + 12 = 59px.
constexpr std::string_view kLayerHeader =
    "display: flex; align-items: center; gap: 10px; padding: 12px; padding-top: "
    "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 12px); background: "
    "var(--tc-bg-primary); border-bottom: 0.5px solid var(--tc-separator); flex-shrink: 0;";
constexpr std::string_view kLayerBack =
    "width: 32px; height: 32px; display: flex; align-items: center; justify-content: center; cursor: "
    "pointer; font-size: 22px; color: var(--tc-text-primary);";
constexpr std::string_view kLayerTitle = "font-size: 16px; font-weight: 700; color: var(--tc-text-primary);";

// Frames a body with a back arrow and a title. The name goes on both the layer and its arrow, so
// each can be found on its own while several layers are open. back only has to clear the signal
// that shows the layer; the next render then leaves it out.
Element layer(std::string_view name, std::string title, std::function<void()> back, Element body) {
  using namespace veltra::html;
  return div({attr("data-settings-layer", std::string(name)), style(kLayer)},
             div({style(kLayerHeader)},
                 span({attr("data-settings-layer-back", std::string(name)), style(kLayerBack),
                       on_click([back = std::move(back)] { back(); })},
                      "\u2190"),
                 span({style(kLayerTitle)}, std::move(title))),
             std::move(body));
}

Element web_page_layer(const SettingsDialogs& d, const WebPage& page) {
  // The handler captures d alone: page refers to a local of settings_overlays and would dangle by
  // the time the arrow is clicked. The frame is keyed by its URL, so its identity follows the
  // address and not the title.
  return layer(
      "web-page", page.title, [d] { d.web_page.set(std::nullopt); },
      veltra::component(components::WebPageFrame, {.url = page.url, .title = page.title},
                        veltra::Key(page.url)));
}

Element credits_layer(const SettingsDialogs& d) {
  using namespace veltra::html;
  // A reference to the shared list, not a copy; the rows copy the strings they show.
  const auto& entries = credits_entries();
  std::vector<Element> blocks;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CreditsEntry& e = entries[i];
    std::string block = "padding: 12px 16px;";
    // A separator goes under each row but the last: with three entries, rows 0 and 1 get one and
    // row 2 does not, so no line runs along the rounded bottom edge.
    if (i + 1 < entries.size()) block += " border-bottom: 0.5px solid var(--tc-separator);";
    // The component's name is the row's key, so the credits list should name each component once.
    blocks.push_back(div(
        {key(e.name), style(block)},
        div({style("display: flex; align-items: center; justify-content: space-between; gap: 12px;")},
            span({style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary);")}, e.name),
            span({style("font-size: 12px; color: var(--tc-text-secondary); white-space: nowrap;")},
                 e.licence)),
        div({style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 2px; line-height: 1.4;")},
            e.purpose)));
  }
  // Only this inner box scrolls, which keeps the back arrow in view however long the list grows.
  return layer(
      "credits", "Credits", [d] { d.credits_open.set(false); },
      div({style("flex: 1; overflow-y: auto; padding: 12px 0 48px;")},
          div({style("font-size: 12px; color: var(--tc-text-secondary); margin: 4px 16px 12px; "
                     "line-height: 1.5;")},
              "Tavik Chat is built on these open-source components. Thank you to their authors and "
              "contributors."),
          div({style("margin: 0 12px; background: var(--tc-bg-primary); border-radius: 12px; "
                     "overflow: hidden;")},
              std::move(blocks))));
}

// Not wrapped in layer(): the overlay draws its own frame and back control, and only needs to be
// told how to close.
Element tickets_layer(const SettingsDialogs& d) {
  return veltra::component(support_tickets::TicketsOverlay, {.on_close = [d] { d.tickets_open.set(false); }});
}

// Shared by the information dialogs and the Law Enforcement log. It lies one above the log-out
// question and one below the full-screen layers, so a web page or the credits cover an open card.
constexpr components::OverlayLook kDialogLook{
    .z_index = 10000, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"};

// max_width is a CSS length with its unit, such as "380px". The card takes the full width up to
// that limit: in a 320px window with 24px of backdrop padding on each side it is 272px wide.
// overflow: hidden clips the header and footer to the rounded corners.
std::string card_style(std::string_view max_width) {
  return fmt::format(
      "display: flex; flex-direction: column; max-width: {}; max-height: 80vh; width: 100%; background: "
      "var(--tc-bg-primary); border: 1px solid var(--tc-separator); border-radius: 14px; box-shadow: 0 12px "
      "36px rgba(0,0,0,0.5); overflow: hidden;",
      max_width);
}

constexpr std::string_view kDialogHeader =
    "display: flex; align-items: center; gap: 10px; padding: 20px 22px 12px; border-bottom: 0.5px solid "
    "var(--tc-separator); flex-shrink: 0;";
// The body is the part of the card that gives way. Header and footer have flex-shrink: 0, so when
// a text exceeds the card's 80vh it scrolls here and the title and button stay visible. The string
// ends in a semicolon because callers append further declarations to it.
constexpr std::string_view kDialogBody =
    "flex: 1; min-height: 0; overflow-y: auto; padding: 14px 22px; font-size: 13px; color: "
    "var(--tc-text-primary); line-height: 1.55;";
constexpr std::string_view kAccentButton =
    "padding: 10px 14px; border-radius: 10px; background: var(--tc-accent-fill); color: white; font-size: "
    "14px; font-weight: 700; text-align: center; cursor: pointer;";
// The background is a fixed black and not a theme colour, so the border is what sets the button
// off from a dark card.
constexpr std::string_view kAbuseButton =
    "padding: 10px 14px; border-radius: 10px; background: #000000; border: 1px solid var(--tc-separator); "
    "color: white; font-size: 14px; font-weight: 700; text-align: center; cursor: pointer;";

// What tells one information dialog from another. settings_overlays fills it by position, and all
// fields but the icon are string views, so two swapped values still compile: keep the order when
// adding a field. The views own nothing; they are filled with literals and palette values.
struct InfoDialog {
  // Identifies the dialog in the page: the overlay gets it, and so does the data-dialog-button
  // attribute. It has to differ between dialogs, since several can be open at once.
  std::string_view name;
  std::string_view max_width;
  components::Icon icon;
  std::string_view icon_color;
  std::string_view title;
  std::string_view button;
  std::string_view button_style;
};

// Builds a card of three parts: header, the caller's body, and a footer with one button. open is
// the signal that shows this dialog, and closing sets it to false. The icon goes in as raw markup,
// so only the output of icon() belongs there, not text from elsewhere.
Element info_dialog(const InfoDialog& look, veltra::Signal<bool> open, Element body) {
  using namespace veltra::html;
  // One handler serves both the backdrop and the button, so the two ways out cannot drift apart.
  const auto close = [open] { open.set(false); };
  return components::overlay(
      {.name = look.name, .look = kDialogLook, .on_close = close, .card_style = card_style(look.max_width)},
      {div({style(kDialogHeader)},
           span({style(fmt::format(
                     "width: 22px; height: 22px; color: {}; flex-shrink: 0; display: inline-flex;",
                     look.icon_color)),
                 dangerous_inner_html(
                     components::icon(look.icon, {.fill_holder = true, .stroke_width = "1.8"}))}),
           span({style("font-size: 16px; font-weight: 800; color: var(--tc-text-primary);")},
                std::string(look.title))),
       std::move(body),
       div({style("padding: 14px 22px 20px; border-top: 0.5px solid var(--tc-separator); flex-shrink: 0;")},
           div({attr("data-dialog-button", std::string(look.name)), style(look.button_style),
                on_click(close)},
               std::string(look.button)))});
}

// Puts the whole text into a single element. pre-wrap keeps its line breaks, so "\n\n" shows as a
// blank line, and still wraps long lines to the card; with the default white-space the paragraphs
// would run together.
Element long_text_body(std::string_view text) {
  using namespace veltra::html;
  return div({style(std::string(kDialogBody) + " white-space: pre-wrap; -webkit-overflow-scrolling: touch;")},
             std::string(text));
}

// The box style is the caller's because the two notices differ: the privacy boxes have a border,
// the abuse box has none.
Element notice_box(std::string_view box_style, std::string_view heading, std::string_view text) {
  using namespace veltra::html;
  return div(
      {style(box_style)},
      div({style("font-size: 13px; font-weight: 700; color: var(--tc-text-primary); margin-bottom: 4px;")},
          std::string(heading)),
      div({style("font-size: 13px; color: var(--tc-text-secondary); line-height: 1.6;")}, std::string(text)));
}

constexpr std::string_view kNoticeHeading =
    "font-size: 15px; font-weight: 700; margin-bottom: 10px; color: var(--tc-text-primary);";

// The wording is kept here as literals, unlike the three long texts. deletion_rules_text() ends
// with its own note that chat is unencrypted, so a change to that statement has to be made in both
// places.
Element privacy_body() {
  using namespace veltra::html;
  constexpr std::string_view box =
      "padding: 12px; border-radius: 10px; background: var(--tc-bg-secondary); border: 1px solid "
      "var(--tc-separator); margin-top: 6px;";
  return div(
      {style(std::string(kDialogBody) + " -webkit-overflow-scrolling: touch;")},
      div({style(kNoticeHeading)}, "Chat on tavik is unencrypted"),
      div({style("margin-bottom: 10px; color: var(--tc-text-primary);")},
          "Full disclosure: your chats are NOT end-to-end encrypted. Messages travel over a secure "
          "transport (TLS / WebTransport) so no stranger on the network can read them in transit, but they "
          "are stored on Tavik's servers in a form our moderators can read. We're telling you plainly so "
          "you always know who can see what."),
      div({style("margin-bottom: 12px; color: var(--tc-text-primary);")},
          "Why: so our moderators can track scammers and act on them \u2014 reading messages is how we spot "
          "a scam, warn the people being targeted, and shut the scammer down. It's a safety measure that "
          "protects you. So please don't scam on tavik; our moderators can see it and will act. And do use "
          "tavik for what it's for: everyday family and community life \u2014 coordinating who picks up the "
          "kids, deciding what's for dinner, sharing the day's photos."),
      notice_box(
          box, "Why we chose full unencryption",
          "We could have offered a choice between encrypted and unencrypted chats. We deliberately chose "
          "full unencryption for everyone, because it lets us moderate better and pinpoint scammers. "
          "Encryption would let a scammer operate without us seeing it, leaving more victims exposed \u2014 "
          "so there is no \u201cprivate\u201d mode to hide in. Thinking of scamming here? Think twice: we "
          "will gladly hand your conversations to law enforcement."),
      notice_box(box, "Reporting a message",
                 "Our moderators can already read messages, so they can act on abuse directly. The Report "
                 "button is still the best way to flag something: it pins the exact message by ID so a "
                 "moderator can jump straight to it \u2014 handy for a copyright / DMCA takedown of your "
                 "own work."));
}

// Same build as privacy_body. The promise of unlimited storage also stands in the storage line of
// the settings root, so the two should agree.
Element abuse_body() {
  using namespace veltra::html;
  return div(
      {style(std::string(kDialogBody) + " -webkit-overflow-scrolling: touch;")},
      div({style(kNoticeHeading)}, "Unlimited storage \u2014 for genuine, manual use"),
      div({style("margin-bottom: 10px;")},
          "You can only send files manually. Storing your memories with family, and keeping documents in "
          "your Self chat, is completely fine \u2014 storage is unlimited."),
      notice_box("padding: 12px; border-radius: 10px; background: var(--tc-bg-secondary); margin-top: 6px;",
                 "What we treat as abuse",
                 "If we spot any abuse \u2014 such as scripted or automated uploads (for example, "
                 "auto-backing-up your desktop or phone to our app), or using our service in any way we "
                 "deem abusive or unfair to other users \u2014 we reserve the right to immediately suspend "
                 "your account and delete all of your uploads, with no way to recover them and no appeal."),
      div({style("margin-top: 12px; color: var(--tc-text-primary);")},
          "We take abuse very seriously, to keep storage available and fair for every user."));
}

// The inspector's activity log, in a dialog with its title and close.
Element le_log_dialog(const SettingsDialogs& d) {
  using namespace veltra::html;
  // Used by the cross in the header and by the backdrop.
  const auto close = [d] { d.le_log_open.set(false); };
  // Does not go through info_dialog, which would add a footer button: this card closes from its
  // header instead. The title's flex: 1 pushes the cross to the far edge. The log is a component
  // that is part of the tree only while the dialog is open.
  return components::overlay(
      {.name = "le-log", .look = kDialogLook, .on_close = close, .card_style = card_style("420px")},
      {div({style(kDialogHeader)},
           span({style("flex: 1; font-size: 16px; font-weight: 800; color: var(--tc-text-primary);")},
                "Law Enforcement Log"),
           span({attr("data-settings-le-log-close", "1"),
                 style("cursor: pointer; color: var(--tc-text-secondary); font-size: 20px; line-height: 1; "
                       "padding: 4px;"),
                 on_click(close)},
                "\u00d7")),
       div({attr("data-app-test", "le-activity-log"),
            style("flex: 1; min-height: 0; overflow-y: auto; padding: 14px 22px 20px; "
                  "-webkit-overflow-scrolling: touch;")},
           veltra::component(settings_le_activity_log::LeActivityLogPage))});
}

}  // namespace

// Braced initialisers are evaluated left to right, so the ten signals are made in the same order
// on each call, as a hook needs. Call it unconditionally, and add a new signal at the same place
// here as in the struct, since designators must follow the order of declaration.
SettingsDialogs use_settings_dialogs() {
  using veltra::use_signal;
  // web_page needs no separate open flag: an empty optional means closed, and a value both opens
  // the layer and says which page it shows.
  return SettingsDialogs{
      .web_page = use_signal([] { return std::optional<WebPage>(); }),
      .credits_open = use_signal(false),
      .tickets_open = use_signal(false),
      .log_out_open = use_signal(false),
      .le_log_open = use_signal(false),
      .beta_open = use_signal(false),
      .message_history_open = use_signal(false),
      .deletion_rules_open = use_signal(false),
      .privacy_notice_open = use_signal(false),
      .abuse_notice_open = use_signal(false),
  };
}

// These three return views into the stored texts without copying. The trimming is done here, so
// that dialogs and tests see the same text.
std::string_view beta_text() { return without_final_newline(kBetaText); }
std::string_view message_history_text() { return without_final_newline(kMessageHistoryText); }
std::string_view deletion_rules_text() { return without_final_newline(kDeletionRulesText); }

// Has its own look rather than kDialogLook: a narrower card, no backdrop padding and the lowest
// z-index. LogOutLossLines is a component of its own, so its lines keep up with the outbox and the
// archives while the question is open.
Element log_out_dialog(const SettingsDialogs& d, const veltra::Callback<>& on_sign_out) {
  using namespace veltra::html;
  const auto close = [d] { d.log_out_open.set(false); };
  return components::overlay(
      {.name = "log-out",
       .look = {.z_index = 9999, .backdrop = "rgba(0,0,0,0.5)", .padding = "0"},
       .on_close = close,
       .card_style = "background: var(--tc-bg-primary); border-radius: 16px; padding: 24px; width: 280px; "
                     "text-align: center;"},
      {div({style("font-size: 18px; font-weight: 700; margin-bottom: 8px;")}, "Log Out"),
       div({style("font-size: 14px; color: var(--tc-text-secondary); margin-bottom: 20px;")},
           "Are you sure you want to log out?"),
       veltra::component(LogOutLossLines),
       div({attr("data-app-test", "settings-log-out-confirm"),
            style("padding: 12px; border-radius: 12px; background: var(--tc-bg-secondary); border: 1px solid "
                  "var(--tc-separator); color: #FF6B6B; font-size: 16px; font-weight: 600; cursor: pointer; "
                  "margin-bottom: 8px;"),
            on_click([d, on_sign_out] {
              // The order matters: the dialog's state is settled before control passes to the
              // shell, so the callback already sees it closed. LogOutHost in the test checks this
              // from inside the callback.
              d.log_out_open.set(false);
              on_sign_out();
            })},
           "Log Out"),
       div({attr("data-app-test", "settings-log-out-cancel"),
            style("padding: 12px; border-radius: 12px; background: var(--tc-bg-secondary); font-size: 16px; "
                  "font-weight: 600; cursor: pointer;"),
            on_click(close)},
           "Cancel")});
}

// Each signal is read on each call, whatever the others hold, and a closed dialog's body is not
// built at all. Among entries with an equal z-index the later one in the list is painted on top,
// so Credits covers the web page when both are open.
std::vector<Element> settings_overlays(const SettingsDialogs& d, const veltra::Callback<>& on_sign_out) {
  std::vector<Element> out;
  // page is a copy of the optional, so the reference handed to web_page_layer stays valid through
  // the call even though the signal may change later.
  if (const auto page = d.web_page.read()) out.push_back(web_page_layer(d, *page));
  if (d.credits_open.read()) out.push_back(credits_layer(d));
  if (d.tickets_open.read()) out.push_back(tickets_layer(d));
  if (d.log_out_open.read()) out.push_back(log_out_dialog(d, on_sign_out));
  if (d.le_log_open.read()) out.push_back(le_log_dialog(d));
  using palette::kAccent;
  using palette::kTextSecondary;
  // The five blocks from here on differ only in their InfoDialog row, their signal and their body.
  // The signal tested must be the one passed on, or the button would close another dialog and
  // leave this one open.
  if (d.beta_open.read()) {
    out.push_back(info_dialog(
        {"beta", "360px", components::Icon::Warning, "#FFC107", "Still in beta", "Got it", kAccentButton},
        d.beta_open, long_text_body(beta_text())));
  }
  if (d.message_history_open.read()) {
    out.push_back(info_dialog({"message-history", "380px", components::Icon::Trash, kTextSecondary,
                               "Message Deletion & History", "Got it", kAccentButton},
                              d.message_history_open, long_text_body(message_history_text())));
  }
  if (d.deletion_rules_open.read()) {
    out.push_back(info_dialog({"deletion-rules", "380px", components::Icon::ShieldCheck, kAccent,
                               "How message deletion works", "Got it", kAccentButton},
                              d.deletion_rules_open, long_text_body(deletion_rules_text())));
  }
  if (d.privacy_notice_open.read()) {
    out.push_back(info_dialog({"privacy-notice", "380px", components::Icon::Padlock, kAccent,
                               "Chat Privacy Notice", "Got it", kAccentButton},
                              d.privacy_notice_open, privacy_body()));
  }
  if (d.abuse_notice_open.read()) {
    out.push_back(info_dialog({"abuse-notice", "380px", components::Icon::Warning, "white", "Do Not Abuse",
                               "I understand", kAbuseButton},
                              d.abuse_notice_open, abuse_body()));
  }
  return out;
}

}  // namespace tavik::settings
