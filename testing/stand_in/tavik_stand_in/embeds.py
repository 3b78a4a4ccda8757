"""The outside services whose pages the message rows embed, on a listener of
their own ("embeds"): the maps service's place pages (the embedded map, and
the place page that the location sheet shows with "output=embed"), each a
small drawn map with a pin at the place and its coordinates, the Street View
embed page (small HTML naming what it shows), the video service's clip pictures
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


def map_page(query: str) -> web.Response:
    """A map of the streets around a pin, drawn in the page: the same drawing
    for the same place, the roads shifted by its coordinates."""
    try:
        latitude, longitude = (float(part) for part in query.split(",", 1))
    except ValueError:
        latitude, longitude = 0.0, 0.0
    shift_x = int(abs(longitude) * 1000) % 60
    shift_y = int(abs(latitude) * 1000) % 40
    roads = "".join(
        f'<path d="M{x} 0V300" stroke="#ffffff" stroke-width="{w}"/>' for x, w in
        ((40 + shift_x, 10), (190 + shift_x, 6), (330 + shift_x, 8))) + "".join(
        f'<path d="M0 {y}H480" stroke="#ffffff" stroke-width="{w}"/>' for y, w in
        ((30 + shift_y, 6), (150 + shift_y // 2, 10), (250 - shift_y, 6)))
    body = (
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Map</title></head>"
        "<body style=\"margin:0;overflow:hidden;background:#e8eef2;font:12px sans-serif\">"
        "<svg id=\"embed-place\" viewBox=\"0 0 480 300\" preserveAspectRatio=\"xMidYMid slice\" "
        "style=\"position:fixed;inset:0;width:100%;height:100%\">"
        "<rect width=\"480\" height=\"300\" fill=\"#e8eef2\"/>"
        f"<rect x=\"{260 - shift_x}\" y=\"{170 + shift_y // 2}\" width=\"120\" height=\"70\" rx=\"6\" fill=\"#c8e6c9\"/>"
        f"<path d=\"M0 {90 + shift_y}C120 {60 + shift_y} 220 {130 + shift_y} 480 {95 + shift_y}\" "
        "stroke=\"#9cc9f0\" stroke-width=\"16\" fill=\"none\"/>"
        f"{roads}"
        # The pin's tip on the place, at the middle of the map.
        "<path d=\"M240 150s-22-22-22-40a22 22 0 0 1 44 0c0 18-22 40-22 40z\" "
        "fill=\"#e53935\" stroke=\"#ffffff\" stroke-width=\"2\"/>"
        "<circle cx=\"240\" cy=\"110\" r=\"8\" fill=\"#ffffff\"/></svg>"
        "<p id=\"embed-place-query\" style=\"position:fixed;left:8px;bottom:6px;margin:0;padding:2px 6px;"
        "background:rgba(255,255,255,0.85);color:#334155;border-radius:4px\">"
        f"{html.escape(query)}</p></body></html>"
    )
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
            return map_page(request.query.get("q", ""))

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
            web.get("/maps", place),
            web.get("/maps/embed/v1/streetview", street_view),
            web.get("/vi/{id}/hqdefault.jpg", thumbnail),
            web.get("/embed/{id}", player),
            web.get("/player/v1/{id}", short_video),
        ]

    def control_routes(self) -> list:
        async def asked(request):
            return web.json_response({"asked": self.asked})

        return [web.get("/state/embeds", asked)]
