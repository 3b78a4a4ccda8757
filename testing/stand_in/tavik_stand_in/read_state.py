"""Read state, chat-view flags and message search of the chat API:
POST /v1/me/read-state/{chat}, POST /v1/dm/messages/{id}/read-highwater,
POST /v1/me/chat-view/{chat}, GET /v1/me/read-state, GET /v1/me/chat-view and
GET /v1/messages/search. Search pages are seeded through the control API under
/state/search, keyed by cursor ("" for the first page). The two GETs answer
the JSON text seeded under /state/me-read-state/{account} and
/state/me-chat-view/{account} ({"text": ...}) verbatim, else the account's
reported cursors and flags as one object keyed by chat id. A raised DM
read high-water reaches the chat's other member live (message_relay.py); a
non-member's is refused with 403 (channel_members.py ChannelAccess)."""

import json

from aiohttp import web

from .chat_api import bearer_account, json_body, ok_json


class ReadState:
    def __init__(self, records):
        self.records = records
        # (account, chat id) -> {"last_snowflake", "last_opened_at_ms"}
        self.read_state = {}
        # (account, chat id) -> highest message id
        self.dm_highwaters = {}
        # (account, chat id) -> flags
        self.chat_views = {}
        # cursor -> page (JSON object)
        self.search_pages = {}
        # MessageRelay: a read mark to the chat's other member
        self.relay = None
        # ChannelAccess: a non-member's read mark is refused; None lets everyone
        self.access = None
        # (kind, account) -> seeded answer text of GET /v1/me/read-state or /v1/me/chat-view
        self.seeded_answers = {}

    def routes(self) -> list:
        return [
            web.post("/v1/me/read-state/{chat}", self.report_read_state),
            web.post("/v1/dm/messages/{message}/read-highwater", self.read_highwater),
            web.post("/v1/me/chat-view/{chat}", self.chat_view),
            web.get("/v1/me/read-state", self.all_read_state),
            web.get("/v1/me/chat-view", self.all_chat_views),
            web.get("/v1/messages/search", self.search),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/search", self.seed_search),
            web.get("/state/read-state", self.snapshot),
            web.put("/state/me-read-state/{account}", self.seed_answer("read-state")),
            web.put("/state/me-chat-view/{account}", self.seed_answer("chat-view")),
        ]

    def seed_answer(self, kind):
        async def seed(request):
            text = (await request.json())["text"]
            self.seeded_answers[(kind, request.match_info["account"])] = text
            return web.json_response({"ok": True})

        return seed

    def own_answer(self, request, kind, kept):
        account = bearer_account(request)
        seeded = self.seeded_answers.get((kind, account))
        if seeded is not None:
            return web.Response(text=seeded, content_type="application/json")
        return ok_json({chat: value for (a, chat), value in kept.items() if a == account})

    async def all_read_state(self, request):
        return self.own_answer(request, "read-state", self.read_state)

    async def all_chat_views(self, request):
        return self.own_answer(request, "chat-view", self.chat_views)

    async def seed_search(self, request):
        self.search_pages = dict((await request.json()).get("pages", {}))
        return web.json_response({"ok": True})

    async def snapshot(self, request):
        return web.json_response(
            {
                "read_state": {f"{a}/{c}": v for (a, c), v in self.read_state.items()},
                "dm_highwaters": {f"{a}/{c}": v for (a, c), v in self.dm_highwaters.items()},
                "chat_views": {f"{a}/{c}": v for (a, c), v in self.chat_views.items()},
            }
        )

    async def report_read_state(self, request):
        account = bearer_account(request)
        body = await json_body(request)
        if not isinstance(body, dict) or not isinstance(body.get("last_snowflake"), int):
            raise web.HTTPBadRequest(text="last_snowflake is required")
        self.read_state[(account, request.match_info["chat"])] = body
        return ok_json()

    async def read_highwater(self, request):
        account = bearer_account(request)
        body = self.records.read_state_records.ReadHighwaterRequest()
        try:
            body.ParseFromString(await request.read())
            message_id = int(request.match_info["message"])
        except Exception:
            raise web.HTTPBadRequest(text="bad read high-water")
        if self.access is not None and not self.access.may_act(account, body.chat_id):
            raise web.HTTPForbidden(text=json.dumps({"error": "not_a_member"}), content_type="application/json")
        key = (account, body.chat_id)
        raised = message_id > self.dm_highwaters.get(key, 0)
        self.dm_highwaters[key] = max(self.dm_highwaters.get(key, 0), message_id)
        if raised and self.relay is not None:
            await self.relay.read_mark(account, body.chat_id, message_id)
        return web.Response(status=200)

    async def chat_view(self, request):
        account = bearer_account(request)
        body = await json_body(request)
        if not isinstance(body, dict):
            raise web.HTTPBadRequest(text="body is not an object")
        flags = self.chat_views.setdefault((account, request.match_info["chat"]), {})
        flags.update({k: v for k, v in body.items() if k in ("pinned", "archived", "spammed")})
        return ok_json()

    async def search(self, request):
        bearer_account(request)
        page = self.search_pages.get(request.query.get("cursor", ""))
        return ok_json(page if page is not None else {"hits": [], "next_cursor": None})
