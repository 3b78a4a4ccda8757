"""The outside services whose pages the message rows embed, on a listener of
their own ("embeds"): the maps service's place and Street View embed pages
(small HTML naming what they show), the video service's clip pictures
(/vi/{id}/hqdefault.jpg, one JPEG for every clip, a file of the media
service's `MediaBlobs` answered here under the service's path) and its
player (/embed/{id}), and the short-video service's player
(/player/v1/{id}). The program configuration points the maps embed host,
the video service's picture and player hosts and the short-video embed
host here. GET /state/embeds answers the pages asked for so far, oldest
first, as "path?query"."""

import html
from pathlib import Path

from aiohttp import web

THUMBNAIL_FILE = Path(__file__).resolve().parent / "embed_files" / "clip_thumbnail.jpg"
THUMBNAIL_BLOB = "embeds-clip-thumbnail.jpg"


def page(title: str, element_id: str, text: str) -> web.Response:
    body = (
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>{t}</title></head>"
        "<body style=\"margin:0;background:#1e293b;color:#f8fafc;font:14px sans-serif\">"
        "<p id=\"{i}\" style=\"margin:12px\">{x}</p></body></html>"
    ).format(t=html.escape(title), i=element_id, x=html.escape(text))
    return web.Response(text=body, content_type="text/html")


class Embeds:
    def __init__(self, media_blobs):
        self.media_blobs = media_blobs
        self.asked = []
        media_blobs.seed(THUMBNAIL_BLOB, THUMBNAIL_FILE.read_bytes(), "image/jpeg")

    @staticmethod
    def config_hosts(config: dict, host: str) -> None:
        """Points the program configuration's embed hosts at this listener."""
        config["maps"]["embed_host"] = host
        video = config["embeds"]["video_service"]
        video["thumbnail_host"] = host
        video["embed_host"] = host
        config["embeds"]["short_video"]["embed_host"] = host

    def _note(self, request) -> None:
        self.asked.append(request.path_qs)

    def routes(self) -> list:
        async def place(request):
            self._note(request)
            return page("Map", "embed-place", f"Map of {request.query.get('q', '')}")

        async def street_view(request):
            self._note(request)
            return page("Street View", "embed-street-view", f"Street View at {request.query.get('location', '')}")

        async def thumbnail(request):
            self._note(request)
            request["blob_name"] = THUMBNAIL_BLOB
            return await self.media_blobs.answer_file(request)

        async def player(request):
            self._note(request)
            return page("Player", "embed-player", f"Player of {request.match_info['id']}")

        async def short_video(request):
            self._note(request)
            return page("Short video", "embed-short-video", f"Short video {request.match_info['id']}")

        return [
            web.get("/maps/embed/v1/place", place),
            web.get("/maps/embed/v1/streetview", street_view),
            web.get("/vi/{id}/hqdefault.jpg", thumbnail),
            web.get("/embed/{id}", player),
            web.get("/player/v1/{id}", short_video),
        ]

    def control_routes(self) -> list:
        async def asked(request):
            return web.json_response({"asked": self.asked})

        return [web.get("/state/embeds", asked)]
