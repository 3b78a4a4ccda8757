/*
 * Builds the fixed instructions and the file-picker settings for importing a chat export, chosen
 * by source app and device tab. archive_guide hands the tab to the source's own function, which
 * selects an intro and a list of step texts; guide then copies the texts and draws one picture per
 * step with phone or window, in the colours from palette. The small lookups at the end give the
 * app link, the picker's label and its accepted types from the same source value. Nothing here
 * keeps state, so calls may come in any order and each guide is built anew.
 */
#include "src/ui/archives/archive_views/archive_import_guides.h"
#include "src/ui/components/icons/guide_drawings.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

namespace tavik::archive_views {

namespace {

using archives::ArchiveSource;

// Both fields view string literals, so a Palette can be returned and copied without allocating and
// stays valid after palette returns.
struct Palette {
  std::string_view background;
  // Used twice in a drawing: for the lit row, and again as the last argument of the surrounding
  // picture.
  std::string_view accent;
};

Palette palette(ArchiveSource source) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      return {"#0b141a", "#25d366"};
    case ArchiveSource::Telegram:
      return {"#17212b", "#2aabee"};
    case ArchiveSource::WeChat:
      return {"#181818", "#07c160"};
  }
  // Reached only by a value that matches no enumerator; the drawing then takes the same colours as
  // WhatsApp. Leaving out a default case lets the compiler warn when a new source has no case
  // above.
  return {"#0b141a", "#25d366"};
}

// A phone (100 by 110) showing a list with the row of this step lit.
std::string phone(ArchiveSource source, int lit) {
  const Palette p = palette(source);
  std::string rows;
  // Five rows, 14 units apart, at y = 24, 38, 52, 66 and 80.
  for (int i = 0; i < 5; ++i) {
    const int y = 24 + i * 14;
    // The step index wraps, so a guide longer than the list still lights exactly one row: the
    // sixth step (index 5) gives 5 % 5 = 0 and lights the top row again. lit must not be negative,
    // since the remainder would then be zero or negative and could match no row.
    rows += fmt::format(components::drawings::kGuidePhoneRowSvg, y, i == lit % 5 ? p.accent : "#8696a0",
                        i == lit % 5 ? "1" : "0.35");
  }
  // The finished rows go in as an argument, not as part of the format string, so fmt inserts them
  // as they are and doesn't parse them a second time.
  return fmt::format(components::drawings::kGuidePhoneSvg, p.background, rows, p.accent);
}

// A desktop window (140 by 90) with a side list and the row of this step lit.
std::string window(ArchiveSource source, int lit) {
  const Palette p = palette(source);
  std::string rows;
  // Four rows, 15 units apart, at y = 22, 37, 52 and 67. With the wrap below, a six-step guide
  // lights rows 0, 1, 2, 3, 0, 1.
  for (int i = 0; i < 4; ++i) {
    const int y = 22 + i * 15;
    rows += fmt::format(components::drawings::kGuideWindowRowSvg, y, i == lit % 4 ? p.accent : "#8696a0",
                        i == lit % 4 ? "1" : "0.35");
  }
  return fmt::format(components::drawings::kGuideWindowSvg, p.background, rows, p.accent);
}

// The drawing goes with the list of steps, not strictly with the tab's device: Telegram's Web tab
// shares the phone list and so shows phones, while the Web tabs of WhatsApp and WeChat show
// windows.
enum class Shape { Phone, Window };

// Turns one list of texts into a Guide, keeping their order. The source affects only the colours
// of the drawings. The texts may be views of temporaries, because each is copied into its step
// before this returns; an empty list gives a guide without steps.
Guide guide(ArchiveSource source, Shape shape, std::optional<std::string> intro,
            const std::vector<std::string_view>& texts) {
  Guide out{std::move(intro), {}};
  // Counts from zero, as phone and window expect; the view adds one for the number it shows.
  int i = 0;
  for (std::string_view text : texts) {
    out.steps.push_back({std::string(text), shape == Shape::Phone ? phone(source, i) : window(source, i)});
    ++i;
  }
  return out;
}

// Last step of the WhatsApp list for computers and the web. The two phone lists word their own
// last step, so a change to what is said about parsing or the cloud copy has to be made there as
// well.
constexpr std::string_view kChooseWhatsApp =
    "Click \"Choose file\" below and pick the exported file. A .zip works as-is \u2014 the _chat.txt "
    "transcript "
    "inside is extracted automatically. Everything is parsed locally on this device; a copy of the imported "
    "chat is kept in your account's cloud archive.";
