/*
 * Puts the ordering gate between GTK and the web view. Input signals reach take, which lets an
 * event through or keeps a copy in held_, in step with the gate's own queue. A script in the page
 * reports the events it receives, and each accepted report, like the timer, leads to flush, which
 * replays what the gate releases and sets the timer again.
 */
#include "desktop_host/key_order_hold.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

namespace {

// Listens on window in the capture phase, so a handler deeper in the page that stops propagation
// cannot suppress the report. Events made by scripts are not trusted and are skipped, as the host
// never handed them over.
constexpr const char* kInputReport =
    "(function () {\n"
    "  const handler = window.webkit.messageHandlers.input_seen;\n"
    "  const listen = function (name, kind) {\n"
    "    const report = function (event) { if (event.isTrusted) handler.postMessage(kind); };\n"
    "    window.addEventListener(name, report, true);\n"
    "  };\n"
    "  listen(\"keydown\", \"key\");\n"
    "  listen(\"pointerdown\", \"button\");\n"
    "  listen(\"pointerup\", \"button\");\n"
    "  listen(\"pointercancel\", \"button\");\n"
    "})();\n";

constexpr const char* kSignals[] = {"key-press-event",      "key-release-event",   "button-press-event",
                                    "button-release-event", "motion-notify-event", "scroll-event"};

bool is_key(const GdkEvent* event) { return event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE; }

// Reads the key member of the event union, so it is valid only for events that pass is_key.
HandedKeys::Identity identity_of(const GdkEvent* event) {
  const GdkEventKey& key = event->key;
  return {key.time, key.hardware_keycode, key.state};
}

// GDK's additional double-click and triple-click events have types of their own, so they count as
// Other and no page report is expected for them.
KeyOrderGate::Input input_of(const GdkEvent* event) {
  if (event->type == GDK_KEY_PRESS) return KeyOrderGate::Input::KeyPress;
  if (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE)
    return KeyOrderGate::Input::Button;
  return KeyOrderGate::Input::Other;
}

}  // namespace

void add_input_report(WebKitUserContentManager* content) {
  webkit_user_content_manager_register_script_message_handler(content, "input_seen");
  WebKitUserScript* script =
      webkit_user_script_new(kInputReport, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

KeyOrderHold::KeyOrderHold(WebKitWebView* view)
    : view_(GTK_WIDGET(view)), content_(veltra::retain(webkit_web_view_get_user_content_manager(view))) {
  g_signal_connect(content_.get(), "script-message-received::input_seen",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
                     JSCValue* value = webkit_javascript_result_get_js_value(result);
                     if (!jsc_value_is_string(value)) return;
                     veltra::GCharPtr kind(jsc_value_to_string(value));
                     static_cast<KeyOrderHold*>(self)->page_saw(kind.get());
                   }),
                   this);
  for (const char* name : kSignals) g_signal_connect(view_, name, G_CALLBACK(on_event), this);
  // The view can be destroyed before this object. Clearing view_ keeps flush and the destructor
  // from touching the dead widget.
  g_signal_connect(view_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* hold = static_cast<KeyOrderHold*>(self);
                     hold->drop_held();
                     hold->view_ = nullptr;
                   }),
                   this);
}

// The timer and the signal handlers hold a bare pointer to this object, so all must be gone before
// it is.
KeyOrderHold::~KeyOrderHold() {
  drop_held();
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  if (view_ != nullptr) g_signal_handlers_disconnect_by_data(view_, this);
}

gboolean KeyOrderHold::on_event(GtkWidget*, GdkEvent* event, gpointer self) {
  return static_cast<KeyOrderHold*>(self)->take(event);
}

