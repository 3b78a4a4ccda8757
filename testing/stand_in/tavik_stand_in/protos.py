"""Python records compiled by protoc from the client's own .proto files.

Compiled into a folder named by a digest of the .proto files (the listed ones
and what they import) and of protoc, so the stand-in and the client always
read one protocol, each with its own implementation; a start with the same
files takes the records an earlier one compiled.
"""

import hashlib
import importlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from types import SimpleNamespace

# The records the stand-in speaks; protoc follows their imports.
PROTO_FILES = [
    "wire/proto/brainrot_records.proto",
    "wire/proto/channel_record.proto",
    "wire/proto/moderation_records.proto",
    "wire/proto/ticket_records.proto",
    "wire/proto/friendship_records.proto",
    "wire/proto/lootbox_records.proto",
    "src/ui/local_store/proto/value_records.proto",
    "wire/proto/chat_messages.proto",
    "src/ui/chat_history_api/proto/history_records.proto",
    "src/ui/read_state_api/proto/read_state_records.proto",
    "wire/proto/group_frames.proto",
    "wire/proto/call_frames.proto",
    "wire/proto/message_frames.proto",
    "wire/proto/session_frames.proto",
    "wire/proto/social_frames.proto",
    "wire/proto/wire_frame.proto",
    "src/ui/groups_api/proto/group_records.proto",
    "src/ui/groups_api/proto/notification_prefs.proto",
    "wire/proto/saved_messages.proto",
    "wire/proto/send_message.proto",
    "wire/proto/ok_response.proto",
    "src/ui/chat_messages_api/proto/me_records.proto",
    "src/ui/chat_messages_api/account/proto/account_records.proto",
    "src/ui/chat_messages_api/dm_routes/proto/dm_records.proto",
    "src/ui/login/proto/ban_precheck.proto",
    "src/ui/login/proto/login_pin.proto",
    "src/ui/state/economy/proto/wallet.proto",
    "wire/proto/user_state.proto",
    "src/ui/le_api/proto/le_records.proto",
    "src/ui/chat_messages_api/media_client/proto/media_records.proto",
    "src/ui/roles_api/proto/name_colors.proto",
    "src/ui/contact_card/card/proto/mutual_records.proto",
    "src/ui/friends_api/proto/user_search.proto",
    "src/ui/contacts/contacts_list/proto/contacts_response.proto",
]


IMPORT = re.compile(rb'^\s*import\s+(?:public\s+|weak\s+)?"([^"]+)"', re.MULTILINE)


def records_digest(repo: Path) -> str:
    """A digest of the .proto files protoc reads for PROTO_FILES and of protoc itself."""
    texts = {}
    todo = list(PROTO_FILES)
    while todo:
        name = todo.pop()
        path = repo / name
        if name in texts or not path.is_file():  # protoc's own (google/protobuf/...)
            continue
        texts[name] = path.read_bytes()
        todo += [m.decode() for m in IMPORT.findall(texts[name])]
    digest = hashlib.sha256()
    for name in sorted(texts):
        digest.update(name.encode() + b"\0" + texts[name] + b"\0")
    protoc = shutil.which("protoc") or "protoc"
    try:
        stat = os.stat(protoc)
        digest.update(f"{protoc} {stat.st_size} {stat.st_mtime_ns}".encode())
    except OSError:
        digest.update(protoc.encode())
    return digest.hexdigest()[:24]


def compiled_folder(repo: Path, cache: Path) -> Path:
    """The folder in `cache` with the records, compiled unless a start before compiled the same files there."""
    out = cache / records_digest(repo)
    if not out.is_dir():
        cache.mkdir(parents=True, exist_ok=True)
        scratch = Path(tempfile.mkdtemp(prefix="compiling-", dir=cache))
        try:
            subprocess.run(
                ["protoc", f"--proto_path={repo}", f"--python_out={scratch}", *PROTO_FILES],
                check=True,
                cwd=repo,
            )
            # Whole or not at all: a start beside this one may be compiling the same files.
            os.rename(scratch, out)
        except OSError:
            if not out.is_dir():
                raise
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return out


def load_records(folder: Path) -> SimpleNamespace:
    sys.path.insert(0, str(folder))
    modules = {}
    for proto in PROTO_FILES:
        name = proto.removesuffix(".proto").replace("/", ".") + "_pb2"
        modules[Path(proto).stem] = importlib.import_module(name)
    return SimpleNamespace(**modules)


def compile_records(repo: Path, cache: Path) -> SimpleNamespace:
    return load_records(compiled_folder(repo, cache))
