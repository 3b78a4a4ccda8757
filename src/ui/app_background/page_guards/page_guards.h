#pragma once
// The background host's page scripts, as text for `veltra::evaluate`.
// Each runs as the body of an async function whose parameter `veltra` is
// the channel, installs its listeners once per page (a window flag makes a
// second evaluation return at once) and returns nothing; an error inside is
// swallowed by the script, leaving that guard absent.

#include <memory>
#include <string_view>

#include "veltra/vdom/document.h"

namespace tavik::page_guards {

// Image guard (window.__appImgGuardInit). Cancels the context menu and
// dragging on images; retries a failing network image after 400, 2,500 and
// 10,000 ms ("_r=1".."_r=3" added to its URL), then shows an "Image
// unavailable" tile and disarms the enclosing link; tries broken images once
// more ("_r=revive<ms>") when the page becomes visible or comes online.
// Sends over its channel, for as long as the page lives:
//   - for every failed load, the JSON text {src, kind ("blob", "data" or
//     "https"), dataOrig, triesSoFar} (texts, src and dataOrig cut at 140);
//   - "evict:" + network URL when a cached copy (blob:) of it failed, after
//     its head and chunks are deleted from the page's "app-media-cache" database.
extern const std::string_view kImageGuardScript;

// Drag to scroll (window.__appDragScrollInit): a primary-button or touch
// press in an element of class tc-drag-scroll, not on a control, drags its
// scrollLeft once the pointer has moved more than 4 px (class is-dragging
// meanwhile). Sends nothing.
extern const std::string_view kDragScrollScript;

// Page wake: installs listeners that send "resume" over the returned
// evaluation's channel whenever waiting work may go on (the page becomes
// visible, the network returns, the window gets the focus). `window_flag`
// keeps one install per page for each caller: a later call with the same
// flag gets an evaluation that finishes at once, so its recv() ends.
std::shared_ptr<veltra::ScriptEvaluator> listen_for_page_wake(std::string_view window_flag);

}  // namespace tavik::page_guards
