"""POST /v1/me/notification-prefs: one group's Home notification flags
(NotificationPrefsRequest), kept per account and group as the last write.
Read back through the control API at /state/notification-prefs."""

from aiohttp import web

from .chat_api import bearer_account


class NotificationPrefs:
    def __init__(self, records):
        self.records = records
        # account -> group key -> {"all", "everyone", "you", "role"}
        self.prefs = {}

    def routes(self) -> list:
        return [web.post("/v1/me/notification-prefs", self.set_prefs)]

    def control_routes(self) -> list:
        return [web.get("/state/notification-prefs", self.snapshot)]

    async def set_prefs(self, request):
        account = bearer_account(request)
        body = self.records.notification_prefs.NotificationPrefsRequest()
        try:
            body.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="body is not a NotificationPrefsRequest")
        if not body.group_key.strip():
            raise web.HTTPBadRequest(text="group_key is empty")
        self.prefs.setdefault(account, {})[body.group_key] = {
            "all": body.all,
            "everyone": body.everyone,
            "you": body.you,
            "role": body.role,
        }
        return web.Response(status=200)

    async def snapshot(self, request):
        return web.json_response({"prefs": self.prefs})
