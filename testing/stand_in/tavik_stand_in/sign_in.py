"""Signing in: the accounts service's e-mail link (/auth/start, /auth/poll),
the browser start page (/auth/{provider}/start) with its token exchange
(/auth/session), and the chat API's ban check (/v1/ban-precheck).

Sessions come from Sessions.issue, so a session landed here renews.

Seeded and steered through the control API:
- GET /state/sign-in/attempts: every attempt, newest last, as
  {"attempt_id", "email", "pin", "status"};
- PUT /state/sign-in/attempts/{attempt} resolves an attempt: {"status":
  "session", "tavikaccountid": ..., "pin_required": bool} issues a session;
  any other status is answered with the body's other members as they are
  ("pending_signup" with pending_signup_token, email, display_name_hint;
  "banned" with message, appeal_token, tavikaccountid; "expired"; ...).
  A held poll answers at once;
- PUT /state/sign-in {"start_error": text, "hold_ms": n, "drop": n,
  "oauth": {...}, "omit_session": bool}: start_error refuses every start
  (400 with that error); a "pending" poll is held up to hold_ms (default 0:
  answered at once); the next `drop` polls are answered 503 without a body;
  oauth shapes the start page's redirect (below); omit_session makes
  /auth/session answer without "session". An empty object puts the
  defaults back;
- PUT /state/banned-emails {address: message}: the ban check's banned
  addresses (replacing the earlier ones).

The browser start page answers 302 to return_to with the callback in the
query (oauth "in": "query", the default) or the fragment ("fragment"), and
the start's state echoed (oauth "wrong_state": true echoes another). The
callback kind is oauth "kind":
- "tokens" (default): access_token and refresh_token, exchanged at
  /auth/session for the account oauth "tavikaccountid";
- "packed": a base64url session in "tavik_session";
- "pending": pending_signup_token and email;
- "error": auth_error (oauth "error", default "not_on_allowlist") with
  oauth "error_detail" when given.
oauth "pin_required": true adds pin_required=1.

The reviewer entry (/auth/review-pin) signs in test1, test2 and test3 with
the PIN 123456789 (sessions for "tavikaccountid-<account>" with the e-mail
"<account>@review.tavik.test"). PUT /state/review-pin {"refuse": "banned" |
"not_on_allowlist" | "allowlist_unavailable", "message": ..., "appeal_token":
..., "no_email": bool} refuses every reviewer sign-in that way (banned: 403
with error "account_banned", the message and the appeal token), or answers
a session without an e-mail.

Played mailbox (stand_in.py --local-run, what ./scripts/run starts): every
e-mail sign-in opens its own link MAILBOX_DELAY_S after /auth/start, as the
user would from the mail, landing a session of `mailbox_account` unless the
control API settled the attempt first; the browser start page lands that
account too unless oauth "tavikaccountid" names another. Tests start the
stand-in without it and settle every attempt themselves.

The login PIN: PUT /state/login-pins/{account} {"pin": "123456"} makes the
account need it; every session issued here for it carries pin_required, and
/v1/ocd/login-pin/verify (the bearer's account) answers ok, or the tries left
(3 in all) and then locked. A right PIN resets the count.
"""

import asyncio
import base64
import hashlib
import json
import secrets
import urllib.parse

from aiohttp import web

from .chat_api import bearer_account, json_object, json_object_or_none, protobuf_response

REVIEWER_PIN = "123456789"
REVIEWER_ACCOUNTS = ("test1", "test2", "test3")
LOGIN_PIN_TRIES = 3
# Long enough to read the code screen before the played mailbox opens the link.
MAILBOX_DELAY_S = 3.0


def hash_pin(pin: str) -> str:
    digest = hashlib.sha256(("app.tabs.lck_key.v2:" + pin).encode()).digest()
    for _ in range(99999):
        digest = hashlib.sha256(digest).digest()
    return digest.hex()


def b64url(value) -> str:
    return base64.urlsafe_b64encode(json.dumps(value, separators=(",", ":")).encode()).decode().rstrip("=")


