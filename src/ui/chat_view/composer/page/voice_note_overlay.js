// The recording overlay of a voice note, shown while the native recorder
// records: the title, the running timer and Cancel and Stop. Answers exactly
// one text through the channel: "stop" once Stop is tapped (or the 60 s cap
// is reached, which taps Stop itself), "" when cancelled or when the overlay
// cannot be shown. Only the first of Cancel and Stop acts.

const VOICE_NOTE_CAP_MS = 60000;

function voiceTimerText(elapsedMs) {
  const secs = Math.max(0, Math.floor(elapsedMs / 1000));
  const two = (n) => String(n).padStart(2, "0");
  return two(Math.floor(secs / 60)) + ":" + two(secs % 60);
}

function voiceOverlay() {
  const layer = document.createElement("div");
  layer.setAttribute("data-app-test", "voice-note-overlay");
  layer.style.cssText =
    "position: fixed; inset: 0; background: rgba(0,0,0,0.78); display: flex; align-items: center; " +
    "justify-content: center; z-index: 100000; padding: 16px;";
  const card = document.createElement("div");
  card.style.cssText =
    "background: #2B2D31; color: #DBDEE1; border: 0.5px solid #3F4147; border-radius: 14px; " +
    "max-width: 320px; width: 100%; padding: 20px; box-shadow: 0 12px 32px rgba(0,0,0,0.55); " +
    "font-family: -apple-system, BlinkMacSystemFont, system-ui, sans-serif;";
  const title = document.createElement("div");
  title.textContent = "Recording voice note";
  title.style.cssText = "font-size: 16px; font-weight: 700; margin-bottom: 8px;";
  const timer = document.createElement("div");
  timer.setAttribute("data-app-test", "voice-note-timer");
  timer.textContent = "00:00";
  timer.style.cssText =
    "font-size: 28px; font-weight: 800; color: #FF3B30; text-align: center; margin-bottom: 16px;";
  const row = document.createElement("div");
  row.style.cssText = "display: flex; gap: 10px;";
  const button = (text, look, name) => {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    b.setAttribute("data-app-test", name);
    b.style.cssText = look + " font-size: 14px; border-radius: 10px; padding: 10px 14px; flex: 1; cursor: pointer;";
    return b;
  };
  const cancel = button(
    "Cancel",
    "background: transparent; border: 1px solid #4E5058; color: #DBDEE1; font-weight: 600;",
    "voice-note-cancel",
  );
  const stop = button(
    "Stop",
    "background: #5865F2; border: 1px solid #5865F2; color: white; font-weight: 700;",
    "voice-note-stop",
  );
  row.append(cancel, stop);
  card.append(title, timer, row);
  layer.append(card);
  return { layer, timer, cancel, stop };
}

async function voiceNoteOverlay() {
  try {
    const ui = voiceOverlay();
    document.body.appendChild(ui.layer);
    return await new Promise((resolve) => {
      let acted = false;
      const started = Date.now();
      const ticker = setInterval(() => {
        const elapsed = Date.now() - started;
        ui.timer.textContent = voiceTimerText(elapsed);
        if (elapsed >= VOICE_NOTE_CAP_MS) ui.stop.click();
      }, 250);
      const act = (answer) => {
        if (acted) return;
        acted = true;
        clearInterval(ticker);
        ui.layer.remove();
        resolve(answer);
      };
      ui.cancel.onclick = () => act("");
      ui.stop.onclick = () => act("stop");
    });
  } catch (_) {
    return "";
  }
}
