/*
 * Holds the text of three CSS sheets as string views over raw literals, so the data lives for the
 * whole program and nothing is built at run time. The header must stay included: its extern
 * declarations give these namespace-scope constants external linkage, which const alone would not.
 * The sheets depend on each other through custom properties: the global one reads --tc-input-bg,
 * --tc-separator and --tc-text-primary, which the palette sets on :root. CSS resolves these when
 * it styles an element, so the order of the sheets does not matter for them. A font family added
 * to the palette's stack also belongs in kFontStackFamilies.
 */
#include "src/ui/app/shell_styles.h"

namespace tavik::app {

// The page boxes are clipped at 100%, so scrolling has to happen in an inner container. The
// [style*=] selectors match the text of inline styles, hence each declaration appears with and
// without a space after the colon. Their !important is what beats the inline value: an inline
// nowrap under #main wraps anyway. For one line with an ellipsis use tc-nowrap-ellipsis and leave
// nowrap out of the inline style, because among !important rules the #main selector outranks a
// lone class. The min-width of 0 lets flex items shrink below their content. The skeleton pulse
// starts and ends at 0.35, so a loop shows no jump.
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
@keyframes app-skeleton-pulse { 0% { opacity: 0.35; } 50% { opacity: 0.75; } 100% { opacity: 0.35; } }
)css";

