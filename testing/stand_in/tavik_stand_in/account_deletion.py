"""The chat API's account deletion routes, each answered with protobuf
AccountDeletionState: GET /v1/account/delete/status (the caller's state; not
pending until scheduled), POST /v1/account/delete (schedules the deletion 14
days from now) and POST /v1/account/delete/cancel (clears it). Seeded through
the control API: PUT /state/account-deletion/{account} ({"pending": bool,
"deletion_at_ms": N}; an empty object clears it). Fault scripts for the
service "chat_api" play the errors."""

import time

from aiohttp import web

from .chat_api import bearer_account, protobuf_response

COOLDOWN_MS = 14 * 24 * 60 * 60 * 1000


class AccountDeletion:
    def __init__(self, account_routes):
        self.account_routes = account_routes
        self.states = {}  # account id -> {"pending", "requested_at_ms", "deletion_at_ms"}

    def routes(self) -> list:
        return [
            web.get("/v1/account/delete/status", self.status),
            web.post("/v1/account/delete", self.schedule),
            web.post("/v1/account/delete/cancel", self.cancel),
        ]

    def control_routes(self) -> list:
        async def put_state(request):
            self.states[request.match_info["account"]] = dict(await request.json())
            return web.json_response({"ok": True})

        return [web.put("/state/account-deletion/{account}", put_state)]

    def answer(self, account: str) -> web.Response:
        state = self.states.get(account, {})
        message = self.account_routes.pb.AccountDeletionState(
            pending=bool(state.get("pending", False)),
            requested_at_ms=int(state.get("requested_at_ms", 0)),
            deletion_at_ms=int(state.get("deletion_at_ms", 0)),
            cooldown_ms=COOLDOWN_MS if state.get("pending") else 0,
        )
        return protobuf_response(message)

    async def status(self, request):
        return self.answer(bearer_account(request))

    async def schedule(self, request):
        account = bearer_account(request)
        await self.account_routes.parse(request, self.account_routes.pb.RequestAccountDeletion())
        now = int(time.time() * 1000)
        self.states[account] = {"pending": True, "requested_at_ms": now, "deletion_at_ms": now + COOLDOWN_MS}
        return self.answer(account)

    async def cancel(self, request):
        account = bearer_account(request)
        await self.account_routes.parse(request, self.account_routes.pb.CancelAccountDeletion())
        self.states[account] = {}
        return self.answer(account)
