"""The cloud archive store of the chat API.

POST /v1/archives/upload takes the JSON body {"source", "display_name",
"participant_count", "message_count", "archive_json"} (those keys, in that
order, with their types; else 400), keeps the archive under a new id and
answers its descriptor: "byte_size" is the length of "archive_json" in UTF-8
bytes, and no "last_opened_at_ms" is given. The archive's own "id" inside
"archive_json" names it: an upload of an archive the account already keeps
under that own id replaces it and answers the same cloud id, so a retry after
an answer lost on the way keeps one copy. GET /v1/archives lists the
descriptors of the archives the bearer's account uploaded, in upload order,
as {"archives": [...]}. GET /v1/archives/{id} answers the kept archive JSON,
DELETE /v1/archives/{id} forgets it; both answer 404 for an unknown id. Every route needs a bearer token. An upload body over 64 MiB
is refused with 413 before it is read (the listener's size limit), as the
service refuses an archive too large for it. Failures come from the usual
fault scripts.

Control: GET /state/archives lists what is kept; PUT /state/archives/{id}
keeps the body (an archive JSON object, whose own "id" may differ) under that
id; DELETE /state/archives forgets everything."""

import itertools
import json
import time

from aiohttp import web

from .chat_api import bearer_account

UPLOAD_KEYS = [
    ("source", str),
    ("display_name", str),
    ("participant_count", int),
    ("message_count", int),
    ("archive_json", str),
]


def refusal(status: int, error: str) -> web.Response:
    return web.json_response({"error": error}, status=status)


def archive_own_id(archive_json: str):
    """The "id" the archive JSON gives itself, or None."""
    try:
        archive = json.loads(archive_json)
    except ValueError:
        return None
    own_id = archive.get("id") if isinstance(archive, dict) else None
    return own_id if isinstance(own_id, str) and own_id else None


class Archives:
    def __init__(self):
        self.kept = {}  # id -> {"meta": descriptor, "archive_json": text, "account": uploader}
        self.ids = itertools.count(1)

    def routes(self) -> list:
        return [
            web.post("/v1/archives/upload", self.upload),
            web.get("/v1/archives", self.list_own),
            web.get("/v1/archives/{id}", self.fetch),
            web.delete("/v1/archives/{id}", self.delete),
        ]

    def control_routes(self) -> list:
        return [
            web.get("/state/archives", self.list_state),
            web.put("/state/archives/{id}", self.seed),
            web.delete("/state/archives", self.clear),
        ]

    def new_id(self):
        """A service id no kept archive has, seeded ones included."""
        while (archive_id := f"cloud-{next(self.ids)}") in self.kept:
            pass
        return archive_id

    async def upload(self, request):
        account = bearer_account(request)
        try:
            body = json.loads(await request.text())
        except (ValueError, UnicodeDecodeError):
            return refusal(400, "body is not JSON")
        if not isinstance(body, dict) or list(body.keys()) != [key for key, _ in UPLOAD_KEYS]:
            return refusal(400, "expected the keys " + ", ".join(key for key, _ in UPLOAD_KEYS))
        for key, kind in UPLOAD_KEYS:
            if not isinstance(body[key], kind) or isinstance(body[key], bool):
                return refusal(400, f"bad {key}")
        own_id = archive_own_id(body["archive_json"])
        archive_id = next((key for key, kept in self.kept.items()
                           if own_id is not None and kept.get("account") == account
                           and kept.get("own_id") == own_id), None) or self.new_id()
        meta = {
            "id": archive_id,
            "source": body["source"],
            "display_name": body["display_name"],
            "participant_count": body["participant_count"],
            "message_count": body["message_count"],
            "byte_size": len(body["archive_json"].encode("utf-8")),
            "created_at_ms": int(time.time() * 1000),
        }
        self.kept[archive_id] = {"meta": meta, "archive_json": body["archive_json"], "account": account,
                                 "own_id": own_id}
        return web.json_response(meta)

    async def list_own(self, request):
        account = bearer_account(request)
        return web.json_response(
            {"archives": [kept["meta"] for kept in self.kept.values() if kept.get("account") == account]}
        )

    async def fetch(self, request):
        bearer_account(request)
        kept = self.kept.get(request.match_info["id"])
        if kept is None:
            return refusal(404, "not_found")
        return web.Response(text=kept["archive_json"], content_type="application/json")

    async def delete(self, request):
        bearer_account(request)
        if self.kept.pop(request.match_info["id"], None) is None:
            return refusal(404, "not_found")
        return web.json_response({"ok": True})

    async def list_state(self, request):
        return web.json_response(
            {"archives": [{"id": key, **value} for key, value in self.kept.items()]}
        )

    async def seed(self, request):
        archive_id = request.match_info["id"]
        text = await request.text()
        self.kept[archive_id] = {"meta": {"id": archive_id}, "archive_json": text}
        return web.json_response({"ok": True})

    async def clear(self, request):
        self.kept.clear()
        return web.json_response({"ok": True})
