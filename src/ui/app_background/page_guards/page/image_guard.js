// Guards the page's images: no context menu or dragging on them, a few
// spaced retries for a network image that fails, then a placeholder tile;
// a cached copy (blob:) that fails is dropped from the page's media cache
// and the application is told to forget it. Runs as the body of an async
// function whose parameter `veltra` is the channel to the application.
if (window.__appImgGuardInit) return;
window.__appImgGuardInit = true;
try {
  const RETRY_DELAYS_MS = [400, 2500, 10000];
  const PLACEHOLDER =
    "data:image/svg+xml;charset=utf-8," +
    encodeURIComponent(
      '<svg xmlns="http://www.w3.org/2000/svg" width="220" height="150" viewBox="0 0 220 150">' +
        '<rect x="0" y="0" width="220" height="150" rx="10" ry="10" fill="rgb(26,26,26)"/>' +
        '<text x="110" y="72" text-anchor="middle" font-family="sans-serif" font-size="13" ' +
        'fill="rgb(138,143,152)">Image unavailable</text>' +
        '<text x="110" y="92" text-anchor="middle" font-family="sans-serif" font-size="10.5" ' +
        'fill="rgb(95,99,107)">re-upload to restore</text>' +
        "</svg>"
    );

  const isImg = (el) => !!el && el.tagName === "IMG";
  // An image whose component retries and falls back by itself (the avatar):
  // a second schedule here would ask for the picture again after the fallback.
  const ownsRetries = (img) => img.dataset.appOwnRetries !== undefined;
  const isRealUrl = (url) => typeof url === "string" && url !== "" && !url.startsWith("data:") && !url.startsWith("blob:");
  const withQuery = (url, param) => url + (url.includes("?") ? "&" : "?") + param;
  const send = (value) => {
    try {
      veltra.send(value);
    } catch (_) {}
  };

  // Removes the cached copy of `url` (its head and its chunks), then tells
  // the application. The database is opened at whatever version it has and
  // never created here: an upgrade is aborted, so the cache's owner still
  // gets its own upgrade when it first opens it.
  const evictCached = (url) => {
    let told = false;
    const tell = () => {
      if (told) return;
      told = true;
      send("evict:" + url);
    };
    try {
      const open = indexedDB.open("app-media-cache");
      open.onupgradeneeded = () => {
        try {
          open.transaction.abort();
        } catch (_) {}
      };
      open.onerror = (e) => {
        if (e && e.preventDefault) e.preventDefault();
        tell();
      };
      open.onblocked = tell;
      open.onsuccess = () => {
        const db = open.result;
        const done = () => {
          db.close();
          tell();
        };
        try {
          if (!db.objectStoreNames.contains("imgs")) return done();
          const chunked = db.objectStoreNames.contains("chunks");
          const tx = db.transaction(chunked ? ["imgs", "chunks"] : "imgs", "readwrite");
          tx.oncomplete = done;
          tx.onabort = done;
          tx.onerror = (e) => {
            if (e && e.preventDefault) e.preventDefault();
          };
          tx.objectStore("imgs").delete(url);
          if (chunked) tx.objectStore("chunks").delete(IDBKeyRange.bound([url, 0], [url, Infinity]));
        } catch (_) {
          done();
        }
      };
    } catch (_) {
      tell();
    }
  };

  const markBroken = (img, orig) => {
    img.dataset.appBroken = "1";
    img.dataset.appBrokenOrig = isRealUrl(orig) ? orig : "";
    img.src = PLACEHOLDER;
    img.removeAttribute("alt");
    const link = img.closest("a");
    if (link) {
      link.removeAttribute("href");
      link.style.textDecoration = "none";
      link.style.cursor = "default";
      link.style.color = "inherit";
    }
  };

  const onError = (img) => {
    const src = img.src || "";
    const kind = src.startsWith("blob:") ? "blob" : src.startsWith("data:") ? "data" : "https";
    send(
      JSON.stringify({
        src: src.slice(0, 140),
        kind,
        dataOrig: (img.dataset.appOrig || "").slice(0, 140),
        triesSoFar: img.dataset.appRetry !== undefined ? img.dataset.appRetry : "0",
      })
    );
    let orig = img.dataset.appOrig;
    if (orig === undefined) {
      const cut = src.indexOf("?_r=");
      orig = cut >= 0 ? src.slice(0, cut) : src;
      if (isRealUrl(orig)) img.dataset.appOrig = orig;
    }
    if (kind === "blob" && isRealUrl(orig)) evictCached(orig);
    const tries = Number(img.dataset.appRetry) || 0;
    if (isRealUrl(orig) && tries < RETRY_DELAYS_MS.length) {
      img.dataset.appRetry = String(tries + 1);
      setTimeout(() => {
        img.src = withQuery(orig, "_r=" + (tries + 1));
      }, RETRY_DELAYS_MS[tries]);
      return;
    }
    markBroken(img, orig);
  };

  const revive = () => {
    for (const img of document.querySelectorAll('img[data-app-broken="1"]')) {
      const orig = img.dataset.appBrokenOrig;
      if (!isRealUrl(orig)) continue;
      delete img.dataset.appBroken;
      delete img.dataset.appBrokenOrig;
      delete img.dataset.appRetry;
      img.removeAttribute("alt");
      img.src = withQuery(orig, "_r=revive" + Date.now());
    }
  };

  document.addEventListener(
    "contextmenu",
    (e) => {
      const t = e.target;
      if (isImg(t) || (t && t.closest && t.closest("img"))) e.preventDefault();
    },
    true
  );
  document.addEventListener(
    "dragstart",
    (e) => {
      if (isImg(e.target)) e.preventDefault();
    },
    true
  );
  document.addEventListener(
    "load",
    (e) => {
      const img = e.target;
      if (!isImg(img) || img.dataset.appBroken !== undefined || ownsRetries(img)) return;
      if ((img.src || "").startsWith("data:")) return;
      // A good load gives the image its full retry budget again.
      delete img.dataset.appRetry;
    },
    true
  );
  document.addEventListener(
    "error",
    (e) => {
      const img = e.target;
      if (!isImg(img) || img.dataset.appBroken !== undefined || ownsRetries(img)) return;
      try {
        onError(img);
      } catch (_) {}
    },
    true
  );
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") revive();
  });
  window.addEventListener("online", revive);
} catch (_) {}
