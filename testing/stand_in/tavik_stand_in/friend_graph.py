"""The friend graph and friend tags of the chat API: GET /v1/me/friends
(the text seeded through the control API under /state/friend-graph, served
as it is so tests can send malformed answers; "{}" by default), GET
/v1/me/friend-tags (the tags the account wrote) and GET
/v1/me/friend-events?limit=&before= (the events seeded under
/state/friend-events, newest first: {"events": [...]} pages them, {"text":
"..."} is served as it is)."""

from aiohttp import web

from .chat_api import bearer_account, ok_json


class FriendGraph:
    def __init__(self, state):
        self.state = state
        self.graph_text = "{}"
        # The friend events, newest first, or a text served as it is.
        self.friend_events = []
        self.friend_events_text = None

    def routes(self) -> list:
        return [
            web.get("/v1/me/friends", self.friends),
            web.get("/v1/me/friend-tags", self.friend_tags),
            web.get("/v1/me/friend-events", self.list_friend_events),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/friend-graph", self.seed_graph),
            web.put("/state/friend-events", self.seed_friend_events),
        ]

    async def seed_graph(self, request):
        self.graph_text = (await request.json())["text"]
        return web.json_response({"ok": True})

    async def friends(self, request):
        bearer_account(request)
        return web.Response(text=self.graph_text, content_type="application/json")

    async def friend_tags(self, request):
        account = bearer_account(request)
        return ok_json({peer: tags for (a, peer), tags in self.state.friend_tags.items() if a == account})

    async def seed_friend_events(self, request):
        body = await request.json()
        self.friend_events = list(body.get("events", []))
        self.friend_events_text = body.get("text")
        return web.json_response({"ok": True})

    async def list_friend_events(self, request):
        bearer_account(request)
        if self.friend_events_text is not None:
            return web.Response(text=self.friend_events_text, content_type="application/json")
        try:
            limit = int(request.query.get("limit", "50"))
        except ValueError:
            raise web.HTTPBadRequest(text="bad limit")
        events = self.friend_events
        before = request.query.get("before")
        if before is not None:
            ids = [str(e.get("event_id")) for e in events]
            events = events[ids.index(before) + 1 :] if before in ids else []
        return web.json_response(events[: max(limit, 0)])
