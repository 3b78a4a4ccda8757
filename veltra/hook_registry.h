#pragma once
// The registry of hooks: every struct of functions that a lower module
// declares for a higher one to fill (and every single hook function)
// registers its members beside its install function, so a test of the wired
// application can list each member the wiring root leaves empty. Registration
// runs at static initialisation; the probes run on the main thread.
//
//   // shell_handlers.cpp, beside install_shell_handler_hooks:
//   VELTRA_REGISTER_HOOKS(ShellHandlerHooks, &installed_hooks(), refresh_collectibles,
//                         spawn_session_bootstrap, reopenable_chat_list_entry);
//   // a single hook function:
//   VELTRA_REGISTER_HOOK(send_recovery_hook, recovery_hook());
//
// VELTRA_REGISTER_HOOKS checks at compile time that the listed members fill
// the struct, so a member added to the struct and not to its registration
// does not compile. `installed` is an expression giving a pointer to the
// installed struct, or null while none is installed (then every member reads
// as empty). Use each macro at namespace scope, once per struct.

#include <string>
#include <vector>

namespace veltra {

struct HookMemberState {
  std::string name;  // "Struct::member", or the single hook's name
  bool filled = false;
  bool operator==(const HookMemberState&) const = default;
};

using HookProbe = std::vector<HookMemberState> (*)();

// Adds a probe; returns true (for the macros' static flag).
bool register_hook_probe(HookProbe probe);

// Every registered member with whether it is filled now, ordered by name.
std::vector<HookMemberState> registered_hook_members();

}  // namespace veltra

#define VELTRA_HOOKS_EXPAND(x) x
#define VELTRA_HOOKS_FE_1(m, s, x) m(s, x)
#define VELTRA_HOOKS_FE_2(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_1(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_3(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_2(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_4(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_3(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_5(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_4(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_6(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_5(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_7(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_6(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_8(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_7(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_9(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_8(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_10(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_9(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_11(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_10(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_12(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_11(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_13(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_12(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_14(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_13(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_15(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_14(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_FE_16(m, s, x, ...) m(s, x) VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_FE_15(m, s, __VA_ARGS__))
#define VELTRA_HOOKS_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
#define VELTRA_HOOKS_FOR_EACH(m, s, ...)                                                                \
  VELTRA_HOOKS_EXPAND(VELTRA_HOOKS_PICK(                                                                \
      __VA_ARGS__, VELTRA_HOOKS_FE_16, VELTRA_HOOKS_FE_15, VELTRA_HOOKS_FE_14, VELTRA_HOOKS_FE_13,      \
      VELTRA_HOOKS_FE_12, VELTRA_HOOKS_FE_11, VELTRA_HOOKS_FE_10, VELTRA_HOOKS_FE_9, VELTRA_HOOKS_FE_8, \
      VELTRA_HOOKS_FE_7, VELTRA_HOOKS_FE_6, VELTRA_HOOKS_FE_5, VELTRA_HOOKS_FE_4, VELTRA_HOOKS_FE_3,    \
      VELTRA_HOOKS_FE_2, VELTRA_HOOKS_FE_1)(m, s, __VA_ARGS__))

#define VELTRA_HOOKS_MEMBER_SIZE(S, member) +sizeof(S::member)
#define VELTRA_HOOKS_MEMBER_STATE(S, member)                              \
  states.push_back({#S "::" #member, veltra_installed_hooks != nullptr && \
                                         static_cast<bool>(veltra_installed_hooks->member)});

#define VELTRA_REGISTER_HOOKS(S, installed_expr, ...)                                                 \
  static_assert(sizeof(S) == 0 VELTRA_HOOKS_FOR_EACH(VELTRA_HOOKS_MEMBER_SIZE, S, __VA_ARGS__),       \
                "VELTRA_REGISTER_HOOKS(" #S ", ...) must list every member of the struct");           \
  [[maybe_unused]] static const bool veltra_hooks_registered_##S = ::veltra::register_hook_probe([] { \
    const S* veltra_installed_hooks = (installed_expr);                                               \
    std::vector<::veltra::HookMemberState> states;                                                    \
    VELTRA_HOOKS_FOR_EACH(VELTRA_HOOKS_MEMBER_STATE, S, __VA_ARGS__)                                  \
    return states;                                                                                    \
  })

#define VELTRA_REGISTER_HOOK(name, function_expr)                                                       \
  [[maybe_unused]] static const bool veltra_hook_registered_##name = ::veltra::register_hook_probe([] { \
    return std::vector<::veltra::HookMemberState>{{#name, static_cast<bool>(function_expr)}};           \
  })
