#pragma once
// A start's proof that the window shows its first screen: once the page shows
// a screen (an element with an id "screen-…") and two animation frames have
// passed, the window's pixels as the display holds them are kept in a PNG
// file, the screen's id is logged, and the program ends. `./scripts/run
// --check` names the file (kFirstScreenShotVariable) and reads the line.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tavik::desktop_host {

// Names the file; unset, no picture is kept and nothing ends.
inline constexpr const char* kFirstScreenShotVariable = "TAVIK_FIRST_SCREEN_SHOT";

class FirstScreenShot {
 public:
  // `kept` runs once the file is written (it ends the window).
  FirstScreenShot(WebKitWebView* view, GtkWidget* window, std::filesystem::path file,
                  std::function<void()> kept);
  ~FirstScreenShot();
  FirstScreenShot(const FirstScreenShot&) = delete;
  FirstScreenShot& operator=(const FirstScreenShot&) = delete;

  // Starts looking, at the page's "initialize"; again after a reload.
  void start();

 private:
  void look();
  void shown(const std::string& screen_id);

  WebKitWebView* view_;
  GtkWidget* window_;
  std::filesystem::path file_;
  std::function<void()> kept_;
  guint timer_ = 0;
  bool looking_ = false;
  bool done_ = false;
  // Cleared when this goes, for a page script's answer that comes later.
  std::shared_ptr<FirstScreenShot*> self_;
};

}  // namespace tavik::desktop_host