// Last step of the Telegram list shared by the phone and Web tabs; the desktop list carries the
// same statement about parsing and the cloud copy in its own text.
constexpr std::string_view kChooseTelegram =
    "Tap \"Choose file\" below and pick result.json. Everything is parsed locally on this device; a copy of "
    "the imported chat is kept in your account's cloud archive.";
// Closes the WeChat lists for Mac, Windows, Linux and Web. The phone list ends with its own
// wording.
constexpr std::string_view kChooseWeChat =
    "Tap \"Choose file\" below and pick the .txt transcript. Everything is parsed locally on this device; "
    "a copy of the imported chat is kept in your account's cloud archive.";
// Comes just before kChooseWeChat in those same four lists, where the user may have to reshape the
// transcript by hand.
constexpr std::string_view kLineShape =
    "Make sure every message sits on one line shaped like `[YYYY-MM-DD HH:MM:SS] sender: body` and save it "
    "as a "
    "UTF-8 .txt file.";

// None of these lists has an intro; the warning that the computer apps can't export is the first
// step of the default list instead. The lists have five, five and four steps, so no drawing
// repeats a lit row.
Guide whatsapp(GuideTab tab) {
  constexpr auto s = ArchiveSource::WhatsApp;
  switch (tab) {
    case GuideTab::IPhone:
      return guide(
          s, Shape::Phone, std::nullopt,
          {"Open WhatsApp, open the chat you want to keep and tap the contact's or group's name at the "
           "top to see its info.",
           "Scroll to the bottom of the info page and tap \"Export Chat\".",
           "Choose \"Without Media\" \u2014 only the text transcript is imported, and the file stays "
           "small.",
           "In the share sheet choose \"Save to Files\" and save the .zip somewhere you can find it.",
           "Come back here, tap \"Choose file\" below and pick the .zip. Everything is parsed locally on "
           "this device; a copy of the imported chat is kept in your account's cloud archive."});
    case GuideTab::Android:
      return guide(
          s, Shape::Phone, std::nullopt,
          {"Open WhatsApp, open the chat you want to keep and tap the \u22ee menu at the top right.",
           "Tap \"More\".", "Tap \"Export chat\".",
           "Choose \"Without media\" \u2014 only the text transcript is imported.",
           "Save the export to your files (or send it to yourself), then come back, tap \"Choose file\" "
           "below and pick it. Everything is parsed locally on this device; a copy of the imported chat is "
           "kept in your account's cloud archive."});
    // Mac, Windows, Linux and Web share this list, because the export itself happens on the phone
    // whichever of them is open. A tab value outside the enum lands here too.
    default:
      return guide(
          s, Shape::Window, std::nullopt,
          {"Heads-up: WhatsApp Desktop and WhatsApp Web can't export chats \u2014 the export only exists "
           "in the phone app.",
           "On your phone, open the chat, choose \"Export Chat\" (iPhone: the chat's info page; Android: "
           "\u22ee \u2192 More \u2192 Export chat) and pick \"Without Media\".",
           "Move the exported .zip or .txt to this computer \u2014 AirDrop, email it to yourself, or save "
           "it to a cloud drive and download it here.",
           kChooseWhatsApp});
  }
}

// Two lists serve all the tabs: the three desktop tabs differ only in their first step, the others
// only in their intro.
Guide telegram(GuideTab tab) {
  constexpr auto s = ArchiveSource::Telegram;
  // Puts the tab's own opening step before the four common ones. The lambda can use s without
  // capturing it because s is constexpr and guide takes it by value; if guide took it by
  // reference, a capture would be needed. With five steps on four rows, the last step lights the
  // top row again.
  auto desktop = [](std::string_view first) {
    return guide(
        s, Shape::Window, std::nullopt,
        {first, "Open \"Settings\".", "Open \"Advanced\".",
         "Scroll down and choose \"Export Telegram data\".",
         "Choose \"Machine-readable JSON\" as the format, untick photos, videos and files, press "
         "\"Export\", then come back here and upload result.json from the export folder. Everything is "
         "parsed locally on this device; a copy of the imported chat is kept in your account's cloud "
         "archive."});
  };
  switch (tab) {
    case GuideTab::Mac:
      return desktop(
          "Open Telegram Desktop and its \u2630 menu. The \"Telegram\" app from the Mac App Store can't "
          "export: "
          "use Telegram Desktop from desktop.telegram.org.");
    case GuideTab::Windows:
      return desktop(
          "Open Telegram Desktop (get it from desktop.telegram.org or the Microsoft Store) and its \u2630 "
          "menu.");
    case GuideTab::Linux:
      return desktop(
          "Open Telegram Desktop (get it from desktop.telegram.org, Flathub or your distribution) and its "
          "\u2630 menu.");
    // The phone and Web tabs leave the switch here and get the shared list below.
    default:
      break;
  }
  std::optional<std::string> intro;
  if (tab == GuideTab::IPhone) {
    intro =
        "Telegram for iOS doesn't have JSON export \u2014 the feature only lives in Telegram Desktop on Mac, "
        "Windows, or Linux. The steps below walk you from the desktop export to this iPhone's upload.";
  } else if (tab == GuideTab::Android) {
    intro =
        "Telegram for Android doesn't have JSON export \u2014 the feature only lives in Telegram Desktop on "
        "Mac, "
        "Windows, or Linux. The steps below walk you from the desktop export to this phone's upload.";
  } else {
    // Taken for Web, and for a value outside the enum, so the shared list is never shown without
    // an intro saying why the export starts on a computer.
    intro =
        "Telegram Web (web.telegram.org) doesn't have JSON export \u2014 the feature only lives in Telegram "
        "Desktop on Mac, Windows, or Linux. The steps below walk you from the desktop export to a browser "
        "upload "
        "here.";
  }
  return guide(
      s, Shape::Phone, std::move(intro),
      {"Use Telegram Desktop on a Mac, Windows or Linux computer (desktop.telegram.org) and sign in.",
       "Open the \u2630 menu \u2192 \"Settings\" \u2192 \"Advanced\" \u2192 \"Export Telegram data\".",
       "Choose \"Machine-readable JSON\", untick photos, videos and files, and press \"Export\".",
       "Move result.json from the export folder to this device (email it to yourself or use a cloud "
       "drive).",
       kChooseTelegram});
}

