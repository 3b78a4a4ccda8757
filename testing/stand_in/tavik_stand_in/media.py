"""The media service's upload routes, for the client's upload pipeline.

Single part: POST /v1/media/presign (PresignRequest) answers a content hash
already stored as deduplicated with its URL, else an attempt (a canonical
attempt id and a relay URL /v1/media/proxy-put/{64 hex}); PUT on the relay
URL takes the bytes (no bearer: the URL is the credential); POST
/v1/media/register checks the bytes' SHA-256 against the hash and stores
them. Multipart: POST /v1/media/presign-multipart opens a session (a 64-hex
token, parts of `part_bytes`), PUT /v1/media/proxy-put-part/{token}/{n}
takes part n (404 for an unknown token, 410 once `expire_after_parts` parts
of the session were taken), GET /v1/media/multipart-status lists the parts,
POST /v1/media/finish-multipart joins them, checks the hash and stores
them. POST /v1/media/normalize-photo re-encodes a picture as WebP at most
1,600 pixels on its longest side at quality 80 (Debian's python3-pil).

Every upload stored counts toward its account's used storage (`used_by`,
which GET /v1/me answers). Stored uploads go into MediaBlobs under "{hash}/{uuid}", so GET
/v1/media/blob/generations/{hash}/{uuid} serves them and the next presign
of the same bytes is deduplicated.

Control: PUT /state/media/uploads sets the knobs (`{}` puts the defaults
back): `part_bytes` (default 8 MiB), `expire_after_parts`,
`register_path_only` (register and finish answer the path without the
host), `answers` ({"presign" | "register" | "presign_multipart" | "finish":
{field: value}}: the fields of the next answers of that route replaced, a
null value clearing the field; the hostile answers). GET /state/media/uploads
reads back the stored uploads (`url`, `content_hash`, `size`, `mime`), the
part PUTs per session and the relay PUTs. PUT /state/media/sessions/{token}
seeds a session whose `landed` parts already arrived (`size`,
`part_bytes`, `content_hash`); only their sizes are kept, and finishing it
trusts the hash, unless `verify` is true: then the parts put to it are
joined and hashed at the finish. POST /state/media/sessions/{token}/finish
finishes a session as finish-multipart does, without a client's request
(answers {url, content_hash}, or 422 when the hash does not match)."""

import hashlib
import io
import secrets
import uuid

from aiohttp import web

from .chat_api import bearer_account

DEFAULT_PART_BYTES = 8 * 1024 * 1024
LONGEST_SIDE = 1600


async def read_body(request) -> bytes:
    # Bodies may be far beyond aiohttp's default request cap.
    chunks = []
    async for chunk in request.content.iter_chunked(1 << 20):
        chunks.append(chunk)
    return b"".join(chunks)


def normalized_webp(data: bytes) -> bytes:
    from PIL import Image  # Debian's python3-pil

    with Image.open(io.BytesIO(data)) as picture:
        picture.load()
        picture = picture.convert("RGBA" if picture.mode in ("RGBA", "LA", "P") else "RGB")
        longest = max(picture.size)
        if longest > LONGEST_SIDE:
            scale = LONGEST_SIDE / longest
            picture = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))))
        out = io.BytesIO()
        picture.save(out, format="WEBP", quality=80)
        return out.getvalue()


