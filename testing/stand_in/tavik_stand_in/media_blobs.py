"""The media service's download route for seeded files: GET
/v1/media/blob/generations/{name} answers the bytes of a file seeded through
PUT /state/media/blobs/{name} (the body, with its content type), honouring a
"range: bytes=a-" or "bytes=a-b" header with 206 "bytes a-b/total", or 416
when the start lies past the end. Knobs per file (PUT
/state/media/blobs/{name}/knobs) bend the answer as broken servers do:
`ignore_range` (200 with the whole file), `wrong_start` (a 206 that claims
and sends another start), `star_total` (the total as "*"), `stall_after`
(send that many body bytes, then hold the connection open without a byte
more). GET /state/media/blobs/{name} reads back the file's size, its GETs
and the body bytes the route has put on the wire."""

import asyncio
import re

from aiohttp import web

from .faults import drop_after_sending

DOWNLOAD_PREFIX = "/v1/media/blob/generations/"
PIECE = 64 * 1024
RANGE = re.compile(r"^bytes=(\d+)-(\d*)$")


class MediaBlobs:
    def __init__(self):
        self.host = ""  # "127.0.0.1:port" once the media service listens
        self.files = {}  # name -> {"bytes", "type", "knobs", "gets", "served"}

    def url(self, name: str) -> str:
        return f"https://{self.host}{DOWNLOAD_PREFIX}{name}"

    def seed(self, name: str, data: bytes, content_type: str) -> str:
        self.files[name] = {"bytes": data, "type": content_type, "knobs": {}, "gets": 0, "served": 0}
        return self.url(name)

    def routes(self) -> list:
        async def download(request):
            # Another listener's route may answer a seeded file under its own path.
            entry = self.files.get(request.get("blob_name") or request.match_info["name"])
            if entry is None:
                return web.json_response({"error": "not_found"}, status=404)
            entry["gets"] += 1
            data, knobs = entry["bytes"], entry["knobs"]
            total = len(data)
            # Media URLs name one immutable file, as the service's own do.
            headers = {
                "Content-Type": entry["type"],
                "Accept-Ranges": "bytes",
                "Cache-Control": "public, max-age=31536000, immutable",
            }
            status, start, end = 200, 0, total
            match = RANGE.match(request.headers.get("Range", ""))
            if match and not knobs.get("ignore_range"):
                start = int(match.group(1))
                if start >= total:
                    return web.Response(status=416, headers={"Content-Range": f"bytes */{total}"})
                end = min(total, int(match.group(2)) + 1) if match.group(2) else total
                if knobs.get("wrong_start"):
                    start = max(0, start - 1)
                status = 206
                shown_total = "*" if knobs.get("star_total") else str(total)
                headers["Content-Range"] = f"bytes {start}-{end - 1}/{shown_total}"
            headers["Content-Length"] = str(end - start)

            response = web.StreamResponse(status=status, headers=headers)
            await response.prepare(request)
            cut_after = request.get("truncate_after")
            stall_after = knobs.get("stall_after")
            sent = 0
            while start + sent < end:
                room = end - start - sent
                for limit in (cut_after, stall_after):
                    if limit is not None:
                        room = min(room, max(0, limit - sent))
                piece = data[start + sent : start + sent + min(PIECE, room)]
                if piece:
                    await response.write(piece)
                    sent += len(piece)
                    entry["served"] += len(piece)
                if cut_after is not None and sent >= cut_after:
                    await drop_after_sending(request)
                    return response
                if stall_after is not None and sent >= stall_after:
                    # Held until the client gives up; aiohttp cancels the handler then.
                    await asyncio.Event().wait()
            await response.write_eof()
            return response

        self.answer_file = download
        # A stored upload's name is "{hash}/{generation}".
        return [web.get(DOWNLOAD_PREFIX + "{name:[^/]+(?:/[^/]+)?}", download)]

    def control_routes(self) -> list:
        async def put_blob(request):
            name = request.match_info["name"]
            data = await request.read()
            content_type = request.headers.get("Content-Type", "application/octet-stream")
            return web.json_response({"url": self.seed(name, data, content_type)})

        async def get_blob(request):
            entry = self.files.get(request.match_info["name"])
            if entry is None:
                return web.json_response({"error": "not_found"}, status=404)
            return web.json_response(
                {"size": len(entry["bytes"]), "gets": entry["gets"], "served": entry["served"], "knobs": entry["knobs"]}
            )

        async def put_knobs(request):
            entry = self.files.get(request.match_info["name"])
            if entry is None:
                return web.json_response({"error": "not_found"}, status=404)
            entry["knobs"] = dict(await request.json())
            return web.json_response({"ok": True})

        return [
            web.put("/state/media/blobs/{name}", put_blob),
            web.get("/state/media/blobs/{name}", get_blob),
            web.put("/state/media/blobs/{name}/knobs", put_knobs),
        ]
