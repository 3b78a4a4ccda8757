"""Python records compiled by protoc from the client's own .proto files.

Compiled at every start into the run's work folder, so the stand-in and the
client always read one protocol, each with its own implementation.
"""

import importlib
import subprocess
import sys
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
    "src/ui/app/economy/proto/wallet.proto",
    "wire/proto/user_state.proto",
    "src/ui/le_api/proto/le_records.proto",
    "src/ui/chat_messages_api/media_client/proto/media_records.proto",
    "src/ui/roles_api/proto/name_colors.proto",
    "src/ui/contact_card/card/proto/mutual_records.proto",
    "src/ui/friends_api/proto/user_search.proto",
    "src/ui/contacts/contacts_list/proto/contacts_response.proto",
]


def compile_records(repo: Path, out: Path) -> SimpleNamespace:
    out.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["protoc", f"--proto_path={repo}", f"--python_out={out}", *PROTO_FILES],
        check=True,
        cwd=repo,
    )
    sys.path.insert(0, str(out))
    modules = {}
    for proto in PROTO_FILES:
        name = proto.removesuffix(".proto").replace("/", ".") + "_pb2"
        modules[Path(proto).stem] = importlib.import_module(name)
    return SimpleNamespace(**modules)
