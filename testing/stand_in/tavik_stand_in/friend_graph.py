"""The friend graph and friend tags of the chat API: GET /v1/me/friends
(built from the friend graph of friendships.py for the bearer's account; a
text seeded through the control API under /state/friend-graph is served as
it is instead, so tests can send malformed answers), GET /v1/me/friend-tags
(the tags the account wrote), GET /v1/me/contact-sources (how the account's
requesters found it), GET /v1/me/home-events?limit= (the account's friend
events, newest first; a text seeded under /state/home-events is served as it
is instead) and GET /v1/me/friend-events?limit=&before= (the events seeded
under /state/friend-events, newest first: {"events": [...]} pages them,
{"text": "..."} is served as it is)."""

from aiohttp import web

from .chat_api import bearer_account, ok_json


class FriendGraph:
    def __init__(self, state, friendships=None):
        self.state = state
        self.friendships = friendships  # Friendships: the graph between accounts
        self.graph_text = None  # a seeded answer, served in place of the graph
        self.home_events_text = None
        # The friend events, newest first, or a text served as it is.
        self.friend_events = []
        self.friend_events_text = None

    def routes(self) -> list:
        return [
            web.get("/v1/me/friends", self.friends),
            web.get("/v1/me/friend-tags", self.friend_tags),
            web.get("/v1/me/friend-events", self.list_friend_events),
            web.get("/v1/me/contact-sources", self.contact_sources),
            web.get("/v1/me/home-events", self.home_events),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/friend-graph", self.seed_graph),
            web.put("/state/friend-events", self.seed_friend_events),
            web.put("/state/home-events", self.seed_home_events),
        ]

    async def seed_graph(self, request):
        self.graph_text = (await request.json())["text"]
        return web.json_response({"ok": True})

    async def friends(self, request):
        account = bearer_account(request)
        if self.graph_text is not None or self.friendships is None:
            return web.Response(text=self.graph_text or "{}", content_type="application/json")
        graph = self.friendships.graph
        lists = graph.relations(account)

        def rich(ids):
            entries = []
            for other in ids:
                record = self.friendships.record_of(other)
                entries.append({"tavikaccountid": other, "username": str(record.get("username", "")),
                                "tags": self.state.friend_tags.get((account, other), [])})
            return entries

        for name in ("sent", "received", "accepted", "removed", "blocked"):
            lists[name + "_rich"] = rich(lists[name])
        return web.json_response(lists)

    async def contact_sources(self, request):
        account = bearer_account(request)
        if self.friendships is None:
            return ok_json()
        return ok_json(self.friendships.graph.contact_sources(account))

    async def seed_home_events(self, request):
        self.home_events_text = (await request.json()).get("text")
        return web.json_response({"ok": True})

    async def home_events(self, request):
        account = bearer_account(request)
        if self.home_events_text is not None:
            return web.Response(text=self.home_events_text, content_type="application/json")
        try:
            limit = int(request.query.get("limit", "50"))
        except ValueError:
            raise web.HTTPBadRequest(text="bad limit")
        events = self.friendships.graph.home_events.get(account, []) if self.friendships else []
        return web.json_response(events[: max(limit, 0)])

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
