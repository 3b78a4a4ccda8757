#include "src/ui/app/group_members/group_members.h"
