#include "src/ui/archives/archive_views/archive_import_view.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_files/archive_read.h"
#include "src/ui/archives/archive_labels.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_import_guides.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/icons.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::archive_views {

namespace {

using archive_files::ExtractedText;
using archive_files::ImportProgress;
using archives::ArchiveSource;
using namespace veltra::html;

// How often the screen shows the count of an import under way.
constexpr std::int64_t kProgressEveryMs = 150;

// The desktop build has no user agent to go by: the guide opens on Web.
constexpr std::string_view kPlatformHint = "";

constexpr std::string_view kCard =
    "border: 1px solid var(--tc-separator); border-radius: 12px; padding: 14px 16px; margin-bottom: 16px; "
    "background: var(--tc-bg-primary);";
constexpr std::string_view kFieldLabel =
    "display: block; font-size: 12px; font-weight: 600; color: var(--tc-text-secondary); margin-bottom: 6px;";
constexpr std::string_view kField =
    "width: 100%; box-sizing: border-box; padding: 10px 12px; border-radius: 8px; border: 1px solid "
    "var(--tc-separator); background: var(--tc-bg-secondary); color: var(--tc-text-primary); font-size: "
    "14px; "
    "margin-bottom: 12px;";

struct ImportState {
  ArchiveSource source;
  veltra::Signal<int> platform;
  // The loaded file's text and title; shared so that no render copies it.
  veltra::Signal<std::shared_ptr<const ExtractedText>> loaded;
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<std::vector<std::string>> senders;
  veltra::Signal<std::size_t> sender_total;  // every sender of the file, offered or not
  veltra::Signal<std::string> chosen_sender;
  veltra::Signal<std::string> archive_name;
  veltra::Signal<std::string> fingerprint;    // of the loaded file's text
  veltra::Signal<std::uint64_t> latest_pick;  // only this pick's read writes
  veltra::Signal<std::uint64_t> read_pick;    // the latest pick whose read ended
  veltra::Signal<bool> importing;
  // The import under way, while there is one: its count and its cancel.
  veltra::Signal<std::shared_ptr<ImportProgress>> progress;
  veltra::Signal<std::uint64_t> read_messages;  // its count as last shown
  veltra::Signal<bool> cancelling;              // Cancel was pressed
};

// A refused pick shows why and nothing of an earlier file: Import is off
// until a file loads, so it can never import the file the user replaced.
void refuse_pick(const ImportState& s, std::string why) {
  s.loaded.set(nullptr);
  s.senders.set({});
  s.sender_total.set(0);
  s.chosen_sender.set(std::string());
  s.archive_name.set(std::string());
  s.fingerprint.set(std::string());
  s.error.set(std::move(why));
}

// A read of one pick: the native read when the event names a host file,
// else the picker script; then extraction and senders on the worker pool.
// Tells, however a pick's read ends, that it ended, unless a later pick
// began meanwhile: Import stays off while the latest pick is read, so it
// never imports the file being replaced.
class PickRead {
 public:
  PickRead(const ImportState& s, std::uint64_t pick) : s_(s), pick_(pick) {}
  ~PickRead() {
    if (s_.latest_pick.peek() == pick_) s_.read_pick.set(pick_);
  }
  PickRead(const PickRead&) = delete;
  PickRead& operator=(const PickRead&) = delete;

 private:
  ImportState s_;
  std::uint64_t pick_;
};

veltra::Task<void> read_pick(ImportState s, std::optional<veltra::HostFileRecord> file, std::uint64_t pick) {
  PickRead ended(s, pick);
  auto picked = file ? co_await archive_files::read_archive_file(s.source, std::move(*file))
                     : co_await archive_files::pick_archive_file(s.source);
  if (s.latest_pick.peek() != pick) co_return;
  if (!picked) {
    refuse_pick(s, std::move(picked.error()));
    co_return;
  }
  if (!*picked) co_return;  // nothing chosen
  auto loaded = co_await archive_files::load_picked_file(s.source, std::move(**picked));
  if (s.latest_pick.peek() != pick) co_return;
  if (!loaded) {
    refuse_pick(s, std::move(loaded.error()));
    co_return;
  }
  s.archive_name.set(loaded->extracted->title);
  s.fingerprint.set(std::move(loaded->fingerprint));
  if (!loaded->senders.names.empty()) s.chosen_sender.set(loaded->senders.names.front());
  s.sender_total.set(loaded->senders.total);
  s.senders.set(std::move(loaded->senders.names));
  s.loaded.set(std::move(loaded->extracted));
  s.error.set(std::nullopt);
}

void file_changed(const ImportState& s, const veltra::FormEvent& event) {
  const std::vector<veltra::HostFileRecord> files = event.files();
  const std::uint64_t pick = s.latest_pick.peek() + 1;
  s.latest_pick.set(pick);
  std::optional<veltra::HostFileRecord> file;
  if (!files.empty()) file = files.front();
  veltra::spawn(
      [s, file = std::move(file), pick]() -> veltra::Task<void> { co_await read_pick(s, file, pick); });
}

bool can_import(const ImportState& s) {
  const auto& loaded = s.loaded.read();
  return loaded && !loaded->text.empty() && !s.importing.read() && s.read_pick.read() == s.latest_pick.read();
}

// Holds Import off while an import runs; however the run ends (an error,
// an exception), Import comes back, with a text when nothing was said.
class ImportRun {
 public:
  explicit ImportRun(const ImportState& s) : s_(s) { s_.importing.set(true); }
  ~ImportRun() {
    s_.importing.set(false);
    if (!done_) s_.error.set(std::string("Couldn't import this file."));
  }
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;
  void done() { done_ = true; }

