"""The chat API's device list: GET /v1/me/devices answers {"devices": [...]}
for the caller's account ({device_id, platform_label, last_seen_unix}), and
POST /v1/me/devices/{id}/signout drops the device and answers {"ok": true}.
An account nobody seeded lists this client's own device (32 zeros), named
for the machine the stand-in runs on (its operating system's name), and one
other. Tests seed a list under /state/devices/{account} and the sign-out's
answer under /state/devices-signout ({"ok": false} refuses, keeping the
device). Fault scripts for the service "chat_api" play the other errors."""

import platform
import time

from aiohttp import web

from .chat_api import bearer_account, json_body

OWN_DEVICE = "0" * 32


def this_machine() -> str:
    """The operating system of this machine, as its os-release names it
    ("Debian GNU/Linux"), else the kernel's name ("Linux")."""
    try:
        name = platform.freedesktop_os_release().get("NAME", "")
    except OSError:
        name = ""
    return name or platform.system() or "This computer"


def default_devices() -> list:
    now = int(time.time())
    return [
        {"device_id": OWN_DEVICE, "platform_label": this_machine(), "last_seen_unix": now - 30},
        {"device_id": "ipad-7/air", "platform_label": "iPadOS", "last_seen_unix": now - 2 * 86400},
    ]


class Devices:
    def __init__(self):
        self.by_account = {}
        self.signout_ok = True

    def routes(self) -> list:
        return [
            web.get("/v1/me/devices", self.list_devices),
            web.post("/v1/me/devices/{device_id}/signout", self.sign_out),
        ]

    def control_routes(self) -> list:
        return [
            web.put("/state/devices/{account}", self.seed),
            web.put("/state/devices-signout", self.seed_signout),
        ]

    def _devices(self, account: str) -> list:
        return self.by_account.setdefault(account, default_devices())

    async def list_devices(self, request):
        return web.json_response({"devices": self._devices(bearer_account(request))})

    async def sign_out(self, request):
        devices = self._devices(bearer_account(request))
        if not self.signout_ok:
            return web.json_response({"ok": False})
        device_id = request.match_info["device_id"]
        devices[:] = [d for d in devices if d.get("device_id") != device_id]
        return web.json_response({"ok": True})

    async def seed(self, request):
        body = await json_body(request)
        if not isinstance(body, list):
            return web.json_response({"error": "expected a list"}, status=400)
        self.by_account[request.match_info["account"]] = body
        return web.json_response({"ok": True})

    async def seed_signout(self, request):
        body = await json_body(request)
        self.signout_ok = bool(body.get("ok", True)) if isinstance(body, dict) else True
        return web.json_response({"ok": True})
