// Runs a callback reader script as the page does: the body of an async
// function whose parameter is the channel, with fetch played by the caller.
// Also a command: `node reader_page.mjs <script file>` runs a whole built
// script (constants included) against a page whose session exchange fails,
// and prints {urls, sent}: every text given to the URL parser, and what the
// script sent.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const AsyncFunction = (async () => {}).constructor;

export async function runReader(source, respond = async () => ({ ok: false, json: async () => ({}) })) {
  const sent = [];
  const requests = [];
  const urls = [];
  const veltra = { send: (value) => sent.push(value) };
  const fetch = (url, init) => {
    requests.push({ url, init });
    return respond(url, init);
  };
  const URL = class extends globalThis.URL {
    constructor(text, base) {
      urls.push(text);
      super(text, base);
    }
  };
  // Built with new Function: a script that does not parse throws here.
  const body = new AsyncFunction("veltra", "fetch", "URL", source);
  await body(veltra, fetch, URL);
  return { sent, requests, urls };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { sent, urls } = await runReader(readFileSync(process.argv[2], "utf8"));
  process.stdout.write(JSON.stringify({ urls, sent }));
}
