"""The product's web site on a listener of its own ("site"): short pages at
"/terms/" (Terms of Use), "/privacy/" (Privacy Policy) and "/" (More Tavik
apps), which the settings footer and the sign-in screen open in a frame.
The program configuration's `login.legal_host` points here."""

import html

from aiohttp import web

PAGES = {  # path -> (title, element id, text)
    "/terms/": ("Terms of Use", "site-terms",
                "These are the Terms of Use of Tavik Chat, as served by the local stand-in."),
    "/privacy/": ("Privacy Policy", "site-privacy",
                  "This is the Privacy Policy of Tavik Chat, as served by the local stand-in."),
    "/": ("More Tavik apps", "site-apps", "More Tavik apps are on their way."),
}


def page(title: str, element_id: str, text: str) -> web.Response:
    body = (
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>{t}</title></head>"
        "<body style=\"margin:0;background:#ffffff;color:#111827;font:15px sans-serif\">"
        "<h1 style=\"margin:16px;font-size:20px\">{t}</h1><p id=\"{i}\" style=\"margin:16px\">{x}</p>"
        "</body></html>"
    ).format(t=html.escape(title), i=element_id, x=html.escape(text))
    return web.Response(text=body, content_type="text/html")


class ProductSite:
    @staticmethod
    def config_host(config: dict, host: str) -> None:
        """Points the program configuration's product site here."""
        config["login"]["legal_host"] = host

    def routes(self) -> list:
        def answer(path):
            async def handler(request):
                return page(*PAGES[path])

            return handler

        return [web.get(path, answer(path)) for path in PAGES]
