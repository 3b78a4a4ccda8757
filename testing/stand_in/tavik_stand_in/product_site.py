"""The product's web site on a listener of its own ("site"): short pages at
"/terms/" (Terms of Use), "/privacy/" (Privacy Policy) and "/" (More Tavik
apps), which the settings footer and the sign-in screen open in a frame.
The program configuration's `login.legal_host` points here."""

from aiohttp import web

from .embeds import page

PAGES = {  # path -> (title, element id, text)
    "/terms/": ("Terms of Use", "site-terms",
                "These are the Terms of Use of Tavik Chat, as served by the local stand-in."),
    "/privacy/": ("Privacy Policy", "site-privacy",
                  "This is the Privacy Policy of Tavik Chat, as served by the local stand-in."),
    "/": ("More Tavik apps", "site-apps", "More Tavik apps are on their way."),
}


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
