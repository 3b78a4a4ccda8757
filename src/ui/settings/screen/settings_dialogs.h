#pragma once
// The layers and dialogs the settings root opens: the web page layer (legal
// pages, the product site), Credits, the support tickets, the log-out
// confirmation, the Law Enforcement log and the five information dialogs.
// Each shows while its value of SettingsDialogs says so; its own controls
// and its backdrop close it; a click inside a card stays there. Open layers
// stack by z-index and never close one another. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::settings {

struct WebPage {
  std::string url;
  std::string title;
  bool operator==(const WebPage&) const = default;
};

struct SettingsDialogs {
  veltra::Signal<std::optional<WebPage>> web_page;
  veltra::Signal<bool> credits_open;
  veltra::Signal<bool> tickets_open;
  veltra::Signal<bool> log_out_open;
  veltra::Signal<bool> le_log_open;
  veltra::Signal<bool> beta_open;
  veltra::Signal<bool> message_history_open;
  veltra::Signal<bool> deletion_rules_open;
  veltra::Signal<bool> privacy_notice_open;
  veltra::Signal<bool> abuse_notice_open;
  bool operator==(const SettingsDialogs&) const = default;
};

// A hook of SettingsView: every value closed.
SettingsDialogs use_settings_dialogs();

// The root's layers, each present only while open, in the root's order.
std::vector<veltra::Element> settings_overlays(const SettingsDialogs& d,
                                               const veltra::Callback<>& on_sign_out);

// "Log Out" closes the dialog, then signs out; sub-pages show it too. Under
// its question, a line for each kind of thing only this device holds that
// signing out would drop (log_out_losses.h).
veltra::Element log_out_dialog(const SettingsDialogs& d, const veltra::Callback<>& on_sign_out);

// The three long texts, line breaks kept.
std::string_view beta_text();
std::string_view message_history_text();
std::string_view deletion_rules_text();

}  // namespace tavik::settings