class SignIn:
    def __init__(self, records, sessions, mailbox_account=None):
        self.records = records
        self.sessions = sessions
        self.attempts = {}  # attempt id -> dict
        self.changed = {}  # attempt id -> asyncio.Event, set when resolved
        self.exchange = {}  # access token of a callback -> account id
        self.banned_emails = {}
        self.knobs = {}
        self.started = 0
        self.review_knobs = {}
        self.login_pins = {}  # account id -> PIN hash
        self.pin_failures = {}  # account id -> wrong tries in a row
        # The account the played mailbox lands; None: nobody opens the links.
        self.mailbox_account = mailbox_account

    def account_routes(self) -> list:
        return [
            web.post("/auth/start", self.start),
            web.get("/auth/poll", self.poll),
            web.get("/auth/{provider}/start", self.provider_start),
            web.post("/auth/session", self.exchange_tokens),
            web.post("/auth/review-pin", self.review_pin),
        ]

    def chat_api_routes(self) -> list:
        return [
            web.post("/v1/ban-precheck", self.ban_precheck),
            web.post("/v1/ocd/login-pin/verify", self.verify_login_pin),
        ]

    def control_routes(self) -> list:
        return [
            web.get("/state/sign-in/attempts", self.list_attempts),
            web.put("/state/sign-in/attempts/{attempt}", self.resolve),
            web.put("/state/sign-in", self.set_knobs),
            web.put("/state/banned-emails", self.set_banned),
            web.put("/state/review-pin", self.set_review_knobs),
            web.put("/state/login-pins/{account}", self.set_login_pin),
        ]

    def session_for(self, account: str, pin_required: bool = False, email: str = "") -> dict:
        session = self.sessions.issue(account)
        session["email"] = email
        session["pin_required"] = bool(pin_required) or account in self.login_pins
        return session

    async def start(self, request):
        body = await json_object_or_none(request)
        email = body.get("email") if isinstance(body, dict) else None
        if not isinstance(email, str) or not email:
            return web.json_response({"error": "email is required"}, status=400)
        if self.knobs.get("start_error"):
            return web.json_response({"error": self.knobs["start_error"]}, status=400)
        self.started += 1
        attempt = f"attempt-{self.started}"
        pin = f"{secrets.randbelow(1000000):06d}"
        self.attempts[attempt] = {"attempt_id": attempt, "email": email, "pin": pin, "status": "pending",
                                  "answer": None, "return_to": body.get("return_to")}
        self.changed[attempt] = asyncio.Event()
        if self.mailbox_account:
            asyncio.get_running_loop().call_later(MAILBOX_DELAY_S, self.open_mailed_link, attempt)
        return web.json_response({"attempt_id": attempt, "pin": pin})

    def open_mailed_link(self, attempt_id: str) -> None:
        attempt = self.attempts[attempt_id]
        if attempt["answer"] is None:
            self.settle(attempt, {"status": "session", "tavikaccountid": self.mailbox_account})

    def settle(self, attempt: dict, body: dict) -> None:
        if body["status"] == "session":
            account = body.get("tavikaccountid") or "tavikaccountid1"
            answer = {"status": "session",
                      "session": self.session_for(account, body.get("pin_required", False), attempt["email"])}
        else:
            answer = dict(body)
        attempt["status"] = body["status"]
        attempt["answer"] = answer
        self.changed[attempt["attempt_id"]].set()

    async def poll(self, request):
        if self.knobs.get("drop", 0) > 0:
            self.knobs["drop"] -= 1
            return web.Response(status=503)
        attempt = self.attempts.get(request.query.get("attempt_id", ""))
        if attempt is None:
            return web.json_response({"status": "expired"})
        if attempt["answer"] is None and self.knobs.get("hold_ms", 0) > 0:
            try:
                await asyncio.wait_for(self.changed[attempt["attempt_id"]].wait(), self.knobs["hold_ms"] / 1000)
            except asyncio.TimeoutError:
                pass
        if attempt["answer"] is None:
            return web.json_response({"status": "pending"})
        return web.json_response(attempt["answer"])

    async def list_attempts(self, request):
        return web.json_response(
            {"attempts": [{k: a[k] for k in ("attempt_id", "email", "pin", "status")} for a in self.attempts.values()]}
        )

    async def resolve(self, request):
        attempt = self.attempts.get(request.match_info["attempt"])
        if attempt is None:
            raise web.HTTPNotFound(text="no such attempt")
        body = await request.json()
        if not isinstance(body, dict) or not isinstance(body.get("status"), str):
            raise web.HTTPBadRequest(text="a status is required")
        self.settle(attempt, body)
        return web.json_response({})

    async def provider_start(self, request):
        return_to = request.query.get("return_to", "")
        state = request.query.get("state", "")
        if not return_to:
            return web.json_response({"error": "return_to is required"}, status=400)
        oauth = self.knobs.get("oauth") or {}
        if oauth.get("wrong_state"):
            state = "not-" + state
        kind = oauth.get("kind", "tokens")
        account = oauth.get("tavikaccountid", self.mailbox_account or "tavikaccountid-oauth")
        params = {}
        if kind == "tokens":
            session = self.session_for(account)
            self.exchange[session["access_token"]] = session
            params = {"access_token": session["access_token"], "refresh_token": session["refresh_token"],
                      "expires_at": str(session["expires_at"])}
        elif kind == "packed":
            params = {"tavik_session": b64url(self.session_for(account))}
        elif kind == "pending":
            params = {"pending_signup_token": oauth.get("pending_signup_token", "pending-oauth"),
                      "email": oauth.get("email", "new@tavik.test")}
        elif kind == "error":
            params = {"auth_error": oauth.get("error", "not_on_allowlist")}
            if oauth.get("error_detail"):
                params["auth_error_detail"] = oauth["error_detail"]
        else:
            return web.json_response({"error": f"unknown kind {kind}"}, status=400)
        if oauth.get("pin_required"):
            params["pin_required"] = "1"
        params["state"] = state
        encoded = urllib.parse.urlencode(params)
        separator = "#" if oauth.get("in") == "fragment" else ("&" if "?" in return_to else "?")
        raise web.HTTPFound(return_to + separator + encoded)

    async def exchange_tokens(self, request):
        body = await json_object_or_none(request)
        if not isinstance(body, dict):
            return web.json_response({"error": "invalid_request"}, status=400)
        session = self.exchange.pop(body.get("access_token"), None)
        if session is None or session["refresh_token"] != body.get("refresh_token"):
            return web.json_response({"error": "invalid_token"}, status=401)
        if self.knobs.get("omit_session"):
            return web.json_response({})
        return web.json_response({"session": session})

    async def ban_precheck(self, request):
        asked = self.records.ban_precheck.BanPrecheckRequest()
        asked.ParseFromString(await request.read())
        answer = self.records.ban_precheck.BanPrecheckResponse()
        if asked.email in self.banned_emails:
            answer.banned = True
            answer.message = self.banned_emails[asked.email]
        return protobuf_response(answer)

    async def set_knobs(self, request):
        body = await json_object(request)
        self.knobs = dict(body)
        return web.json_response({})

    async def set_banned(self, request):
        body = await json_object(request)
        self.banned_emails = {str(k): str(v) for k, v in body.items()}
        return web.json_response({})

    async def review_pin(self, request):
        body = await json_object_or_none(request)
        if not isinstance(body, dict):
            return web.json_response({"error": "invalid_request"}, status=400)
        refuse = self.review_knobs.get("refuse")
        if refuse == "banned":
            return web.json_response({"error": "account_banned",
                                      "message": self.review_knobs.get("message", "This account has been banned."),
                                      "appeal_token": self.review_knobs.get("appeal_token", "")}, status=403)
        if refuse:
            return web.json_response({"error": refuse}, status=403)
        account = body.get("account")
        if account not in REVIEWER_ACCOUNTS or body.get("pin") != REVIEWER_PIN:
            return web.json_response({"error": "invalid_pin", "message": "Wrong reviewer PIN."}, status=401)
        email = "" if self.review_knobs.get("no_email") else f"{account}@review.tavik.test"
        return web.json_response({"session": self.session_for(f"tavikaccountid-{account}", False, email)})

    async def verify_login_pin(self, request):
        account = bearer_account(request)
        asked = self.records.login_pin.OcdLoginPinVerifyRequest()
        asked.ParseFromString(await request.read())
        answer = self.records.login_pin.OcdLoginPinVerifyResponse()
        expected = self.login_pins.get(account)
        if expected is not None and asked.pin_hash == expected and self.pin_failures.get(account, 0) < LOGIN_PIN_TRIES:
            self.pin_failures[account] = 0
            answer.ok = True
            return protobuf_response(answer)
        failures = self.pin_failures.get(account, 0) + 1
        self.pin_failures[account] = failures
        answer.remaining = max(0, LOGIN_PIN_TRIES - failures)
        answer.locked = failures >= LOGIN_PIN_TRIES
        return protobuf_response(answer)

    async def set_review_knobs(self, request):
        body = await json_object(request)
        self.review_knobs = dict(body)
        return web.json_response({})

    async def set_login_pin(self, request):
        body = await request.json()
        pin = body.get("pin") if isinstance(body, dict) else None
        if not isinstance(pin, str) or not pin:
            raise web.HTTPBadRequest(text="a pin is required")
        account = request.match_info["account"]
        self.login_pins[account] = hash_pin(pin)
        self.pin_failures[account] = 0
        return web.json_response({})
