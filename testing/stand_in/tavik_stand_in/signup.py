"""The accounts service's sign-up completion: POST /auth/finalize-signup
{pending_signup_token, phone, handle_suggestion}.

Any non-empty token is a pending sign-up, good once: redeeming it creates
the account (its /v1/me record holds the handle as username and the phone)
and answers {"session": ...}, a session that renews; a spent token answers
410 {"status": "pending_expired"}.

Steered through the control API:
- PUT /state/finalize-signup {"refuse": "pending_expired" | "banned" |
  "error_only" | "not_json", "message": ..., "error": ..., "tavikaccountid":
  ..., "email": ..., "delay_ms": n}: every completion is refused that way (banned: 403 with
  error "account_banned" and the message; error_only: 400 with only the
  error word; not_json: 502 with an HTML body), or succeeds for that account
  id (default "tavikaccountid-signup-<n>") and e-mail (default
  "signup@tavik.test"); delay_ms holds every answer that long. An empty object puts the defaults back;
- GET /state/signups: the redeemed sign-ups, oldest first, as {"token",
  "phone", "handle_suggestion", "tavikaccountid"}.
"""

import asyncio

from aiohttp import web

from .chat_api import json_object, json_object_or_none

REFUSALS = ("pending_expired", "banned", "error_only", "not_json")


class Signup:
    def __init__(self, sessions, account_routes):
        self.sessions = sessions
        self.account_routes = account_routes
        self.knobs = {}
        self.redeemed = []

    def routes(self) -> list:
        return [web.post("/auth/finalize-signup", self.finalize)]

    def control_routes(self) -> list:
        return [
            web.put("/state/finalize-signup", self.set_knobs),
            web.get("/state/signups", self.list_signups),
        ]

    async def finalize(self, request):
        body = await json_object_or_none(request)
        if not isinstance(body, dict):
            return web.json_response({"error": "invalid_request"}, status=400)
        token = body.get("pending_signup_token")
        phone = body.get("phone")
        handle = body.get("handle_suggestion")
        if not all(isinstance(v, str) for v in (token, phone, handle)) or not token:
            return web.json_response({"error": "invalid_request"}, status=400)
        if self.knobs.get("delay_ms"):
            await asyncio.sleep(int(self.knobs["delay_ms"]) / 1000)
        refuse = self.knobs.get("refuse")
        if refuse == "pending_expired" or any(s["token"] == token for s in self.redeemed):
            return web.json_response({"status": "pending_expired", "error": "pending_expired"}, status=410)
        if refuse == "banned":
            return web.json_response(
                {"error": "account_banned", "message": self.knobs.get("message", "This account has been banned.")},
                status=403,
            )
        if refuse == "error_only":
            return web.json_response({"error": self.knobs.get("error", "signup_refused")}, status=400)
        if refuse == "not_json":
            return web.Response(status=502, text="<html>bad gateway</html>", content_type="text/html")
        account = self.knobs.get("tavikaccountid") or f"tavikaccountid-signup-{len(self.redeemed) + 1}"
        session = self.sessions.issue(account)
        session["email"] = self.knobs.get("email", "signup@tavik.test")
        session["pin_required"] = False
        self.account_routes.accounts[account] = {"tavikaccountid": account, "username": handle, "phone": phone}
        self.redeemed.append({"token": token, "phone": phone, "handle_suggestion": handle, "tavikaccountid": account})
        return web.json_response({"session": session})

    async def set_knobs(self, request):
        body = await json_object(request)
        if body.get("refuse") not in (None,) + REFUSALS:
            raise web.HTTPBadRequest(text=f"refuse takes one of {', '.join(REFUSALS)}")
        self.knobs = dict(body)
        return web.json_response({})

    async def list_signups(self, request):
        return web.json_response({"signups": self.redeemed})
