"""The media service's GIF proxy, playing the outside GIF search service:
GET /v1/gifs/trending and /v1/gifs/search (page, per_page; search matches the
query, case-insensitively, in a GIF's title or tags), POST
/v1/gifs/share/{id} (each share kept), all three 401 without a bearer. The
answer has the proxy's shape {"data": {"data": [gif, ...], "current_page",
"per_page", "has_next"}}, each GIF {"slug", "title", "tags", "file": {"hd",
"md", "sm": {"gif": {"url", "width", "height"}}}}.

The GIFs are made at start: 30 small animated pictures (four frames of a
moving block on a colour of their own), each in three sizes, served without
a bearer from /v1/gifs/files/{slug}/{size}.gif with the CORS headers of every
answer to the page.

Control: PUT /state/gifs with {"answer_text": a raw body every list request
answers instead (for odd shapes: "{}", "{\"data\":{}}", nulls, 480.0),
"delays": {query: ms} (the search for that exact query, "" for trending,
answers that much later)}; {} puts the defaults back. Every seed forgets
the shares. GET /state/gifs/shares:
the shares, [account, id] in order."""

import asyncio
import io
import json

from aiohttp import web

from .chat_api import bearer_account

SIZES = {"hd": (320, 180), "md": (200, 112), "sm": (100, 56)}
SUBJECTS = ["cat", "dog", "party", "dance", "wave", "laugh"]
COUNT = 30


def make_gif(index: int, size: tuple) -> bytes:
    from PIL import Image, ImageDraw  # Debian's python3-pil

    hue = (index * 47) % 256
    background = (hue, 255 - hue, (hue * 3) % 256)
    frames = []
    width, height = size
    block = max(4, height // 3)
    for step in range(4):
        frame = Image.new("RGB", size, background)
        draw = ImageDraw.Draw(frame)
        x = (width - block) * step // 3
        draw.rectangle([x, (height - block) // 2, x + block, (height + block) // 2], fill=(255, 255, 255))
        frames.append(frame.convert("P"))
    out = io.BytesIO()
    frames[0].save(out, format="GIF", save_all=True, append_images=frames[1:], duration=120, loop=0)
    return out.getvalue()


class Gifs:
    def __init__(self):
        self.items = []
        for i in range(COUNT):
            subject = SUBJECTS[i % len(SUBJECTS)]
            self.items.append({"slug": f"{subject}-{i + 1}", "title": f"{subject.title()} {i + 1}", "tags": [subject, "fun"]})
        self.files = {}  # (slug, size) -> bytes, made on first use
        self.shares = []
        self.answer_text = None
        self.delays = {}

    def routes(self) -> list:
        return [
            web.get("/v1/gifs/trending", self.trending),
            web.get("/v1/gifs/search", self.search),
            web.post("/v1/gifs/share/{id}", self.share),
            web.get("/v1/gifs/files/{slug}/{size}.gif", self.file),
        ]

    def control_routes(self) -> list:
        return [web.put("/state/gifs", self.seed), web.get("/state/gifs/shares", self.read_shares)]

    async def seed(self, request):
        body = await request.json()
        if not isinstance(body, dict):
            return web.json_response({"error": "expected an object"}, status=400)
        self.answer_text = body.get("answer_text")
        self.delays = {str(k): int(v) for k, v in (body.get("delays") or {}).items()}
        self.shares = []
        return web.json_response({"ok": True})

    async def read_shares(self, request):
        return web.json_response({"shares": self.shares})

    def page_answer(self, request, matches: list) -> web.Response:
        if self.answer_text is not None:
            return web.Response(text=self.answer_text, content_type="application/json")
        try:
            page = max(1, int(request.query.get("page", "1")))
            per_page = min(50, max(1, int(request.query.get("per_page", "20"))))
        except ValueError:
            raise web.HTTPBadRequest(text="page and per_page are numbers")
        start = (page - 1) * per_page
        base = f"https://{request.host}/v1/gifs/files"
        data = [
            {
                **item,
                "file": {
                    size: {"gif": {"url": f"{base}/{item['slug']}/{size}.gif", "width": w, "height": h}}
                    for size, (w, h) in SIZES.items()
                },
            }
            for item in matches[start : start + per_page]
        ]
        return web.json_response(
            {"data": {"data": data, "current_page": page, "per_page": per_page, "has_next": start + per_page < len(matches)}}
        )

    async def delay_for(self, query: str) -> None:
        if self.delays.get(query, 0) > 0:
            await asyncio.sleep(self.delays[query] / 1000)

    async def trending(self, request):
        bearer_account(request)
        await self.delay_for("")
        return self.page_answer(request, self.items)

    async def search(self, request):
        bearer_account(request)
        query = request.query.get("q", "")
        await self.delay_for(query)
        needle = query.casefold()
        matches = [i for i in self.items if needle and (needle in i["title"].casefold() or any(needle in t for t in i["tags"]))]
        return self.page_answer(request, matches)

    async def share(self, request):
        account = bearer_account(request)
        self.shares.append([account, request.match_info["id"]])
        return web.json_response({"ok": True})

    async def file(self, request):
        slug, size = request.match_info["slug"], request.match_info["size"]
        index = next((n for n, i in enumerate(self.items) if i["slug"] == slug), None)
        if index is None or size not in SIZES:
            raise web.HTTPNotFound(text=json.dumps({"error": "not_found"}), content_type="application/json")
        key = (slug, size)
        if key not in self.files:
            self.files[key] = make_gif(index, SIZES[size])
        return web.Response(body=self.files[key], content_type="image/gif", headers={"Cache-Control": "max-age=3600"})
