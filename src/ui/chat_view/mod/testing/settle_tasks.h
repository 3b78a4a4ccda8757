#pragma once
// Tests only: the chat view's tests wait out their tasks as the
// conversation's do.

#include "src/ui/chat_view/conversation/testing/settle_tasks.h"
