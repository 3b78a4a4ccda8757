"""The account's direct-message channels as the chat API lists them
(GET /v1/me/dm-channels, JSON ListDmChannelsResp). Seeded per account
through the control API: PUT /state/dm-channels/{account} with
{"dm_channels": [DmChannelSummary objects]}, sent back as given; an
account without a seed has none."""

from aiohttp import web

from .chat_api import bearer_account


class DmChannels:
    def __init__(self):
        self.lists = {}  # account -> list of DmChannelSummary objects

    def routes(self) -> list:
        return [web.get("/v1/me/dm-channels", self.list_dm_channels)]

    def control_routes(self) -> list:
        return [web.put("/state/dm-channels/{account}", self.seed)]

    async def seed(self, request):
        body = await request.json()
        channels = body.get("dm_channels") if isinstance(body, dict) else None
        if not isinstance(channels, list):
            raise web.HTTPBadRequest(text='"dm_channels" must be a list')
        self.lists[request.match_info["account"]] = channels
        return web.json_response({"ok": True})

    async def list_dm_channels(self, request):
        account = bearer_account(request)
        return web.json_response({"dm_channels": self.lists.get(account, [])})
