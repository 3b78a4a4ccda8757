// Keeps a conversation pinned to its newest message while media above it
// finish loading, unless the user has scrolled away from the bottom. Where
// the chat view's place watch runs, its word (`data-reader-place`) says
// where the reader is: rows pouring in below a reader at the bottom leave
// the list far from its end until the pin comes, and a scroll event seen
// meanwhile would have them away.
(function () {
  if (window.__appChatStickyBottomInstalled) return;
  window.__appChatStickyBottomInstalled = true;

  const SCROLLER_ID = "chat-messages-scroll";
  const nearBottom = (el) => el.scrollHeight - el.scrollTop - el.clientHeight < 80;

  document.addEventListener(
    "scroll",
    function (e) {
      const el = e.target;
      if (!el || el.id !== SCROLLER_ID) return;
      const pinned = nearBottom(el) ? "1" : "0";
      // Written only on a change, so scrolling does not restyle the list on every event.
      if (el.getAttribute("data-user-pinned") !== pinned) el.setAttribute("data-user-pinned", pinned);
    },
    true
  );

  document.addEventListener(
    "load",
    function (e) {
      const el = e.target;
      if (!el || (el.tagName !== "IMG" && el.tagName !== "VIDEO")) return;
      const scroller = el.closest ? el.closest("#" + SCROLLER_ID) : null;
      if (!scroller) return;
      // A scroller the user never moved counts as pinned.
      const place = scroller.getAttribute("data-reader-place");
      if (place ? place === "away" : scroller.getAttribute("data-user-pinned") === "0") return;
      scroller.scrollTop = scroller.scrollHeight;
    },
    true
  );
})();