gboolean KeyOrderHold::take(GdkEvent* event) {
  // Replayed events are emitted on the same widget and come through here again; without this test
  // they would be counted or held a second time.
  if (replaying_) return GDK_EVENT_PROPAGATE;
  // Asked before arrive, so that a key the engine hands back is not counted as a new press whose
  // report would never come.
  if (is_key(event) && comes_back(event)) return GDK_EVENT_PROPAGATE;
  if (gate_.arrive(input_of(event), KeyOrderGate::Clock::now())) {
    // arrive has already counted this press, so keys_handed is its own number; a key release gets
    // the number of the latest press handed.
    if (is_key(event)) remember(event, gate_.keys_handed());
    return GDK_EVENT_PROPAGATE;
  }
  // GTK owns the event only for the length of the signal, so a copy is kept; flush or drop_held
  // frees it.
  held_.push_back(gdk_event_copy(event));
  flush();  // a full hold goes at once
  return GDK_EVENT_STOP;
}

void KeyOrderHold::page_saw(std::string_view kind) {
  auto seen = input_seen(kind);
  if (!seen) return;
  gate_.page_saw(*seen, KeyOrderGate::Clock::now());
  if (!held_.empty()) flush();
}

void KeyOrderHold::flush() {
  // A report that comes while events are replayed releases more once they are.
  if (replaying_) {
    flush_again_ = true;
    return;
  }
  do {
    flush_again_ = false;
    // Taken before release, which changes all three. If 7 presses were handed and a button and a
    // key go now, the key is numbered 8; the gate's total afterwards would give every replayed
    // press the last number.
    const std::uint64_t keys = gate_.keys_behind();
    const std::uint64_t buttons = gate_.buttons_behind();
    std::uint64_t number = gate_.keys_handed();
    std::size_t go = gate_.release(KeyOrderGate::Clock::now());
    if (gate_.written_off() != logged_off_) {
      host_log()->info("input went on without {} key(s) and {} button event(s) the page did not report", keys,
                       buttons);
      logged_off_ = gate_.written_off();
    }
    replaying_ = true;
    // Replaying can destroy the view, which empties held_ through drop_held. Hence the emptiness
    // test, the removal of the event before it is sent, and the check of view_.
    for (std::size_t i = 0; i < go && !held_.empty(); ++i) {
      GdkEvent* event = held_.front();
      held_.pop_front();
      if (event->type == GDK_KEY_PRESS) ++number;
      if (is_key(event)) remember(event, number);
      if (view_ != nullptr) gtk_widget_event(view_, event);
      gdk_event_free(event);
    }
    replaying_ = false;
  } while (flush_again_);
  schedule();
}

void KeyOrderHold::schedule() {
  if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
  auto deadline = gate_.deadline();
  if (!deadline) return;
  // Rounded up, so the timer does not fire just before the deadline and find nothing to release:
  // 1.2 ms left becomes 2 ms. A deadline already past gives a negative count, which is raised to 0
  // before the unsigned cast.
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyOrderGate::Clock::now());
  timer_ = g_timeout_add(
      static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)),
      +[](gpointer self) {
        auto* hold = static_cast<KeyOrderHold*>(self);
        // This source ends with the callback, so its id is forgotten before flush reaches
        // schedule, which would otherwise remove it.
        hold->timer_ = 0;
        hold->flush();
        return G_SOURCE_REMOVE;
      },
      this);
}

// An identity does not say whether it is a press or a release, so each kind has its own record and
// cannot match the other.
HandedKeys& KeyOrderHold::handed_of(const GdkEvent* event) {
  return event->type == GDK_KEY_PRESS ? presses_ : releases_;
}

void KeyOrderHold::remember(const GdkEvent* event, std::uint64_t number) {
  handed_of(event).handed(identity_of(event), number);
}

bool KeyOrderHold::comes_back(const GdkEvent* event) {
  return handed_of(event).comes_back(identity_of(event), gate_.keys_seen());
}

void KeyOrderHold::drop_held() {
  if (timer_ != 0) g_source_remove(std::exchange(timer_, 0));
  for (GdkEvent* event : held_) gdk_event_free(event);
  held_.clear();
}

}  // namespace tavik::desktop_host