// Every enumerator has a case, so there is no default and the compiler can point out a new tab
// that lacks one.
Guide wechat(GuideTab tab) {
  constexpr auto s = ArchiveSource::WeChat;
  switch (tab) {
    case GuideTab::IPhone:
    case GuideTab::Android:
      // Both phones follow the same six steps and differ only in the intro. The sixth step wraps
      // to the top row of the five-row phone.
      return guide(
          s, Shape::Phone,
          tab == GuideTab::IPhone ? "Here's how to bring your WeChat iOS chats into Tavik. The steps below "
                                    "show you how to back them "
                                    "up to a Windows or Mac running WeChat for PC, extract the chat database "
                                    "with a third-party tool, "
                                    "and upload the readable file here."
                                  : "Here's how to bring your WeChat Android chats into Tavik. The steps "
                                    "below show you how to migrate "
                                    "them to a Windows or Mac running WeChat for PC, extract the chat "
                                    "database with a third-party "
                                    "tool, and upload the readable file here.",
          {"On the phone open WeChat \u2192 Me \u2192 Settings \u2192 General.",
           "Tap \"Chat Backup and Migration\" (\"Chat History Backup & Migration\" on older versions).",
           "Choose \"Back Up to Computer\" and pick the chats you want, with WeChat for Windows or Mac "
           "signed in to "
           "the same account on the same Wi-Fi.",
           "Confirm the backup on the computer and wait until it finishes.",
           "On the computer, run an extractor such as MemoTrace, wechat-dump-rs or iMazing and export the "
           "chat as "
           "a .txt transcript with one line per message.",
           "Bring the .txt back to this device and tap \"Choose file\" below. Everything is parsed locally "
           "on this "
           "device; a copy of the imported chat is kept in your account's cloud archive."});
    case GuideTab::Mac:
    case GuideTab::Windows:
      // Mac and Windows differ in the intro and in the second step, which names the database
      // folder; the other five steps are common to both.
      return guide(
          s, Shape::Window,
          tab == GuideTab::Mac
              ? "Here's how to bring your WeChat for Mac chats into Tavik. The steps below show you how to "
                "locate "
                "the MSG.db chat database WeChat keeps on your Mac, convert it to a readable text file, and "
                "upload it here."
              : "Here's how to bring your WeChat for Windows chats into Tavik. The steps below show you how "
                "to "
                "locate the per-account chat database (Documents\\xwechat_files on WeChat 4.x, "
                "Documents\\WeChat Files on 3.x), convert it to a readable text file, and upload it here.",
          {"Open WeChat on this computer, sign in and let your chats sync from the phone.",
           tab == GuideTab::Mac
               ? "Find the database folder: "
                 "~/Library/Containers/com.tencent.xinWeChat/Data/Library/Application "
                 "Support/com.tencent.xinWeChat/, then your account's folder."
               : "Find the database folder: Documents\\xwechat_files (WeChat 4.x) or Documents\\WeChat Files "
                 "(3.x), then your account's folder.",
           "Copy the message database shards (MSG*.db) somewhere safe while WeChat keeps running.",
           "Run an extractor such as MemoTrace or wechat-dump-rs on the copy and have it write one line per "
           "message.",
           kLineShape, kChooseWeChat});
    case GuideTab::Linux:
      return guide(
          s, Shape::Window,
          "WeChat's official Linux client (linux.weixin.qq.com) has no export. The steps below install it, "
          "copy "
          "the transcript by hand and upload it here; for a complete extract use the Windows or Mac route.",
          {"Install WeChat for Linux from linux.weixin.qq.com and sign in by scanning the QR code.",
           "Know its limits: only chats synced to this computer show, and there is no export or backup to "
           "file.",
           "Open the chat, scroll up to where the transcript should start and select the messages.",
           "Paste them into a text editor and reshape them into one line per message.", kLineShape,
           kChooseWeChat});
    case GuideTab::Web:
      return guide(
          s, Shape::Window,
          "WeChat's web client (web.wechat.com) has no export, and most accounts registered after 2017 "
          "can't sign in there at all. The workaround is WeChat for Windows or Mac with an extractor, or "
          "copying the visible transcript by hand as below.",
          {"Know the web client's limits: no export, no history older than this session, and many "
           "accounts are refused.",
           "Open web.wechat.com and sign in by scanning the QR code with the phone.",
           "Open the chat and copy the transcript that is visible.",
           "Paste it into a text editor and reshape it into one line per message.", kLineShape,
           kChooseWeChat});
  }
  // A tab value outside the enum gives a guide with no intro and no steps, unlike the WhatsApp and
  // Telegram functions, which fall back to a real list.
  return {};
}

}  // namespace

