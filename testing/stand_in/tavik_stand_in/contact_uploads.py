"""POST /v1/contacts with a JSON body {"contacts": [{"name", "phone"}, ...]}:
the address-book contacts a client uploads. Each accepted body is kept per
account, oldest first, and read back through the control API at
/state/contacts."""

from aiohttp import web

from .chat_api import bearer_account, json_body


class ContactUploads:
    def __init__(self):
        # account -> list of the JSON bodies it posted
        self.uploads = {}

    def routes(self) -> list:
        return [web.post("/v1/contacts", self.upload)]

    def control_routes(self) -> list:
        return [web.get("/state/contacts", self.snapshot)]

    async def upload(self, request):
        account = bearer_account(request)
        if not request.content_type == "application/json":
            raise web.HTTPUnsupportedMediaType(text="contacts are posted as application/json")
        body = await json_body(request)
        contacts = body.get("contacts") if isinstance(body, dict) else None
        if not isinstance(contacts, list) or not all(
            isinstance(c, dict) and isinstance(c.get("name"), str) and isinstance(c.get("phone"), str)
            for c in contacts
        ):
            raise web.HTTPBadRequest(text="want {\"contacts\": [{\"name\", \"phone\"}, ...]}")
        self.uploads.setdefault(account, []).append(body)
        return web.json_response({"synced": len(contacts)})

    async def snapshot(self, request):
        return web.json_response({"uploads": self.uploads})
