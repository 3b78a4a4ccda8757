// A GTK module that bench_startup.py loads into both sides of the start-up
// measurement (GTK_MODULES), so the first screen is detected alike in the
// program and in the bare window without either knowing: a script at the
// start of every page watches for the first element matching a selector (or,
// failing that, a leaf element whose text is a given text), waits two
// animation frames (the frame that paints it has then been presented) and
// posts; the module writes the moment of arrival to a file descriptor.
//
//   TAVIK_STARTUP_PROBE_FD        where the lines go, "<mark> <CLOCK_MONOTONIC ns>": "gtk"
//                                 (GTK initialises), "view" (the web view is put in its
//                                 window), "committed" (the page's load committed),
//                                 "initialize" (the page says it is ready: the program's
//                                 "initialize" message, the bare window's message),
//                                 "shown" (the window is mapped), "batch<n>" (the page got
//                                 batch n, 1 to 3, of the program), "applied<n>" (the host
//                                 got its acknowledgement), "element", "painted"
//   TAVIK_STARTUP_PROBE_SELECTOR  a CSS selector list
//   TAVIK_STARTUP_PROBE_TEXT      optional: the text of a leaf element that also counts
//   TAVIK_STARTUP_PROBE_SCRIPT    optional: a script run after the probe's own in every page
//                                 (the idle floor's page that changes a text now and then)
//
// It reads and unsets them at start, so the engine's child processes (which
// load GTK too) stay untouched.

#include <gtk/gtk.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr const char* kHandler = "tavikStartupProbe";

int g_fd = -1;
std::string g_script;

std::int64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void report(const std::string& what) {
  std::string line = what + " " + std::to_string(monotonic_ns()) + "\n";
  if (write(g_fd, line.data(), line.size()) < 0) g_fd = -1;
}

std::string probe_script(const std::string& selector, const std::string& text, const std::string& second) {
  // The values are JSON-quoted into the script.
  return "(() => {\n"
         "  const selector = " +
         nlohmann::json(selector).dump() + ";\n  const text = " + nlohmann::json(text).dump() +
         ";\n  const second = " + nlohmann::json(second).dump() +
         ";\n"
         "  const post = (what) => window.webkit.messageHandlers." +
         kHandler +
         ".postMessage(what);\n"
         "  const byText = () => {\n"
         "    if (!text || !document.body || !document.body.textContent.includes(text)) return null;\n"
         "    for (const e of document.body.querySelectorAll('*'))\n"
         "      if (e.childElementCount === 0 && e.textContent === text) return e;\n"
         "    return null;\n"
         "  };\n"
         "  // The program's batches, as the page gets them.\n"
         "  let apply;\n"
         "  Object.defineProperty(window, 'applyNativeEdits', {\n"
         "    configurable: true,\n"
         "    get: () => apply,\n"
         "    set: (f) => { apply = (edits, id, ...rest) => { if (id <= 3) post('batch' + id); "
         "return f(edits, id, ...rest); }; },\n"
         "  });\n"
         "  const watch = (found, suffix) => {\n"
         "    const seen = () => {\n"
         "      observer.disconnect();\n"
         "      post('element' + suffix);\n"
         "      requestAnimationFrame(() => requestAnimationFrame(() => post('painted' + suffix)));\n"
         "    };\n"
         "    const observer = new MutationObserver(() => { if (found()) seen(); });\n"
         "    observer.observe(document, {childList: true, subtree: true, characterData: true});\n"
         "    if (found()) seen();\n"
         "  };\n"
         "  watch(() => document.querySelector(selector) || byText(), '');\n"
         "  if (second) watch(() => document.querySelector(second), '2');\n"
         "})();\n";
}

// "<token>:{"method": ..., "params": ...}": the page's "initialize" and the
// acknowledgements of its first batches.
void report_page_message(const char* text) {
  const char* json = std::strchr(text, ':');
  if (json == nullptr) return;
  auto message = nlohmann::json::parse(json + 1, nullptr, false);
  if (!message.is_object() || !message["method"].is_string()) return;
  const std::string method = message["method"];
  if (method == "initialize") {
    report("initialize");
  } else if (method == "edits_applied" && message["params"].is_object() &&
             message["params"]["batch_id"].is_number_unsigned()) {
    const auto id = message["params"]["batch_id"].get<std::uint64_t>();
    if (id >= 1 && id <= 3) report("applied" + std::to_string(id));
  }
}

gboolean on_map(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (GTK_IS_WINDOW(widget) && g_fd >= 0) report("shown");
  return TRUE;
}

// The web view is in its window before it loads its page (both sides add it
// first), so the script is there for the first document.
gboolean on_parent_set(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
  if (!WEBKIT_IS_WEB_VIEW(widget) || g_object_get_data(widget, kHandler) != nullptr) return TRUE;
  g_object_set_data(widget, kHandler, GINT_TO_POINTER(1));
  report("view");
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(widget));
  g_signal_connect(content, "script-message-received::tavikStartupProbe",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
                     JSCValue* value = webkit_javascript_result_get_js_value(result);
                     if (g_fd < 0 || !jsc_value_is_string(value)) return;
                     char* what = jsc_value_to_string(value);
                     report(what);
                     g_free(what);
                   }),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler(content, kHandler);
  // The program's page messages (its own handler is registered already).
  g_signal_connect(content, "script-message-received::ipc",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
                     JSCValue* value = webkit_javascript_result_get_js_value(result);
                     if (g_fd < 0 || !jsc_value_is_string(value)) return;
                     char* text = jsc_value_to_string(value);
                     report_page_message(text);
                     g_free(text);
                   }),
                   nullptr);
  // The bare window's one message.
  g_signal_connect(content, "script-message-received::ready",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
                     if (g_fd >= 0) report("initialize");
                   }),
                   nullptr);
  g_signal_connect(widget, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                     if (g_fd >= 0 && event == WEBKIT_LOAD_COMMITTED) report("committed");
                   }),
                   nullptr);
  WebKitUserScript* script =
      webkit_user_script_new(g_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  return TRUE;  // stay for later views
}

std::string take_env(const char* name) {
  const char* value = std::getenv(name);
  std::string kept = value != nullptr ? value : "";
  g_unsetenv(name);
  return kept;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
  const std::string fd = take_env("TAVIK_STARTUP_PROBE_FD");
  const std::string selector = take_env("TAVIK_STARTUP_PROBE_SELECTOR");
  const std::string text = take_env("TAVIK_STARTUP_PROBE_TEXT");
  const std::string second = take_env("TAVIK_STARTUP_PROBE_SECOND_SELECTOR");
  const std::string extra = take_env("TAVIK_STARTUP_PROBE_SCRIPT");
  g_unsetenv("GTK_MODULES");
  if (fd.empty() || selector.empty()) return;
  g_fd = std::atoi(fd.c_str());
  report("gtk");
  g_script = probe_script(selector, text, second) + "\n" + extra;
  // Keeps the module loaded: its hook lives as long as the process.
  g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
  g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, on_parent_set, nullptr,
                             nullptr);
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map, nullptr, nullptr);
}