// Finds the tab by looking for words anywhere in the hint, ignoring ASCII case. The first match
// wins, so the order of the tests matters: the narrower systems come before those whose names also
// appear in their user agents.
GuideTab guide_tab_for_hint(std::string_view hint) {
  std::string lower(hint);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a non-ASCII byte can be where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Compares with the lowered copy, so the words passed in must be lowercase or they never match.
  auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
  // Must come before the Mac test: an iPhone's user agent says "like Mac OS X" and would otherwise
  // open the Mac tab.
  if (has("iphone") || has("ipad") || has("ipod")) return GuideTab::IPhone;
  // Must come before the Linux test: a hint such as "Mozilla/5.0 (Linux; Android 14)" contains
  // both words and belongs to Android.
  if (has("android")) return GuideTab::Android;
  if (has("mac os") || has("macintosh")) return GuideTab::Mac;
  if (has("windows")) return GuideTab::Windows;
  if (has("linux")) return GuideTab::Linux;
  return GuideTab::Web;
}

// The view calls this while rendering, so the texts and drawings are built again on each render of
// the guide card. The caller owns the result.
Guide archive_guide(ArchiveSource source, GuideTab tab) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      return whatsapp(tab);
    case ArchiveSource::Telegram:
      return telegram(tab);
    case ArchiveSource::WeChat:
      return wechat(tab);
  }
  return {};
}

// A link is offered only where the guide has the export made on that very device: WhatsApp exports
// from the phone app, Telegram from its desktop app. The returned views point to literals and
// outlive the call.
std::optional<OpenAppLink> open_app_link(ArchiveSource source, GuideTab tab) {
  const bool phone_tab = tab == GuideTab::IPhone || tab == GuideTab::Android;
  // Web is in neither group, so it gets no link for any source.
  const bool desktop_tab = tab == GuideTab::Mac || tab == GuideTab::Windows || tab == GuideTab::Linux;
  if (source == ArchiveSource::WhatsApp && phone_tab) return OpenAppLink{"WhatsApp", "whatsapp://"};
  if (source == ArchiveSource::Telegram && desktop_tab) return OpenAppLink{"Telegram Desktop", "tg://"};
  return std::nullopt;
}

// Shown above the file button until a file is loaded; the view then puts its own text there.
std::string_view pick_label(ArchiveSource source) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      return "Pick the .zip or .txt WhatsApp exported";
    case ArchiveSource::Telegram:
      return "Pick the result.json from your Telegram Desktop export";
    case ArchiveSource::WeChat:
      return "Pick the .txt transcript your extractor produced";
  }
  return "";
}

// The value for the file input's accept attribute: extensions and MIME types separated by commas.
// Browsers treat it as a filter for the dialog and still let the user pick something else, so the
// code that reads the file can't rely on its type.
std::string_view accept_list(ArchiveSource source) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      // Zip files are listed under two MIME types because systems differ in what they report;
      // Windows commonly uses application/x-zip-compressed.
      return ".txt,.zip,text/plain,application/zip,application/x-zip-compressed";
    case ArchiveSource::Telegram:
      return ".json,application/json";
    case ArchiveSource::WeChat:
      return ".txt,text/plain";
  }
  return "";
}

}  // namespace tavik::archive_views