 private:
  ImportState s_;
  bool done_ = false;
};

// The import once Import is pressed: the text parsed into the archive's
// body and the chats handed to the upload, which lists them at once. It is
// no task of the screen's: Back during it leaves it to finish, so what the
// user imported is listed and uploaded whatever screen is open. Only its
// writes reach the screen, and only while it is there (a write through a
// gone screen's state does nothing); `on_imported` runs only then. A session
// that ended meanwhile gets nothing: the bodies written are removed.
// A cancel stops the parse at its next message: its body is removed and
// nothing is listed, and the screen keeps the file for another Import.
veltra::Task<void> run_import(ImportState s, std::shared_ptr<const ExtractedText> loaded, std::string sender,
                              std::string name, std::string fingerprint, veltra::Callback<> on_imported,
                              std::shared_ptr<ImportProgress> progress) {
  ImportRun run(s);
  const identity::SessionScope asked = identity::current_session_scope();
  const auto folder = archives::archive_body_folder();
  auto chats = co_await archive_files::import_loaded_text(s.source, loaded, sender, name, folder, progress);
  run.done();
  s.progress.set(nullptr);
  if (!chats) {
    if (chats.error() != archive_files::kImportCancelled) s.error.set(std::move(chats.error()));
    co_return;
  }
  if (!identity::session_scope_holds(asked)) {
    for (const auto& chat : *chats) archives::remove_archive_body(folder, chat.body_file);
    co_return;
  }
  if (!fingerprint.empty())
    archives::remember_imported_file(s.source, fingerprint, models::now_unix_ms() / 1000, *chats);
  // The upload outlives this screen: the chats stay on the device until it
  // succeeds. Its first step stores them in the source's list; the
  // imported handler runs right after that step (tasks start in the order
  // they were spawned), so the list it shows already holds them.
  identity::spawn_for_session(archive_cloud::upload_new_archives(s.source, std::move(*chats)));
  if (!s.importing.alive()) co_return;  // the user went elsewhere: no screen change
  identity::spawn_for_session([on_imported]() -> veltra::Task<void> {
    on_imported();
    co_return;
  });
}

// A second Import of a file whose chat is kept.
std::string already_kept_text(ArchiveSource source, std::int64_t imported_at) {
  return fmt::format(
      "This file was already imported on {} and its chat is in your {} Archive. Delete it there to import "
      "it again.",
      archives::archive_time_label(imported_at), archives::source_name(source));
}

void start_import(const ImportState& s, const veltra::Callback<>& on_imported) {
  const auto loaded = s.loaded.peek();
  if (!loaded || loaded->text.empty() || s.importing.peek() || s.read_pick.peek() != s.latest_pick.peek())
    return;
  // The same file again while a chat of its import is kept would be a
  // second copy of it, listed once and left behind by a delete.
  if (const std::string& fingerprint = s.fingerprint.peek(); !fingerprint.empty()) {
    if (auto at = archives::kept_import_of_file(s.source, fingerprint)) {
      s.error.set(already_kept_text(s.source, *at));
      return;
    }
  }
  s.error.set(std::nullopt);
  s.importing.set(true);  // a second press before the task starts does nothing
  auto progress = std::make_shared<ImportProgress>();
  s.progress.set(progress);
  s.read_messages.set(0);
  s.cancelling.set(false);
  identity::spawn_for_session(run_import(s, loaded, s.chosen_sender.peek(), s.archive_name.peek(),
                                         s.fingerprint.peek(), on_imported, progress));
  // The screen's own task: it shows the count while the import runs and
  // ends with the screen (the import goes on without it).
  veltra::spawn([s, progress]() -> veltra::Task<void> {
    while (s.progress.peek() == progress) {
      s.read_messages.set(progress->messages.load(std::memory_order_relaxed));
      co_await veltra::sleep(kProgressEveryMs);
    }
  });
}

// While an import runs: how many messages it has read, and Cancel.
veltra::Element progress_card(const ImportState& s, const std::shared_ptr<ImportProgress>& progress) {
  const bool cancelling = s.cancelling.read();
  return div(
      {id("archive-import-progress"),
       style(std::string(kCard) + "display: flex; align-items: center; gap: 12px; font-size: "
                                  "14px; color: var(--tc-text-primary);")},
      div({id("archive-import-progress-text"), style("flex: 1; min-width: 0;")},
          cancelling ? std::string("Cancelling\u2026")
                     : fmt::format("Importing\u2026 {} messages read", s.read_messages.read())),
      button({id("archive-import-cancel"), type("button"), disabled(cancelling),
              style("appearance: none; -webkit-appearance: none; padding: 8px 14px; border-radius: 8px; "
                    "background: transparent; border: 1px solid var(--tc-separator); color: "
                    "var(--tc-text-primary); font-size: 13px; font-weight: 600; cursor: pointer;"),
              on_click([s, progress] {
                progress->cancelled.store(true, std::memory_order_relaxed);
                s.read_messages.set(s.read_messages.peek());  // draws "Cancelling…"
              })},
             "Cancel"));
}

veltra::Element tab_grid(const ImportState& s, int selected) {
  std::vector<veltra::Element> tabs;
  for (int i = 0; i < static_cast<int>(kGuideTabLabels.size()); ++i) {
    const bool on = i == selected;
    std::string look = fmt::format(
        "text-align: center; font-size: 12px; font-weight: 700; padding: 8px 10px; cursor: pointer; "
        "background: "
        "{}; color: {};",
        on ? "#3F4147" : "transparent", on ? "#FFFFFF" : "var(--tc-text-secondary)");
    if (i >= 3) look += " border-top: 1px solid var(--tc-separator);";
    if (i % 3 != 0) look += " border-left: 1px solid var(--tc-separator);";
    tabs.push_back(div(
        {key(std::string(kGuideTabLabels[i])), attr("data-archive-tab", std::to_string(i)),
         attr("aria-selected", on ? "true" : "false"), style(look), on_click([s, i] { s.platform.set(i); })},
        std::string(kGuideTabLabels[i])));
  }
  return div(
      {id("archive-import-tabs"),
       style("display: grid; grid-template-columns: repeat(3, 1fr); border: 1px solid var(--tc-separator); "
             "border-radius: 12px; overflow: hidden; margin: 12px 0;")},
      std::move(tabs));
}

veltra::Element guide_card(const ImportState& s, GuideTab tab) {
  const std::string_view name = archives::source_name(s.source);
  const Guide guide = archive_guide(s.source, tab);
  std::vector<veltra::Element> steps;
  for (std::size_t i = 0; i < guide.steps.size(); ++i) {
    steps.push_back(div(
        {key(fmt::format("step-{}-{}", static_cast<int>(tab), i)),
         attr("data-archive-step", std::to_string(i + 1)),
         style("display: flex; align-items: flex-start; gap: 12px; padding: 12px 0; border-top: 1px solid "
               "var(--tc-separator);")},
        div({style("flex: none; width: 22px; height: 22px; border-radius: 11px; background: #3F4147; color: "
                   "white; "
                   "font-weight: 700; font-size: 12px; display: flex; align-items: center; justify-content: "
                   "center;")},
            std::to_string(i + 1)),
        div({style(
                "flex: 1; min-width: 0; font-size: 13px; line-height: 1.5; color: var(--tc-text-primary);")},
            guide.steps[i].text),
        div({style("flex: none;"), dangerous_inner_html(guide.steps[i].illustration)})));
  }
  veltra::Element intro = veltra::empty();
  if (guide.intro) {
    intro =
        div({id("archive-import-intro"),
             style("display: flex; gap: 8px; align-items: flex-start; background: rgba(43, 140, 190, 0.12); "
                   "border: 1px solid rgba(43, 140, 190, 0.5); border-radius: 8px; padding: 10px 12px; "
                   "font-size: 12px; line-height: 1.5; color: var(--tc-text-primary); margin-bottom: 12px;")},
            span({style("flex: none; display: inline-flex;"),
                  dangerous_inner_html(components::icon(
                      components::Icon::Info, {.size = 16, .color = "#2b8cbe", .stroke_width = "1.5"}))}),
            span({}, *guide.intro));
  }
  veltra::Element link = veltra::empty();
  if (auto app = open_app_link(s.source, tab)) {
    link =
        a({id("archive-import-open-app"), href(std::string(app->target)),
           style("display: block; padding: 12px 14px; border-radius: 10px; background: #3F4147; border: 1px "
                 "solid #4E5058; color: #DBDEE1; font-size: 14px; font-weight: 700; text-decoration: none; "
                 "text-align: center; margin-bottom: 12px;")},
          fmt::format("Open {} on this device \u2192", app->app_name));
  }
  return div({id("archive-import-guide"), style(kCard)},
             div({style("font-size: 14px; font-weight: 700; color: var(--tc-text-primary);")},
                 fmt::format("How to export from {}", name)),
             div({style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 4px;")},
                 "Pick where you'll run the export \u2014 the steps change per device."),
             tab_grid(s, static_cast<int>(tab)), std::move(intro), std::move(link),
             div({id("archive-import-steps")}, std::move(steps)));
}

veltra::Element file_card(const ImportState& s, bool loaded) {
  veltra::Element note = veltra::empty();
  if (s.source == ArchiveSource::WhatsApp) {
    note = div(
        {style("font-size: 12px; line-height: 1.5; color: var(--tc-text-secondary); margin-bottom: 12px;")},
        "Only the text transcript is imported today \u2014 photos, voice notes, and other attachments in a "
        "\"with media\" .zip are not brought in.");
  }
  const std::string input_id(kArchiveImportFileInput);
  return div(
      {id("archive-import-file-card"),
       style(
           "border: 1px dashed var(--tc-separator); border-radius: 12px; padding: 16px; text-align: center; "
           "margin-bottom: 16px;")},
      div({id("archive-import-pick-label"),
           style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary); margin-bottom: 8px;")},
          loaded ? std::string("File loaded \u2014 check the details below, then hit Import.")
                 : std::string(pick_label(s.source))),
      std::move(note),
      label({id("archive-import-choose"), for_(input_id),
             style("display: inline-block; padding: 12px 18px; border-radius: 10px; background: "
                   "#3F4147; color: white; font-size: 14px; font-weight: 700; cursor: pointer; "
                   "-webkit-user-select: none; user-select: none;")},
            loaded ? "Choose a different file" : "Choose file"),
      input(
          {id(input_id), type("file"), accept(std::string(accept_list(s.source))),
           style("position:fixed;top:0;left:0;opacity:0;width:1px;height:1px;padding:0;margin:-1px;overflow:"
                 "hidden;clip:rect(0,0,0,0);white-space:nowrap;border:0;"),
           on_change([s](veltra::FormEvent& e) { file_changed(s, e); })}));
}

veltra::Element details_card(const ImportState& s) {
  veltra::Element name_field = veltra::empty();
  if (s.source != ArchiveSource::Telegram) {
    name_field = veltra::fragment(
        {label({for_("archive-import-name"), style(kFieldLabel)}, "Archive name"),
         input({id("archive-import-name"), type("text"), value(s.archive_name.read()), style(kField),
                on_input([s](veltra::FormEvent& e) { s.archive_name.set(e.value); })})});
  }
  const auto& senders = s.senders.read();
  veltra::Element sender_field = veltra::empty();
  if (senders.empty()) {
    sender_field =
        div({id("archive-import-no-senders"),
             style("font-size: 13px; line-height: 1.5; color: var(--tc-text-secondary);")},
            "(Couldn't detect any senders \u2014 the file may be empty or in an unexpected format.)");
  } else {
    const std::string& chosen = s.chosen_sender.read();
    std::vector<veltra::Element> options;
    for (const std::string& sender : senders) {
      options.push_back(option({key(sender), value(sender), selected(sender == chosen)}, sender));
    }
    const std::size_t total = s.sender_total.read();
    veltra::Element note = veltra::empty();
    if (total > senders.size()) {
      note = div({id("archive-import-senders-note"),
                  style("font-size: 12px; line-height: 1.5; color: var(--tc-text-secondary); margin: -6px 0 "
                        "12px;")},
                 fmt::format("Showing the {} senders with the most messages, of {}.", senders.size(), total));
    }
    sender_field =
        veltra::fragment({label({for_("archive-import-sender"), style(kFieldLabel)}, "Which sender is you?"),
                          select({id("archive-import-sender"),
                                  style(std::string(kField) + " appearance: none; -webkit-appearance: none;"),
                                  on_change([s](veltra::FormEvent& e) { s.chosen_sender.set(e.value); })},
                                 std::move(options)),
                          std::move(note)});
  }
  // The same file imported before is named before Import, not added twice
  // without a word.
  veltra::Element already = veltra::empty();
  if (const std::string& fingerprint = s.fingerprint.read(); !fingerprint.empty()) {
    if (auto at = archives::file_imported_at(s.source, fingerprint)) {
      already = div({id("archive-import-already"),
                     style("font-size: 13px; line-height: 1.5; color: #FF9500; margin-bottom: 12px;")},
                    "Already imported on " + archives::archive_time_label(*at));
    }
  }
  return div({id("archive-import-details"), style(kCard)}, std::move(already), std::move(name_field),
             std::move(sender_field));
}

}  // namespace

veltra::Element ArchiveImportView(const ArchiveImportViewProps& props) {
  const ImportState s{
      .source = props.source,
      .platform = veltra::use_signal([] { return static_cast<int>(guide_tab_for_hint(kPlatformHint)); }),
      .loaded = veltra::use_signal([] { return std::shared_ptr<const ExtractedText>(); }),
      .error = veltra::use_signal([] { return std::optional<std::string>(); }),
      .senders = veltra::use_signal([] { return std::vector<std::string>(); }),
      .sender_total = veltra::use_signal(std::size_t{0}),
      .chosen_sender = veltra::use_signal([] { return std::string(); }),
      .archive_name = veltra::use_signal([] { return std::string(); }),
      .fingerprint = veltra::use_signal([] { return std::string(); }),
      .latest_pick = veltra::use_signal(std::uint64_t{0}),
      .read_pick = veltra::use_signal(std::uint64_t{0}),
      .importing = veltra::use_signal(false),
      .progress = veltra::use_signal([] { return std::shared_ptr<ImportProgress>(); }),
      .read_messages = veltra::use_signal(std::uint64_t{0}),
      .cancelling = veltra::use_signal(false)};
  const int platform = s.platform.read();
  const bool loaded = s.loaded.read() != nullptr;
  const auto& error = s.error.read();
  const bool enabled = can_import(s);

  components::AppTopBarProps bar;
  bar.title = fmt::format("Import from {}", archives::source_name(props.source));
  bar.show_back = true;
  bar.on_back = props.on_back;
  bar.back_id = "archive-import-back";
  return div(
      {id("screen-archive-import"),
       style("display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
             "var(--tc-bg-secondary);")},
      veltra::component(components::AppTopBar, std::move(bar)),
      div({id("archive-import-body"), style("flex: 1; min-height: 0; overflow-y: auto; "
                                            "-webkit-overflow-scrolling: touch; touch-action: pan-y; "
                                            "overscroll-behavior: contain; padding: 16px 16px calc(32px + "
                                            "var(--system-nav-bottom, 0px));")},
          guide_card(s, static_cast<GuideTab>(platform)), file_card(s, loaded),
          loaded ? details_card(s) : veltra::empty(),
          error
              ? div({id("archive-import-error"),
                     style(
                         "border: 1px solid rgba(237, 66, 69, 0.45); border-radius: 10px; padding: 10px "
                         "12px; "
                         "font-size: 13px; line-height: 1.45; color: #FF3B30; background: rgba(237, 66, 69, "
                         "0.08); margin-bottom: 16px; white-space: pre-wrap; word-break: break-word;")},
                    *error)
              : veltra::empty(),
          s.progress.read() ? progress_card(s, s.progress.read()) : veltra::empty(),
          button({id("archive-import-submit"), type("button"), disabled(!enabled),
                  style(fmt::format(
                      "appearance: none; -webkit-appearance: none; width: 100%; padding: 14px; "
                      "border-radius: 10px; border: none; background: {}; color: white; font-size: "
                      "15px; font-weight: 700; cursor: {}; opacity: {};",
                      enabled ? "var(--tc-accent-fill)" : "#3F4147", enabled ? "pointer" : "not-allowed",
                      enabled ? "1" : "0.55")),
                  on_click([s, on_imported = props.on_imported] { start_import(s, on_imported); })},
                 "Import")));
}

}  // namespace tavik::archive_views
