#!/usr/bin/python3
"""The local stand-in service: the accounts service, the chat API, the
media service, the IP-geolocation services and the embedded outside pages
(maps, video players) over HTTPS on loopback, one
free port each, with a test CA made at start; a control API for tests; a listener that stalls TLS handshakes.

When it is ready it prints one line on standard output: a JSON object with
the three service hosts ("127.0.0.1:port"), the control URL, the stall host,
the CA file and a configuration file for TAVIK_CONFIG that points the
program at it (or, with --print-config-path, only that file's path). State
is kept in memory; the work folder is removed on exit.

Stops on SIGTERM or SIGINT, and with --exit-with-pid when that process ends.

With --local-run (what ./scripts/run starts) it also plays the user: the
account LOCAL_RUN_ACCOUNT is seeded with something to show, and every
e-mail sign-in lands it a few seconds after it starts, as if the user had
opened the mailed link; a line on standard error says so. Tests start it
without the flag and settle sign-ins through the control API.
"""

import argparse
import asyncio
import json
import logging
import os
import signal
import socket
import sys
import tempfile
import time
from pathlib import Path

from aiohttp import web

# Nothing is written beside the sources: the compiled bytecode, and the
# records protoc compiles, are kept in the user's cache folder for the next
# start (the tests start a stand-in for nearly every test).
CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "tavik-stand-in"
sys.dont_write_bytecode = False
sys.pycache_prefix = str(CACHE / "bytecode")
sys.path.insert(0, str(Path(__file__).resolve().parent))

from tavik_stand_in.account_routes import AccountRoutes  # noqa: E402
from tavik_stand_in.chat_api import ChatApi  # noqa: E402
from tavik_stand_in.collectibles import Collectibles  # noqa: E402
from tavik_stand_in.demo_account import DISPLAY_NAME, DemoAccount  # noqa: E402
from tavik_stand_in.large_account import LargeAccount  # noqa: E402
from tavik_stand_in.control import make_control_app  # noqa: E402
from tavik_stand_in import route_listing  # noqa: E402
from tavik_stand_in.dm_channels import DmChannels  # noqa: E402
from tavik_stand_in.embeds import Embeds  # noqa: E402
from tavik_stand_in.faults import FaultScripts  # noqa: E402
from tavik_stand_in.friendships import Friendships  # noqa: E402
from tavik_stand_in.friend_graph import FriendGraph  # noqa: E402
from tavik_stand_in.gifs import Gifs  # noqa: E402
from tavik_stand_in.groups import Groups  # noqa: E402
from tavik_stand_in.group_switches import GroupSwitches  # noqa: E402
from tavik_stand_in.history import History  # noqa: E402
from tavik_stand_in.ip_geolocation import IpGeolocation  # noqa: E402
from tavik_stand_in.ip_location import PATHS as IP_LOCATION_PATHS, IpLocation  # noqa: E402
from tavik_stand_in.lobby_services import LobbyServices  # noqa: E402
from tavik_stand_in.devices import Devices  # noqa: E402
from tavik_stand_in.reverse_geocode import ReverseGeocode  # noqa: E402
from tavik_stand_in.nearby_services import NearbyServices  # noqa: E402
from tavik_stand_in.birthday import Birthday  # noqa: E402
from tavik_stand_in.account_deletion import AccountDeletion  # noqa: E402
from tavik_stand_in.call_bot import CallBot  # noqa: E402
from tavik_stand_in.calls import Calls  # noqa: E402
from tavik_stand_in.message_relay import MessageRelay  # noqa: E402
from tavik_stand_in.channel_members import ChannelAccess  # noqa: E402
from tavik_stand_in.direct_path import DirectPath  # noqa: E402
from tavik_stand_in.call_relay import CallRelay  # noqa: E402
from tavik_stand_in.le_login import LeLogin  # noqa: E402
from tavik_stand_in.product_site import ProductSite  # noqa: E402
from tavik_stand_in.le_inspect import LeInspect  # noqa: E402
from tavik_stand_in.le_inspect_views import LeInspectViews  # noqa: E402
from tavik_stand_in.media import Media  # noqa: E402
from tavik_stand_in.media_blobs import MediaBlobs  # noqa: E402
from tavik_stand_in.office_convert import OfficeConvert  # noqa: E402
from tavik_stand_in.message_send import MessageSend  # noqa: E402
from tavik_stand_in.moderation import Moderation  # noqa: E402
from tavik_stand_in.mutuals import Mutuals  # noqa: E402
from tavik_stand_in.user_search import UserSearch  # noqa: E402
from tavik_stand_in.notification_prefs import NotificationPrefs  # noqa: E402
from tavik_stand_in.contact_uploads import ContactUploads  # noqa: E402
from tavik_stand_in.archives import Archives  # noqa: E402
from tavik_stand_in.protos import compiled_folder, load_records  # noqa: E402
from tavik_stand_in.read_state import ReadState  # noqa: E402
from tavik_stand_in.realtime import Realtime  # noqa: E402
from tavik_stand_in.flood import Flood  # noqa: E402
from tavik_stand_in.recorder import Recorder  # noqa: E402
from tavik_stand_in.roles import Roles  # noqa: E402
from tavik_stand_in.group_live import GroupLive  # noqa: E402
from tavik_stand_in.services import make_service_app  # noqa: E402
from tavik_stand_in.sessions import Sessions  # noqa: E402
from tavik_stand_in.sign_in import MAILBOX_DELAY_S, SignIn  # noqa: E402
from tavik_stand_in.signup import Signup  # noqa: E402
from tavik_stand_in.stall import StallListener  # noqa: E402
from tavik_stand_in.state import State, account_of_token  # noqa: E402
from tavik_stand_in.test_ca import make_test_ca  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
LOOPBACK = "127.0.0.1"
PAGE_ORIGIN = "veltra://index.html"
# The file viewer's PDF page runs on an origin of its own and fetches the
# PDFs (media files) from there.
PDF_VIEWER_ORIGIN = "veltra://pdf-viewer"
# The account a local run's sign-ins land.
LOCAL_RUN_ACCOUNT = "tavikaccountid1"

