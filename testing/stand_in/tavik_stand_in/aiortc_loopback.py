"""aiortc peers of the stand-in gather loopback host candidates only, so a
call through the stand-in never leaves the machine and needs no STUN."""

import aioice.ice


def _loopback_addresses(use_ipv4: bool, use_ipv6: bool) -> list:
    return ["127.0.0.1"] if use_ipv4 else []


aioice.ice.get_host_addresses = _loopback_addresses
