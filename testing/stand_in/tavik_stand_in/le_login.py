"""The Law Enforcement sign-in of the chat API: POST /v1/le/login with a
bearer token answers a LeLoginResponse. PUT /state/le-login {"ok": false}
makes the next answers say ok false; {} puts the default (ok true) back.
Each sign-in is counted per account (GET /state/le-login)."""

from aiohttp import web

from .chat_api import bearer_account, protobuf_response


class LeLogin:
    def __init__(self, records):
        self.records = records
        self.ok = True
        self.sign_ins = {}  # account -> count

    def routes(self) -> list:
        return [web.post("/v1/le/login", self.le_login)]

    def control_routes(self) -> list:
        return [web.put("/state/le-login", self.seed), web.get("/state/le-login", self.state)]

    async def seed(self, request):
        body = await request.json()
        self.ok = bool(body.get("ok", True)) if isinstance(body, dict) else True
        return web.json_response({"ok": True})

    async def state(self, request):
        return web.json_response({"ok": self.ok, "sign_ins": self.sign_ins})

    async def le_login(self, request):
        account = bearer_account(request)
        self.sign_ins[account] = self.sign_ins.get(account, 0) + 1
        return protobuf_response(self.records.le_records.LeLoginResponse(ok=self.ok))
