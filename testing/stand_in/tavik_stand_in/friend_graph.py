"""The friend graph and friend tags of the chat API: GET /v1/me/friends
(the text seeded through the control API under /state/friend-graph, served
as it is so tests can send malformed answers; "{}" by default) and GET
/v1/me/friend-tags (the tags the account wrote)."""

from aiohttp import web

from .chat_api import bearer_account, ok_json


class FriendGraph:
    def __init__(self, state):
        self.state = state
        self.graph_text = "{}"

    def routes(self) -> list:
        return [
            web.get("/v1/me/friends", self.friends),
            web.get("/v1/me/friend-tags", self.friend_tags),
        ]

    def control_routes(self) -> list:
        return [web.put("/state/friend-graph", self.seed_graph)]

    async def seed_graph(self, request):
        self.graph_text = (await request.json())["text"]
        return web.json_response({"ok": True})

    async def friends(self, request):
        bearer_account(request)
        return web.Response(text=self.graph_text, content_type="application/json")

    async def friend_tags(self, request):
        account = bearer_account(request)
        return ok_json({peer: tags for (a, peer), tags in self.state.friend_tags.items() if a == account})
