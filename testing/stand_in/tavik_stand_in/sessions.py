"""The accounts service's session renewal: POST /session {refresh_token}.

Refresh tokens rotate: each is good for one renewal, which answers a new
JWT-shaped access token (its payload carries "tavikaccountid"), a new refresh
token, "expires_at" one hour ahead and the account id.

Seeded through the control API:
- PUT /state/sessions/{refresh_token} {"tavikaccountid": "tavikaccountid7"}
  makes a refresh token valid for that account;
- PUT /state/session-renewal {"refuse": 401, "banned": {"message": ...,
  "appeal_token": ...}, "omit": ["refresh_token", "expires_at",
  "tavikaccountid"]}: every later renewal is refused with that status, or
  refused with the banned 403 body, or answers without the named fields.
  An empty object puts the defaults back.
"""

import base64
import json
import time

from aiohttp import web

from .chat_api import json_object, json_object_or_none

ACCESS_TTL_SECS = 3600
OMITTABLE = ("refresh_token", "expires_at", "tavikaccountid")


def b64url(value) -> str:
    return base64.urlsafe_b64encode(json.dumps(value, separators=(",", ":")).encode()).decode().rstrip("=")


class Sessions:
    def __init__(self):
        self.refresh_tokens = {}  # refresh token -> account id; spent ones are removed
        self.issued = 0
        self.knobs = {}

    def routes(self) -> list:
        return [web.post("/session", self.renew)]

    def control_routes(self) -> list:
        return [
            web.put("/state/sessions/{token}", self.seed_token),
            web.put("/state/session-renewal", self.set_knobs),
        ]

    def issue(self, account: str) -> dict:
        self.issued += 1
        n = self.issued
        access = ".".join((b64url({"alg": "none", "typ": "JWT"}), b64url({"tavikaccountid": account, "n": n}), "sig"))
        refresh = f"refresh-{account}-{n}"
        self.refresh_tokens[refresh] = account
        return {
            "access_token": access,
            "refresh_token": refresh,
            "expires_at": int(time.time()) + ACCESS_TTL_SECS,
            "tavikaccountid": account,
        }

    async def renew(self, request):
        body = await json_object_or_none(request)
        token = body.get("refresh_token") if isinstance(body, dict) else None
        if not isinstance(token, str) or not token:
            return web.json_response({"error": "invalid_request", "message": "refresh_token is required"}, status=400)
        if self.knobs.get("banned") is not None:
            banned = self.knobs["banned"]
            return web.json_response(
                {
                    "error": "account_banned",
                    "message": banned.get("message", "This account has been banned."),
                    "appeal_token": banned.get("appeal_token", ""),
                },
                status=403,
            )
        if self.knobs.get("refuse"):
            return web.json_response({"error": "refused"}, status=int(self.knobs["refuse"]))
        account = self.refresh_tokens.pop(token, None)
        if account is None:
            return web.json_response({"error": "invalid_refresh_token"}, status=401)
        answer = self.issue(account)
        for field in self.knobs.get("omit", ()):
            answer.pop(field, None)
        return web.json_response(answer)

    async def seed_token(self, request):
        body = await request.json()
        account = body.get("tavikaccountid") if isinstance(body, dict) else None
        if not isinstance(account, str) or not account:
            raise web.HTTPBadRequest(text="tavikaccountid is required")
        self.refresh_tokens[request.match_info["token"]] = account
        return web.json_response({})

    async def set_knobs(self, request):
        body = await json_object(request)
        omit = body.get("omit", [])
        if not isinstance(omit, list) or any(field not in OMITTABLE for field in omit):
            raise web.HTTPBadRequest(text=f"omit takes only {', '.join(OMITTABLE)}")
        self.knobs = {"refuse": body.get("refuse"), "banned": body.get("banned"), "omit": omit}
        return web.json_response({})
