// Answers the Home list's scroll offset as text, or "" when it is not shown.
const el = document.getElementById("chat-messages-scroll");
veltra.send(el ? String(el.scrollTop) : "");
