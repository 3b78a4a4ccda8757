"""POST /v1/contacts: the address-book contacts a client uploads, in two
forms. The background sync posts JSON {"contacts": [{"name", "phone"}, ...]}
and reads only the status; each accepted body is kept per account, oldest
first, and read back through the control API at /state/contacts. The
contacts screen's Fetch posts a protobuf ContactsUpload: its contacts join
the account's saved list (a number and name already saved are not added
again), and the answer is the whole list as a ContactsResponse, each contact
matched by the digits of its number against the directory that
PUT /state/contact-directory seeds ({digits: {"account", "handle"}}).
GET /v1/contacts answers the same list. PUT /state/contacts ({}) forgets
all three."""

import time

from aiohttp import web

from .chat_api import bearer_account, json_body


def digits(phone: str) -> str:
    return "".join(c for c in phone if "0" <= c <= "9")


class ContactUploads:
    def __init__(self, records=None):
        self.records = records
        # account -> list of the JSON bodies it posted
        self.uploads = {}
        # account -> saved contacts [{"name", "phone", "synced_at_ms"}]
        self.saved = {}
        # digits -> {"account", "handle"}
        self.directory = {}

    def routes(self) -> list:
        return [web.post("/v1/contacts", self.upload), web.get("/v1/contacts", self.listed)]

    def control_routes(self) -> list:
        return [web.get("/state/contacts", self.snapshot), web.put("/state/contacts", self.clear),
                web.put("/state/contact-directory", self.seed_directory)]

    async def upload(self, request):
        account = bearer_account(request)
        if request.content_type == "application/x-protobuf" and self.records is not None:
            return await self.fetch_upload(request, account)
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

    async def fetch_upload(self, request, account):
        upload = self.records.contacts_response.ContactsUpload()
        try:
            upload.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="want a ContactsUpload")
        saved = self.saved.setdefault(account, [])
        now = int(time.time() * 1000)
        for c in upload.contacts:
            if not digits(c.phone):
                continue
            if any(s["phone"] == c.phone and s["name"] == c.name for s in saved):
                continue
            saved.append({"name": c.name, "phone": c.phone, "synced_at_ms": now})
        return self.response(account)

    async def listed(self, request):
        return self.response(bearer_account(request))

    def response(self, account):
        answer = self.records.contacts_response.ContactsResponse()
        for s in self.saved.get(account, []):
            hit = answer.contacts.add(name=s["name"], phone=s["phone"], synced_at_ms=s["synced_at_ms"])
            match = self.directory.get(digits(s["phone"]))
            if match:
                hit.on_platform = True
                hit.tavikaccountid = match["account"]
                if match.get("handle"):
                    hit.handle = match["handle"]
        return web.Response(body=answer.SerializeToString(), content_type="application/x-protobuf")

    async def seed_directory(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        self.directory.update({digits(k): v for k, v in body.items()})
        return web.json_response({"ok": True})

    async def clear(self, request):
        self.uploads, self.saved, self.directory = {}, {}, {}
        return web.json_response({"ok": True})

    async def snapshot(self, request):
        return web.json_response({"uploads": self.uploads, "saved": self.saved})
