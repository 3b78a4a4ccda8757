#include "src/ui/app/shell_styles.h"

namespace tavik::app {

const std::string_view kGlobalStyleSheet = R"css(
html, body, #main { margin: 0; height: 100%; width: 100%; max-width: 100%; overflow-x: hidden; overflow-y: hidden; }
#main, #main * { box-sizing: border-box; min-width: 0; }
#main div, #main span, #main p, #main button, #main label { max-width: 100%; overflow-wrap: anywhere; word-break: break-word; }
#main img { -webkit-user-drag: none; -khtml-user-drag: none; -moz-user-drag: none; -o-user-drag: none; user-drag: none; -webkit-user-select: none; user-select: none; -webkit-touch-callout: none; pointer-events: auto; }
#main [style*="white-space: nowrap"], #main [style*="white-space:nowrap"], #main [style*="text-overflow: ellipsis"], #main [style*="text-overflow:ellipsis"] { white-space: normal !important; overflow-wrap: anywhere !important; word-break: break-word !important; text-overflow: clip !important; }
#main [style*="overflow-y: auto"], #main [style*="overflow-y:auto"], #main [style*="overflow-y: scroll"], #main [style*="overflow-y:scroll"] { overscroll-behavior-y: contain; -webkit-overflow-scrolling: touch; }
#main [style*="overflow-x: auto"], #main [style*="overflow-x:auto"], #main [style*="overflow-x: scroll"], #main [style*="overflow-x:scroll"] { overscroll-behavior-x: contain; -webkit-overflow-scrolling: touch; }
#main [style*="overflow: auto"], #main [style*="overflow:auto"], #main [style*="overflow: scroll"], #main [style*="overflow:scroll"] { overscroll-behavior: contain; -webkit-overflow-scrolling: touch; }
.tc-nowrap-ellipsis { white-space: nowrap !important; overflow: hidden !important; text-overflow: ellipsis !important; overflow-wrap: normal !important; word-break: normal !important; }
input[type="password"] { background: var(--tc-input-bg) !important; border: 1px solid var(--tc-separator); color: var(--tc-text-primary); caret-color: var(--tc-text-primary); }
.tc-drag-scroll { overflow-x: auto; overflow-y: hidden; -webkit-overflow-scrolling: touch; overscroll-behavior: contain; touch-action: pan-x; scrollbar-width: none; -ms-overflow-style: none; cursor: grab; -webkit-user-select: none; user-select: none; }
.tc-drag-scroll::-webkit-scrollbar { display: none; width: 0; height: 0; }
.tc-drag-scroll.is-dragging, .tc-drag-scroll:active { cursor: grabbing; }
#main, #main * { -webkit-user-select: none; user-select: none; -webkit-touch-callout: none; }
#main input, #main textarea { -webkit-user-select: text !important; user-select: text !important; -webkit-touch-callout: default !important; overflow-wrap: normal; word-break: normal; }
#main input { white-space: pre; }
#main textarea { white-space: pre-wrap; }
#main #chat-composer-input { -webkit-user-select: none; user-select: none; -webkit-touch-callout: none; }
input[type="number"]::-webkit-inner-spin-button, input[type="number"]::-webkit-outer-spin-button { opacity: 1; display: block; -webkit-appearance: inner-spin-button; }
)css";

const std::string_view kLoginScreenStyleSheet = R"css(
.login-screen { --primary: #5865F2; --surface: #111214; --border: rgba(255, 255, 255, 0.12); min-height: 100%; display: flex; flex-direction: column; align-items: stretch; color: #F2F3F5; }
.login-screen .login-button { background: var(--primary); color: #FFFFFF; border: none; border-radius: 10px; padding: 12px 16px; font-size: 15px; font-weight: 600; cursor: pointer; }
.login-screen .login-input { background: var(--surface); color: #F2F3F5; border: 1px solid var(--border); border-radius: 10px; padding: 12px 14px; font-size: 15px; }
.login-screen .social-button { background: var(--surface); color: #F2F3F5; border: 1px solid var(--border); border-radius: 10px; padding: 12px 16px; font-size: 15px; cursor: pointer; }
)css";

const std::string_view kPaletteStyleSheet = R"css(
:root {
  --tc-bg-primary: #000000; --tc-bg-secondary: #000000; --tc-bg-chat: #000000; --tc-header-bg: #000000;
  --tc-input-bg: #000000; --tc-bubble-incoming: #000000; --tc-accent-bg: #000000; --tc-accent-fill: #000000;
  --tc-text-primary: #F2F3F5; --tc-text-secondary: #B5BAC1; --tc-accent-soft: #B5BAC1;
  --tc-separator: rgba(255, 255, 255, 0.12); --tc-accent: #DBDEE1; --tc-accent-strong: #FFFFFF;
  --tc-accent-fill-hover: #1A1A1A; --tc-tab-pill: rgba(255, 255, 255, 0.06);
}
html, body { margin: 0; padding: 0; background: var(--tc-bg-secondary); font-family: -apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, Helvetica, Arial, "Apple Color Emoji", "Segoe UI Emoji", sans-serif; }
)css";

}  // namespace tavik::app
