// Makes room for an on-screen keyboard: drops the bottom safe-area padding
// while one is open and exposes the covered height as --kb-inset. A desktop
// window has no such keyboard, so here it normally changes nothing.
(function () {
  try {
    if (window.__appKbInsetWired) return;
    window.__appKbInsetWired = true;
    const root = document.documentElement;
    let maxH = window.innerHeight;

    function check() {
      try {
        const h = window.innerHeight;
        if (h > maxH) maxH = h;
        const vv = window.visualViewport;
        let viewportGap = 0;
        if (vv && Math.abs((vv.scale ?? 1) - 1) <= 0.01) viewportGap = h - vv.height - (vv.offsetTop || 0);
        const frameGap = maxH - h;
        if (Math.max(viewportGap, frameGap) > 80) root.style.setProperty("--safe-area-bottom-effective", "0px");
        else root.style.removeProperty("--safe-area-bottom-effective");
        if (viewportGap > 80) root.style.setProperty("--kb-inset", Math.round(viewportGap) + "px");
        else root.style.removeProperty("--kb-inset");
      } catch (_) {}
    }

    window.addEventListener("resize", check);
    if (window.visualViewport) {
      window.visualViewport.addEventListener("resize", check);
      window.visualViewport.addEventListener("scroll", check);
    }
    window.addEventListener("orientationchange", function () {
      setTimeout(function () {
        maxH = window.innerHeight;
        check();
      }, 300);
    });
    check();
  } catch (_) {}
})();
