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
as {"archives": [...]}. GET /v1/archives/{id} answers the kept archive JSON
(honouring "Range: bytes=a-" or "bytes=a-b" with 206 "bytes a-b/total", or
416 when the start lies past the end),
DELETE /v1/archives/{id} forgets it; both answer 404 for an unknown id. Every route needs a bearer token. An upload whose
length is over the limit (64 MiB unless set) is refused with 413 before any
of its body is read, as the service refuses an archive too large for it: to
the request's "Expect: 100-continue" when it asks, so the body is never
sent; the upload route reads its body itself, past the listener's limit.
An upload carries the idempotency key "archive:<own id>", which the
service's keyed writes answer as the first (idempotency.py).
Failures come from the usual fault scripts.

Control: GET /state/archives lists what is kept (?brief: without each
archive's JSON); PUT /state/archives/{id}
keeps the body (an archive JSON object, whose own "id" may differ) under that
id, listed for every account with the descriptor an upload of it would have
had (none when the body is no archive); DELETE /state/archives forgets everything. PUT /state/archive-service
{"keep_duplicates": bool, "limit_bytes": int} sets how the service takes
uploads: keep_duplicates makes it a service that de-duplicates nothing (an
upload is kept under a new id whatever its own id or idempotency key), and
limit_bytes is the longest upload it takes; either may be left out, and
DELETE /state/archives sets both back."""

import itertools
import json
import re
import time

from aiohttp import web

from .chat_api import bearer_account
from .recorder import body_kept
from .services import IDEMPOTENT_WRITES

UPLOAD_PATH = "/v1/archives/upload"
RANGE = re.compile(r"^bytes=(\d+)-(\d*)$")
DEFAULT_LIMIT = 64 * 1024 * 1024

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


def seeded_meta(archive_id: str, archive_json: str):
    """The descriptor of a seeded archive, as an upload of it would have had, or None when its JSON
    is not an archive (a hostile body a test serves as it is)."""
    try:
        archive = json.loads(archive_json)
        messages = archive["messages"]
        return {
            "id": archive_id,
            "source": str(archive["source"]).lower(),
            "display_name": archive["title"],
            "participant_count": len({m["sender"] for m in messages}),
            "message_count": len(messages),
            "byte_size": len(archive_json.encode("utf-8")),
            "created_at_ms": 0,
        }
    except (ValueError, KeyError, TypeError):
        return None


class Archives:
    def __init__(self):
        self.kept = {}  # id -> {"meta": descriptor, "archive_json": text, "account": uploader}
        self.ids = itertools.count(1)
        self.keep_duplicates = False
        self.limit = DEFAULT_LIMIT

    def routes(self) -> list:
        return [
            web.post(UPLOAD_PATH, self.upload, expect_handler=self.expect_upload),
            web.get("/v1/archives", self.list_own),
            web.get("/v1/archives/{id}", self.fetch),
            web.delete("/v1/archives/{id}", self.delete),
        ]

    def control_routes(self) -> list:
        return [
            web.get("/state/archives", self.list_state),
            web.put("/state/archives/{id}", self.seed),
            web.put("/state/archive-service", self.configure),
            web.delete("/state/archives", self.clear),
        ]

    def new_id(self):
        """A service id no kept archive has, seeded ones included."""
        while (archive_id := f"cloud-{next(self.ids)}") in self.kept:
            pass
        return archive_id

    def too_large(self, request):
        length = request.content_length
        return length is not None and length > self.limit

    async def expect_upload(self, request):
        """Answers an upload's "Expect: 100-continue": its refusal when its
        length is over the limit (its body is then never sent), else go on."""
        if request.headers.get("Expect", "").lower() != "100-continue":
            raise web.HTTPExpectationFailed(text="Unknown Expect")
        if self.too_large(request):
            # What an expect handler returns is dropped; a raised refusal is sent.
            raise web.HTTPRequestEntityTooLarge(max_size=self.limit, actual_size=request.content_length,
                                                text=json.dumps({"error": "archive too large"}),
                                                content_type="application/json")
        await request.writer.write(b"HTTP/1.1 100 Continue\r\n\r\n")

    async def upload(self, request):
        account = bearer_account(request)
        if self.too_large(request):
            return refusal(413, "archive too large")
        try:
            raw = await request.read() if body_kept(request) else await request.content.read()
            if len(raw) > self.limit:
                return refusal(413, "archive too large")
            body = json.loads(raw.decode("utf-8"))
        except (ValueError, UnicodeDecodeError):
            return refusal(400, "body is not JSON")
        if not isinstance(body, dict) or list(body.keys()) != [key for key, _ in UPLOAD_KEYS]:
            return refusal(400, "expected the keys " + ", ".join(key for key, _ in UPLOAD_KEYS))
        for key, kind in UPLOAD_KEYS:
            if not isinstance(body[key], kind) or isinstance(body[key], bool):
                return refusal(400, f"bad {key}")
        own_id = archive_own_id(body["archive_json"])
        archive_id = None if self.keep_duplicates else next(
            (key for key, kept in self.kept.items()
             if own_id is not None and kept.get("account") == account and kept.get("own_id") == own_id), None)
        archive_id = archive_id or self.new_id()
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
            {"archives": [kept["meta"] for kept in self.kept.values()
                          if kept.get("account") == account or kept.get("every_account")]}
        )

    async def fetch(self, request):
        bearer_account(request)
        kept = self.kept.get(request.match_info["id"])
        if kept is None:
            return refusal(404, "not_found")
        data = kept["archive_json"].encode("utf-8")
        total = len(data)
        match = RANGE.match(request.headers.get("Range", ""))
        if not match:
            return web.Response(body=data, content_type="application/json", headers={"Accept-Ranges": "bytes"})
        start = int(match.group(1))
        if start >= total:
            return web.Response(status=416, headers={"Content-Range": f"bytes */{total}"})
        end = min(total, int(match.group(2)) + 1) if match.group(2) else total
        return web.Response(status=206, body=data[start:end], content_type="application/json",
                            headers={"Accept-Ranges": "bytes", "Content-Range": f"bytes {start}-{end - 1}/{total}"})

    async def delete(self, request):
        bearer_account(request)
        if self.kept.pop(request.match_info["id"], None) is None:
            return refusal(404, "not_found")
        return web.json_response({"ok": True})

    async def list_state(self, request):
        brief = "brief" in request.query  # without the archives' JSON, which may be large
        return web.json_response(
            {"archives": [{"id": key, **{name: field for name, field in value.items()
                                         if not (brief and name == "archive_json")}}
                          for key, value in self.kept.items()]}
        )

    async def seed(self, request):
        archive_id = request.match_info["id"]
        text = await request.text()
        meta = seeded_meta(archive_id, text)
        self.kept[archive_id] = {"meta": meta or {"id": archive_id}, "archive_json": text,
                                 "every_account": meta is not None}
        return web.json_response({"ok": True})

    async def clear(self, request):
        self.kept.clear()
        self.keep_duplicates = False
        self.limit = DEFAULT_LIMIT
        IDEMPOTENT_WRITES.unkeyed_paths.discard(UPLOAD_PATH)
        return web.json_response({"ok": True})

    async def configure(self, request):
        try:
            asked = await request.json()
        except ValueError:
            return refusal(400, "body is not JSON")
        if not isinstance(asked, dict):
            return refusal(400, "expected an object")
        if "keep_duplicates" in asked:
            self.keep_duplicates = bool(asked["keep_duplicates"])
            if self.keep_duplicates:
                IDEMPOTENT_WRITES.unkeyed_paths.add(UPLOAD_PATH)
            else:
                IDEMPOTENT_WRITES.unkeyed_paths.discard(UPLOAD_PATH)
        if "limit_bytes" in asked:
            if not isinstance(asked["limit_bytes"], int) or asked["limit_bytes"] < 0:
                return refusal(400, "bad limit_bytes")
            self.limit = asked["limit_bytes"]
        return web.json_response({"keep_duplicates": self.keep_duplicates, "limit_bytes": self.limit})