log = logging.getLogger("stand_in")


def listening_socket() -> socket.socket:
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((LOOPBACK, 0))
    sock.listen(128)
    sock.setblocking(False)
    return sock


def host_of(sock: socket.socket) -> str:
    return f"{LOOPBACK}:{sock.getsockname()[1]}"


def write_program_config(base_file: Path, out: Path, hosts: dict, ca_file: Path, server_cert_file: Path) -> None:
    config = json.loads(base_file.read_text(encoding="utf-8"))
    config["services"] = {
        "chat_api_host": hosts["chat_api"],
        "accounts_host": hosts["accounts"],
        "media_host": hosts["media"],
        "test_ca_file": str(ca_file),
        # The page's own fetches (IP geolocation) go through the web engine,
        # which accepts this certificate for loopback hosts instead.
        "test_server_certificate_file": str(server_cert_file),
    }
    config["ip_geolocation"] = IpGeolocation.urls(hosts["ip_geolocation"])
    config["ip_geolocation"]["location_hosts"] = [hosts[f"ip_location_{i + 1}"] for i in range(len(IP_LOCATION_PATHS))]
    config["ip_geolocation"]["lobby_urls"] = LobbyServices.urls(hosts["ip_lobby"])
    config["location"] = {"reverse_geocode_url": ReverseGeocode.url(hosts["reverse_geocode"])}
    config["ip_geolocation"]["nearby_urls"] = NearbyServices.urls(hosts["ip_nearby"])
    config["calls"] = {"capture": "test", "ice_local_addresses": [LOOPBACK], "stun_host": LOOPBACK}
    Embeds.config_hosts(config, hosts["embeds"])
    ProductSite.config_host(config, hosts["site"])
    out.write_text(json.dumps(config, indent=2), encoding="utf-8")


def watch_process(pid: int, stop: asyncio.Event) -> None:
    loop = asyncio.get_running_loop()
    try:
        fd = os.pidfd_open(pid)
    except (AttributeError, OSError):
        fd = None
    if fd is not None:
        loop.add_reader(fd, stop.set)
        return

    async def poll():
        while True:
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                stop.set()
                return
            await asyncio.sleep(0.5)

    loop.create_task(poll())


