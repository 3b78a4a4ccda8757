"""The friendship action of the chat API: withdrawing a sent friend request,
removing a friend, and blocking or unblocking an account."""

from aiohttp import web

from .chat_api import bearer_account
from .moderation import parse_record

ACTIONS = ("cancel", "delete", "block", "unblock")


class Friendships:
    def __init__(self, records):
        self.records = records
        self.actions = []  # [account, action, other]

    def routes(self) -> list:
        return [web.post("/v1/friendships/action", self.action)]

    async def action(self, request):
        account = bearer_account(request)
        action = parse_record(
            self.records.friendship_records.FriendshipActionRequest(), await request.read()
        )
        if action.action not in ACTIONS:
            raise web.HTTPBadRequest(text=f"unknown action {action.action!r}")
        if not action.other:
            raise web.HTTPBadRequest(text="no other account")
        self.actions.append([account, action.action, action.other])
        return web.Response(status=200)
