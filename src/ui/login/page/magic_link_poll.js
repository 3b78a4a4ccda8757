// Asks the accounts service whether the mailed link was opened and returns
// its answer as it came (an empty object when it is not JSON), or
// {status: "network_error"}. The service holds the request while the answer
// is "pending". The native side puts
// `const pollUrl = "..."; const attemptId = "...";` before this text.
try {
  const response = await fetch(pollUrl + "?attempt_id=" + encodeURIComponent(attemptId) + "&wait=1");
  let body = {};
  try {
    body = await response.json();
  } catch (_) {
    body = {};
  }
  return body === null || body === undefined ? {} : body;
} catch (_) {
  return { status: "network_error" };
}