async def serve(args, work: Path) -> None:
    records_cache = CACHE / "records"
    try:
        records_cache.mkdir(parents=True, exist_ok=True)
    except OSError:  # no cache folder to be had: the run's own
        records_cache = work / "records-cache"
    folder = compiled_folder(REPO, records_cache)
    # Where the stand-in's own tests import the records from.
    (work / "records").symlink_to(folder, target_is_directory=True)
    records = load_records(folder)
    ca = make_test_ca(work)
    tls = ca.server_context()

    state = State()
    recorder = Recorder()
    faults = FaultScripts()
    stall = StallListener()
    chat_api = ChatApi(state, records)
    realtime = Realtime(state, records)
    moderation = Moderation(records)
    collectibles = Collectibles(state, records)
    account_routes = AccountRoutes(records)
    friendships = Friendships(records, account_routes, realtime)
    history = History(records)
    realtime.history = history
    account_routes.connected = lambda key: any(
        s.open and account_of_token(s.token) == key for s in realtime.sessions)
    flood = Flood(realtime, history)
    read_state = ReadState(records)
    groups = Groups(records)
    groups.other_channel_patch = chat_api.patch_channel
    groups.member_roles = state.member_roles
    groups.profile_of = lambda account: account_routes.accounts.get(account)
    dm_channels = DmChannels()
    groups.message_of = lambda channel, message_id: history.rows.get(channel, {}).get(message_id)
    groups.dm_summary_of = lambda account, channel: next(
        (s for s in dm_channels.lists.get(account, []) if isinstance(s, dict) and s.get("channel_id") == channel),
        None)
    # Each new realtime session opens with the account's chats, as the service's Ready does.
    realtime.ready_for = lambda account: {
        "dmChannels": dm_channels.lists.get(account, []),
        "groups": [groups.groups[g] for g in groups.memberships.get(account, []) if g in groups.groups],
        "groupPreviewSnapshots": [group_live.preview_of(g) for g in groups.memberships.get(account, [])
                                  if g in groups.groups],
        "serverTs": int(time.time() * 1000),
    }
    media_blobs = MediaBlobs()
    office_convert = OfficeConvert(media_blobs)
    media = Media(records, media_blobs)
    account_routes.storage_used = media.used_by
    friend_graph = FriendGraph(state, friendships)
    mutuals = Mutuals(records, friendships, groups)
    chat_api.extra_routes += mutuals.routes()
    contact_uploads = ContactUploads(records)
    chat_api.extra_routes += contact_uploads.routes()
    archives = Archives()
    chat_api.extra_routes += archives.routes()
    chat_api.extra_routes += Birthday(account_routes).routes()
    account_deletion = AccountDeletion(account_routes)
    chat_api.extra_routes += account_deletion.routes()
    user_search = UserSearch(records)
    chat_api.extra_routes += user_search.routes()
    group_switches = GroupSwitches(groups)
    chat_api.extra_routes += group_switches.routes()
    devices = Devices()
    chat_api.extra_routes += devices.routes()
    demo_account = DemoAccount(groups, dm_channels, history, account_routes, media_blobs, friend_graph, user_search)
    demo_account.add_collectibles(collectibles)
    large_account = LargeAccount(dm_channels, history, account_routes, media_blobs)
    seeded = list(args.seed_account or [])
    if args.local_run and LOCAL_RUN_ACCOUNT not in seeded:
        seeded.append(LOCAL_RUN_ACCOUNT)
    le_login = LeLogin(records)
    le_inspect = LeInspect(records)
    chat_api.extra_routes += le_inspect.routes()
    chat_api.extra_routes += LeInspectViews(records, le_inspect).routes()
    message_send = MessageSend(records, history)
    ip_geolocation = IpGeolocation()
    ip_location = IpLocation()
    lobby_services = LobbyServices()
    reverse_geocode = ReverseGeocode()
    notification_prefs = NotificationPrefs(records)
    roles = Roles(groups, records)
    group_live = GroupLive(realtime, groups, records)
    group_live.history = history
    calls = Calls(realtime, history, groups, records)
    relay = MessageRelay(realtime, groups, account_routes)
    message_send.relay = relay
    history.relay = relay
    read_state.relay = relay
    access = ChannelAccess(groups, dm_channels, roles)
    history.access = read_state.access = relay.access = calls.access = access
    calls.direct_path = DirectPath()
    call_relay = CallRelay(realtime, records, calls)
    chat_api.extra_routes += calls.routes()
    call_bot = CallBot(calls, realtime)
    call_bot.accounts.update(args.call_bot or [])
    sessions = Sessions()
    sign_in = SignIn(records, sessions, LOCAL_RUN_ACCOUNT if args.local_run else None)
    signup = Signup(sessions, account_routes)
    gifs = Gifs()
    embeds = Embeds(media_blobs)
    origins = set(args.page_origin or [PAGE_ORIGIN])

    apps = {
        "accounts": make_service_app("accounts", moderation.account_routes() + sessions.routes() + sign_in.account_routes() + signup.routes(), recorder, faults, origins),
        "chat_api": make_service_app("chat_api", chat_api.routes() + realtime.routes() + collectibles.routes() + friendships.routes() + history.routes() + read_state.routes() + groups.routes() + dm_channels.routes() + le_login.routes() + friend_graph.routes() + message_send.routes() + account_routes.routes() + notification_prefs.routes() + roles.routes() + sign_in.chat_api_routes() + office_convert.routes(), recorder, faults, origins),
        "media": make_service_app("media", media_blobs.routes() + gifs.routes() + media.routes(), recorder, faults,
                                  origins | {PDF_VIEWER_ORIGIN}),
        "ip_geolocation": make_service_app("ip_geolocation", ip_geolocation.routes(), recorder, faults, origins),
        "embeds": make_service_app("embeds", embeds.routes(), recorder, faults, origins),
        "site": make_service_app("site", ProductSite().routes(), recorder, faults, origins),
    }
    apps["ip_lobby"] = make_service_app("ip_lobby", lobby_services.routes(), recorder, faults, origins)
    apps["reverse_geocode"] = make_service_app("reverse_geocode", reverse_geocode.routes(), recorder, faults, origins)
    apps["ip_nearby"] = make_service_app("ip_nearby", NearbyServices().routes(), recorder, faults, origins)
    for i in range(len(IP_LOCATION_PATHS)):
        name = f"ip_location_{i + 1}"
        apps[name] = make_service_app(name, ip_location.service_routes(i), recorder, faults, origins)
    runners, hosts = [], {}
    for name, app in apps.items():
        runner = web.AppRunner(app, access_log=None, keepalive_timeout=args.keepalive_timeout)
        await runner.setup()
        sock = listening_socket()
        await web.SockSite(runner, sock, ssl_context=tls, shutdown_timeout=0.2).start()
        runners.append(runner)
        hosts[name] = host_of(sock)
    media_blobs.host = hosts["media"]
    # The demo accounts' pictures are media files: seeded once the media host is known.
    for account in seeded:
        demo_account.seed(account, with_media_demo=True, with_long_history=True, with_group_history=True)
    for account in seeded:
        le_inspect.seed_demo_targets(account, account_routes)

    control_app = make_control_app(recorder, faults, state, stall, records)
    control_app.router.add_routes(moderation.control_routes() + collectibles.control_routes())
    control_app.router.add_routes(history.control_routes() + read_state.control_routes())
    control_app.router.add_routes(groups.control_routes() + friend_graph.control_routes())
    control_app.router.add_routes(group_live.control_routes())
    control_app.router.add_routes(dm_channels.control_routes() + le_login.control_routes())
    control_app.router.add_routes(le_inspect.control_routes())
    control_app.router.add_routes(demo_account.control_routes() + large_account.control_routes())
    control_app.router.add_routes(message_send.control_routes() + media_blobs.control_routes())
    control_app.router.add_routes(flood.control_routes())
    control_app.router.add_routes(account_routes.control_routes())
    control_app.router.add_routes(calls.direct_path.control_routes() + call_relay.control_routes())
    control_app.router.add_routes(account_deletion.control_routes())
    control_app.router.add_routes(ip_geolocation.control_routes())
    control_app.router.add_routes(ip_location.control_routes())
    control_app.router.add_routes(lobby_services.control_routes())
    control_app.router.add_routes(devices.control_routes() + reverse_geocode.control_routes())
    control_app.router.add_routes(notification_prefs.control_routes())
    control_app.router.add_routes(contact_uploads.control_routes())
    control_app.router.add_routes(roles.control_routes())
    control_app.router.add_routes(friendships.control_routes())
    control_app.router.add_routes(sessions.control_routes())
    control_app.router.add_routes(realtime.control_routes())
    control_app.router.add_routes(sign_in.control_routes())
    control_app.router.add_routes(signup.control_routes())
    control_app.router.add_routes(gifs.control_routes())
    control_app.router.add_routes(office_convert.control_routes())
    control_app.router.add_routes(embeds.control_routes())
    control_app.router.add_routes(media.control_routes())
    control_app.router.add_routes(user_search.control_routes())
    control_app.router.add_routes(archives.control_routes())
    control_app.router.add_routes(calls.control_routes())
    control_app.router.add_routes(call_bot.routes())
    control_app.router.add_routes(route_listing.control_routes(apps))
    control_runner = web.AppRunner(control_app, access_log=None)
    await control_runner.setup()
    control_sock = listening_socket()
    await web.SockSite(control_runner, control_sock, shutdown_timeout=0.2).start()
    runners.append(control_runner)

    stall_sock = listening_socket()
    stall_server = await stall.start(stall_sock)

    config_file = work / "program-config.json"
    write_program_config(args.base_config, config_file, hosts, ca.ca_file, ca.cert_file)

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, stop.set)
    if args.exit_with_pid:
        watch_process(args.exit_with_pid, stop)

    ready = dict(hosts)
    ready.update(
        control=f"http://{host_of(control_sock)}",
        stall=host_of(stall_sock),
        ca_file=str(ca.ca_file),
        server_cert_file=str(ca.cert_file),
        config_file=str(config_file),
    )
    print(str(config_file) if args.print_config_path else json.dumps(ready), flush=True)
    log.info("ready: %s", json.dumps(ready))
    if args.local_run:
        print(f'stand-in: "Send sign-in link" with any address signs in as {DISPLAY_NAME} ({LOCAL_RUN_ACCOUNT})'
              f" {MAILBOX_DELAY_S:g} s later, as if the mailed link were opened", file=sys.stderr, flush=True)

    await stop.wait()
    stall_server.close()
    stall.close_all()
    await realtime.close_sockets()
    for runner in runners:
        await runner.cleanup()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--base-config",
        type=Path,
        default=REPO / "config" / "production.json",
        help="configuration whose service hosts the written configuration replaces",
    )
    parser.add_argument("--page-origin", action="append", help="origin allowed by CORS (repeatable)")
    parser.add_argument("--exit-with-pid", type=int, help="stop when this process ends")
    parser.add_argument(
        "--print-config-path", action="store_true", help="print only the configuration file's path"
    )
    parser.add_argument("--seed-account", action="append", help="account to seed with groups, chats and history (repeatable)")
    parser.add_argument(
        "--local-run",
        action="store_true",
        help=f"play the user's mailbox: seed {LOCAL_RUN_ACCOUNT} and land it on every sign-in (./scripts/run sets it)",
    )
    parser.add_argument(
        "--call-bot", action="append", help="account that answers 1:1 calls as a real peer (repeatable)"
    )
    parser.add_argument(
        "--keepalive-timeout",
        type=float,
        default=75.0,
        help="seconds a service listener keeps an idle connection open before it closes it (default 75)",
    )
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    logging.basicConfig(
        level=logging.INFO if args.verbose else logging.WARNING,
        format="stand-in %(levelname)s %(name)s: %(message)s",
        stream=sys.stderr,
    )
    with tempfile.TemporaryDirectory(prefix="tavik-stand-in-") as work:
        asyncio.run(serve(args, Path(work)))


if __name__ == "__main__":
    main()