// Keep this sheet flat, without at-rules or CSS comments: the unit test splits it at braces and
// commas and wants each selector to begin with .login-screen. The short variables such as
// --primary are set on that class, so they resolve only on it and inside it. Variants rely on
// order: login-google-btn follows login-social-btn at equal specificity, so its border colour
// wins. The legal checkbox is drawn by hand; the label's left padding of 42px is 14px offset, 18px
// box and 10px gap, and the tick is a 10 by 5 box with two borders, turned 45 degrees and
// transparent until checked.
const std::string_view kLoginScreenStyleSheet = R"css(
.login-screen { --primary: #5865F2; --primary-hover: #4752C4; --surface: #111214; --border: rgba(255, 255, 255, 0.12); --muted: #B5BAC1; --faint: #80848E; position: relative; min-height: 100%; height: 100%; overflow-y: auto; display: flex; flex-direction: column; align-items: stretch; background: #000000; color: #F2F3F5; font-size: 15px; line-height: 1.4; }
.login-screen .login-button { background: var(--primary); color: #FFFFFF; border: none; border-radius: 10px; padding: 12px 16px; font-size: 15px; font-weight: 600; cursor: pointer; }
.login-screen .login-input { background: var(--surface); color: #F2F3F5; border: 1px solid var(--border); border-radius: 10px; padding: 12px 14px; font-size: 15px; }
.login-screen .social-button { background: var(--surface); color: #F2F3F5; border: 1px solid var(--border); border-radius: 10px; padding: 12px 16px; font-size: 15px; cursor: pointer; }
.login-screen button { font-family: inherit; }
.login-screen button:disabled { cursor: default; }
.login-screen .login-version-badge { position: absolute; top: 14px; left: 16px; z-index: 2; font-size: 12px; font-weight: 600; letter-spacing: 0.2px; color: var(--faint); cursor: default; }
.login-screen .login-version-badge > span { cursor: pointer; }
.login-screen .login-le-toggle { position: absolute; top: 10px; right: 12px; z-index: 2; width: 32px; height: 32px; display: flex; align-items: center; justify-content: center; border-radius: 50%; color: var(--faint); cursor: pointer; transition: color 0.15s, background 0.15s; }
.login-screen .login-le-toggle:hover { color: #F2F3F5; background: rgba(255, 255, 255, 0.08); }
.login-screen .login-le-toggle svg { display: block; }
.login-screen .login-content { width: 100%; max-width: 380px; margin: 0 auto; padding: 64px 24px 32px; display: flex; flex-direction: column; align-items: stretch; gap: 0; }
.login-screen .login-icon { display: flex; justify-content: center; margin-bottom: 18px; }
.login-screen .login-icon-img { width: 84px; height: 84px; border-radius: 20px; object-fit: cover; box-shadow: 0 8px 24px rgba(0, 0, 0, 0.5); }
.login-screen .login-brand { margin: 0 0 10px; font-size: 24px; font-weight: 800; line-height: 1.25; text-align: center; color: #FFFFFF; }
.login-screen .login-brand-sub { margin: 0 0 8px; font-size: 14px; line-height: 1.45; text-align: center; color: var(--muted); }
.login-screen .login-desc { margin: 0 0 20px; font-size: 13px; line-height: 1.45; text-align: center; color: var(--faint); }
.login-screen .login-legal-check { display: block; position: relative; margin: 0 0 20px; padding: 12px 14px 12px 42px; background: var(--surface); border: 1px solid var(--border); border-radius: 12px; font-size: 12px; line-height: 1.5; color: var(--muted); cursor: pointer; }
.login-screen .login-legal-check input[type="checkbox"] { -webkit-appearance: none; appearance: none; position: absolute; left: 14px; top: 13px; width: 18px; height: 18px; margin: 0; border: 1.5px solid rgba(255, 255, 255, 0.35); border-radius: 5px; background: transparent; display: grid; place-content: center; cursor: pointer; transition: background 0.15s, border-color 0.15s; }
.login-screen .login-legal-check input[type="checkbox"]::before { content: ""; width: 10px; height: 5px; border-left: 2px solid #FFFFFF; border-bottom: 2px solid #FFFFFF; transform: translateY(-1px) rotate(-45deg); opacity: 0; }
.login-screen .login-legal-check input[type="checkbox"]:checked { background: var(--primary); border-color: var(--primary); }
.login-screen .login-legal-check input[type="checkbox"]:checked::before { opacity: 1; }
.login-screen .login-legal-check input[type="checkbox"]:focus-visible { outline: 2px solid var(--primary); outline-offset: 2px; }
.login-screen .login-social-row { display: flex; flex-direction: column; gap: 10px; margin: 0 0 16px; }
.login-screen .login-social-btn { width: 100%; height: 48px; display: flex; align-items: center; justify-content: center; gap: 10px; padding: 0 16px; border-radius: 24px; border: 1px solid var(--border); font-size: 15px; font-weight: 600; cursor: pointer; transition: background 0.15s, opacity 0.15s; }
.login-screen .login-google-btn { background: #FFFFFF; color: #1F1F1F; border-color: #FFFFFF; }
.login-screen .login-google-btn:hover:not(:disabled) { background: #E8EAED; }
.login-screen .login-apple-btn { background: var(--surface); color: #FFFFFF; }
.login-screen .login-apple-btn:hover:not(:disabled) { background: #1E1F22; }
.login-screen .login-social-btn:disabled { opacity: 0.45; }
.login-screen .login-google-logo, .login-screen .login-apple-logo { flex: none; width: 20px; height: 20px; object-fit: contain; border-radius: 4px; }
.login-screen .login-apple-btn .login-apple-logo { filter: invert(1); }
.login-screen .login-social-label { white-space: nowrap; }
.login-screen .login-divider-text { display: flex; align-items: center; gap: 12px; margin: 0 0 16px; font-size: 12px; text-transform: uppercase; letter-spacing: 1px; color: var(--faint); }
.login-screen .login-divider-text::before, .login-screen .login-divider-text::after { content: ""; flex: 1; height: 1px; background: var(--border); }
.login-screen .error-box { margin: 0 0 12px; padding: 10px 12px; border-radius: 10px; background: rgba(255, 59, 48, 0.12); border: 1px solid rgba(255, 59, 48, 0.4); color: #FF6B6B; font-size: 13px; line-height: 1.4; }
.login-screen .login-status-box { margin: 0 0 12px; padding: 10px 12px; border-radius: 10px; background: rgba(88, 101, 242, 0.12); border: 1px solid rgba(88, 101, 242, 0.4); color: #C9CDFB; font-size: 13px; line-height: 1.4; }
.login-screen .login-auth-input { width: 100%; height: 48px; margin: 0 0 12px; padding: 0 16px; background: var(--surface); color: #F2F3F5; caret-color: #F2F3F5; border: 1px solid var(--border); border-radius: 12px; font-family: inherit; font-size: 15px; outline: none; transition: border-color 0.15s, box-shadow 0.15s; }
.login-screen .login-auth-input::placeholder { color: var(--faint); }
.login-screen .login-auth-input:focus { border-color: var(--primary); box-shadow: 0 0 0 3px rgba(88, 101, 242, 0.25); }
.login-screen .login-auth-input:disabled { opacity: 0.6; }
.login-screen .login-email-input:disabled { color: var(--muted); cursor: default; }
.login-screen .btn-primary { height: 48px; padding: 0 20px; border: none; border-radius: 24px; background: var(--primary); color: #FFFFFF; font-size: 15px; font-weight: 700; cursor: pointer; transition: background 0.15s, opacity 0.15s; }
.login-screen .btn-primary:hover:not(:disabled) { background: var(--primary-hover); }
.login-screen .btn-primary:disabled { opacity: 0.45; }
.login-screen .btn-full { width: 100%; }
.login-screen #login-code-block { display: flex; flex-direction: column; align-items: stretch; }
.login-screen #login-code { margin: 4px 0 12px; padding: 14px 8px 14px 18px; }
.login-screen .otp-actions { display: flex; align-items: center; justify-content: center; gap: 10px; margin: 0 0 8px; }
.login-screen .btn-text, .login-screen .btn-text-secondary { padding: 6px 4px; border: none; background: none; font-size: 14px; font-weight: 600; cursor: pointer; }
.login-screen .btn-text { color: #8C96FF; font-variant-numeric: tabular-nums; }
.login-screen .btn-text:disabled { color: var(--faint); }
.login-screen .btn-text-secondary { color: var(--muted); }
.login-screen .btn-text:hover:not(:disabled), .login-screen .btn-text-secondary:hover { text-decoration: underline; }
.login-screen .otp-sep { color: rgba(255, 255, 255, 0.2); }
.login-screen .otp-expiry { margin: 0; font-size: 12px; text-align: center; color: var(--faint); }
.login-screen #login-reviewer-dialog h2 { margin: 0 0 10px; font-size: 18px; font-weight: 700; }
.login-screen #login-reviewer-dialog p { margin: 0 0 12px; font-size: 13px; line-height: 1.45; color: #D0D2D6; }
.login-screen #login-reviewer-dialog > div > div { line-height: 1.45; color: #B5BAC1; }
.login-screen #login-reviewer-pin { width: 100%; height: 48px; margin: 14px 0 8px; background: #0f0f12; color: #FFFFFF; caret-color: #FFFFFF; border: 1px solid #3a3a3f; border-radius: 10px; font-family: inherit; outline: none; }
.login-screen #login-reviewer-pin:focus { border-color: var(--primary); }
.login-screen #login-reviewer-cancel, .login-screen #login-reviewer-submit { flex: 1; min-height: 44px; height: auto; padding: 6px 12px; border-radius: 22px; font-size: 14px; }
.login-screen #login-reviewer-submit > div + div { margin-top: 2px; font-weight: 500; }
.login-screen #login-reviewer-cancel { border: 1px solid #3a3a3f; background: transparent; color: #FFFFFF; font-weight: 600; cursor: pointer; }
.login-screen #login-reviewer-cancel:disabled { opacity: 0.5; }
.login-screen #login-pin-overlay { gap: 12px; overflow-y: auto; }
.login-screen #login-pin-field { width: 100%; height: 48px; padding: 0 14px; text-align: center; color: #FFFFFF; border: 1px solid var(--border); border-radius: 12px; outline: none; }
.login-screen #login-pin-forgot { margin-top: 4px; padding: 10px 18px; border: 1px solid var(--border); border-radius: 20px; background: transparent; color: #F2F3F5; font-size: 13px; font-weight: 600; cursor: pointer; }
.login-screen #login-pin-overlay button[data-key="clear"] { font-size: 14px !important; }
.login-screen #login-pin-sign-out:hover { text-decoration: underline; }
)css";

// The page's font stack names Debian's colour emoji font after the generic
// family: ahead of it, that font would also draw the digits wherever Helvetica
// and Arial are missing.
const std::string_view kPaletteStyleSheet = R"css(
:root {
  --tc-bg-primary: #000000; --tc-bg-secondary: #000000; --tc-bg-chat: #000000; --tc-header-bg: #000000;
  --tc-input-bg: #000000; --tc-bubble-incoming: #000000; --tc-accent-bg: #000000; --tc-accent-fill: #000000;
  --tc-text-primary: #F2F3F5; --tc-text-secondary: #B5BAC1; --tc-accent-soft: #B5BAC1;
  --tc-separator: rgba(255, 255, 255, 0.12); --tc-accent: #DBDEE1; --tc-accent-strong: #FFFFFF;
  --tc-accent-fill-hover: #1A1A1A; --tc-tab-pill: rgba(255, 255, 255, 0.06);
}
html, body { margin: 0; padding: 0; background: var(--tc-bg-secondary); font-family: -apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, Helvetica, Arial, "Apple Color Emoji", "Segoe UI Emoji", sans-serif, "Noto Color Emoji"; }
)css";

}  // namespace tavik::app
