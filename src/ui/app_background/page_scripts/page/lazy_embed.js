// Loads embedded players (iframes that carry their address in data-src)
// only while they are within 600 px of the visible part of their scroll
// root, and unloads them when they leave it.
(function () {
  if (window.__appLazyEmbedInstalledV3) return;
  window.__appLazyEmbedInstalledV3 = true;
  try {
    const MARGIN = "600px 0px";
    const SCROLLER_ID = "chat-messages-scroll";
    const EMBED = "iframe[data-src]";
    const observerOfRoot = new WeakMap();
    const observerOfElement = new WeakMap();
    let viewportObserver = null;

    function onIntersect(entries) {
      for (const entry of entries) {
        const el = entry.target;
        const dataSrc = el.getAttribute("data-src");
        if (!dataSrc) {
          unobserve(el);
          continue;
        }
        if (entry.isIntersecting) {
          if (el.getAttribute("src") !== dataSrc) {
            el.setAttribute("src", dataSrc);
            // A player that autoplayed once on the user's tap comes back paused.
            if (el.hasAttribute("data-autoplay-once")) {
              el.removeAttribute("data-autoplay-once");
              el.setAttribute("data-src", dataSrc.replace("autoplay=1", "autoplay=0"));
            }
          }
        } else if (el.hasAttribute("src")) {
          el.removeAttribute("src");
        }
      }
    }

    function observerFor(el) {
      const root = el.closest("#" + SCROLLER_ID);
      if (!root) {
        if (!viewportObserver) viewportObserver = new IntersectionObserver(onIntersect, { rootMargin: MARGIN });
        return viewportObserver;
      }
      let observer = observerOfRoot.get(root);
      if (!observer) {
        observer = new IntersectionObserver(onIntersect, { root, rootMargin: MARGIN });
        observerOfRoot.set(root, observer);
      }
      return observer;
    }

    function observe(el) {
      if (!el || el.nodeType !== 1 || !el.matches(EMBED)) return;
      const observer = observerFor(el);
      const current = observerOfElement.get(el);
      if (current === observer) return;
      if (current) current.unobserve(el);
      observer.observe(el);
      observerOfElement.set(el, observer);
    }

    function unobserve(el) {
      const current = observerOfElement.get(el);
      if (!current) return;
      current.unobserve(el);
      observerOfElement.delete(el);
    }

    observe(document.body);
    document.body.querySelectorAll(EMBED).forEach(observe);
    new MutationObserver(function (mutations) {
      for (const m of mutations) {
        if (m.type === "attributes") {
          if (m.target.matches(EMBED)) observe(m.target);
          else unobserve(m.target);
          continue;
        }
        m.removedNodes.forEach(function (node) {
          if (node.nodeType !== 1) return;
          unobserve(node);
          node.querySelectorAll("iframe").forEach(unobserve);
        });
        m.addedNodes.forEach(function (node) {
          if (node.nodeType !== 1) return;
          observe(node);
          node.querySelectorAll(EMBED).forEach(observe);
        });
      }
    }).observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["data-src"] });
  } catch (_) {
    window.__appLazyEmbedInstalledV3 = false;
  }
})();