class Media:
    def __init__(self, records, blobs):
        self.records = records.media_records
        self.blobs = blobs
        self.reset()

    def reset(self):
        self.knobs = {}
        self.by_hash = {}  # content hash -> stored URL
        self.attempts = {}  # attempt id -> {"hash", "mime", "kind", "relay", "bytes"}
        self.relays = {}  # relay token -> attempt id
        self.sessions = {}  # session token -> {"hash", "mime", "kind", "size", "parts": {n: bytes}, "puts"}
        self.stored = []
        self.relay_puts = 0
        self.used_bytes = {}  # account -> bytes it uploaded

    def used_by(self, account: str) -> int:
        return self.used_bytes.get(account, 0)

    def count(self, account: str, size: int) -> None:
        self.used_bytes[account] = self.used_bytes.get(account, 0) + size

    def host(self) -> str:
        return self.blobs.host

    def answer(self, route: str, record) -> web.Response:
        for field, value in (self.knobs.get("answers") or {}).get(route, {}).items():
            if value is None:
                record.ClearField(field)
            else:
                setattr(record, field, value)
        return web.Response(body=record.SerializeToString(), content_type="application/x-protobuf")

    async def parse(self, request, record_type):
        record = record_type()
        try:
            # Small, and already read by the recorder.
            record.ParseFromString(await request.read())
        except Exception:
            raise web.HTTPBadRequest(text="undecodable body")
        return record

    def store(self, data: bytes, content_hash: str, mime: str, kind: int):
        name = f"{content_hash}/{uuid.uuid4()}"
        url = self.blobs.seed(name, data, mime or "application/octet-stream")
        self.by_hash[content_hash] = url
        self.stored.append({"url": url, "content_hash": content_hash, "size": len(data), "mime": mime})
        answer = self.records.RegisterResponse(
            url=url, content_hash=content_hash, byte_size=len(data), mime=mime, kind=kind
        )
        if self.knobs.get("register_path_only"):
            answer.url = url.split(self.host(), 1)[1]
        return answer

    def routes(self) -> list:
        return [
            web.post("/v1/media/presign", self.presign),
            web.put("/v1/media/proxy-put/{relay}", self.proxy_put),
            web.post("/v1/media/register", self.register),
            web.post("/v1/media/presign-multipart", self.presign_multipart),
            web.put("/v1/media/proxy-put-part/{token}/{part}", self.proxy_put_part),
            web.get("/v1/media/multipart-status", self.multipart_status),
            web.post("/v1/media/finish-multipart", self.finish_multipart),
            web.post("/v1/media/normalize-photo", self.normalize_photo),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/media/uploads", self.set_knobs),
            web.get("/state/media/uploads", self.read_uploads),
            web.put("/state/media/sessions/{token}", self.seed_session),
            web.post("/state/media/sessions/{token}/finish", self.finish_seeded_session),
        ]

    async def seed_session(self, request):
        # A multipart session of an object of `size` bytes and hash
        # `content_hash` whose `landed` parts (of `part_bytes`) arrived
        # earlier. Only their sizes are kept, so finishing it trusts the hash;
        # with `verify` true it keeps the parts put to it and joins and hashes
        # them at the finish, as for a session the client opened.
        body = await request.json()
        size, part_bytes = int(body["size"]), int(body["part_bytes"])
        sizes = {int(n): max(0, min(part_bytes, size - (int(n) - 1) * part_bytes)) for n in body.get("landed", [])}
        self.sessions[request.match_info["token"]] = {
            "hash": body["content_hash"], "mime": body.get("mime", "application/pdf"), "kind": 3,
            "size": size, "parts": {}, "landed_sizes": sizes, "puts": [], "trusted": not body.get("verify"),
        }
        return web.json_response({"ok": True})

    async def presign(self, request):
        bearer_account(request)
        asked = await self.parse(request, self.records.PresignRequest)
        answer = self.records.PresignResponse()
        if asked.content_hash in self.by_hash:
            answer.deduplicated = True
            answer.url = self.by_hash[asked.content_hash]
            return self.answer("presign", answer)
        attempt_id = str(uuid.uuid4())
        relay = secrets.token_hex(32)
        self.attempts[attempt_id] = {"hash": asked.content_hash, "mime": asked.mime, "kind": asked.kind, "bytes": None}
        self.relays[relay] = attempt_id
        answer.put_url = f"https://{self.host()}/v1/media/proxy-put/{relay}"
        answer.content_type = asked.mime
        answer.attempt_id = attempt_id
        return self.answer("presign", answer)

    async def proxy_put(self, request):
        attempt_id = self.relays.get(request.match_info["relay"])
        if attempt_id is None:
            return web.json_response({"error": "unknown_relay"}, status=404)
        self.relay_puts += 1
        self.attempts[attempt_id]["bytes"] = await read_body(request)
        return web.Response(status=200)

    async def register(self, request):
        account = bearer_account(request)
        asked = await self.parse(request, self.records.RegisterRequest)
        attempt = self.attempts.get(asked.attempt_id)
        if attempt is None or attempt["bytes"] is None:
            return web.json_response({"error": "attempt_not_uploaded"}, status=409)
        if hashlib.sha256(attempt["bytes"]).hexdigest() != attempt["hash"] or asked.content_hash != attempt["hash"]:
            return web.json_response({"error": "hash_mismatch"}, status=422)
        self.count(account, len(attempt["bytes"]))
        return self.answer("register", self.store(attempt["bytes"], attempt["hash"], attempt["mime"], attempt["kind"]))

    async def presign_multipart(self, request):
        bearer_account(request)
        asked = await self.parse(request, self.records.PresignMultipartRequest)
        answer = self.records.PresignMultipartResponse()
        if asked.content_hash in self.by_hash:
            answer.deduplicated = True
            answer.url = self.by_hash[asked.content_hash]
            return self.answer("presign_multipart", answer)
        token = secrets.token_hex(32)
        self.sessions[token] = {
            "hash": asked.content_hash, "mime": asked.mime, "kind": asked.kind, "size": asked.byte_size,
            "parts": {}, "puts": [],
        }
        answer.session_token = token
        answer.content_type = asked.mime or "application/octet-stream"
        answer.part_url_base = f"https://{self.host()}/v1/media/proxy-put-part/{token}/"
        answer.recommended_part_bytes = int(self.knobs.get("part_bytes") or DEFAULT_PART_BYTES)
        return self.answer("presign_multipart", answer)

    async def proxy_put_part(self, request):
        session = self.sessions.get(request.match_info["token"])
        if session is None:
            return web.json_response({"error": "unknown_session"}, status=404)
        try:
            number = int(request.match_info["part"])
        except ValueError:
            return web.json_response({"error": "bad_part"}, status=400)
        expire_after = self.knobs.get("expire_after_parts")
        if expire_after is not None and len(session["puts"]) >= int(expire_after):
            return web.json_response({"error": "session_expired"}, status=410)
        data = await read_body(request)
        session["parts"][number] = data
        session["puts"].append(number)
        return web.Response(status=200)

    async def multipart_status(self, request):
        bearer_account(request)
        session = self.sessions.get(request.query.get("session_token", ""))
        if session is None:
            return web.json_response({"error": "unknown_session"}, status=404)
        answer = self.records.MultipartStatusResponse()
        sizes = dict(session.get("landed_sizes", {}))
        sizes.update({n: len(data) for n, data in session["parts"].items()})
        for number in sorted(sizes):
            part = answer.parts.add()
            part.part_number = number
            part.etag = f"etag-{number}"
            part.size = sizes[number]
        return web.Response(body=answer.SerializeToString(), content_type="application/x-protobuf")

    def finish(self, account: str, session: dict):
        """A session's object: its RegisterResponse, or None when its joined
        parts do not hash to the session's hash."""
        if session.get("trusted"):
            self.count(account, session["size"])
            url = f"https://{self.host()}/v1/media/blob/generations/{session['hash']}/{uuid.uuid4()}"
            return self.records.RegisterResponse(url=url, content_hash=session["hash"], byte_size=session["size"])
        data = b"".join(session["parts"][n] for n in sorted(session["parts"]))
        if hashlib.sha256(data).hexdigest() != session["hash"]:
            return None
        self.count(account, len(data))
        return self.store(data, session["hash"], session["mime"], session["kind"])

    async def finish_multipart(self, request):
        account = bearer_account(request)
        asked = await self.parse(request, self.records.FinishMultipartRequest)
        session = self.sessions.get(asked.session_token)
        if session is None:
            return web.json_response({"error": "unknown_session"}, status=404)
        answer = self.finish(account, session)
        if answer is None:
            return web.json_response({"error": "hash_mismatch"}, status=422)
        return self.answer("finish", answer)

    async def finish_seeded_session(self, request):
        # What finish-multipart does with the session, without a client's
        # request: the join and the hash, for a baseline that pays them too.
        session = self.sessions.get(request.match_info["token"])
        if session is None:
            return web.json_response({"error": "unknown_session"}, status=404)
        answer = self.finish("control", session)
        if answer is None:
            return web.json_response({"error": "hash_mismatch"}, status=422)
        return web.json_response({"url": answer.url, "content_hash": answer.content_hash})

    async def normalize_photo(self, request):
        bearer_account(request)
        try:
            webp = normalized_webp(await read_body(request))
        except Exception:
            return web.json_response({"error": "not_a_picture"}, status=415)
        return web.Response(body=webp, content_type="image/webp")

    async def set_knobs(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        if not body:
            self.reset()
        self.knobs = body
        return web.json_response({"ok": True})

    async def read_uploads(self, request):
        return web.json_response(
            {
                "stored": self.stored,
                "relay_puts": self.relay_puts,
                "sessions": [{"token": token, "puts": s["puts"]} for token, s in self.sessions.items()],
            }
        )
