"""The first screen of the real program: what the stored state says decides
it once the store has hydrated; home screens carry the tab bar and move
between each other through it; the toast shows its text as text."""


from conftest import FIXTURE, PROGRAM, pending_signup_value, seed_store, session_value, wait_for

TOAST_TEXT = "</script><b>not bold</b>"


def shown_screen(run):
    """The id of the screen in the application frame (inside the home frame for home screens)."""
    return run.script(
        """
        const node = document.querySelector('#app-frame > div:nth-child(2)');
        if (!node) return null;
        if (node.id) return node.id;
        const inner = node.querySelector(':scope > div:first-child > div[id]');
        return inner ? inner.id : null;
        """
    )


def has_tab_bar(run):
    return run.script(
        "const node = document.querySelector('#app-frame > div:nth-child(2)');"
        "return !!node && !node.id && node.children.length === 2;"
    )


def click_tab(run, index):
    # Home, Chats, Brainrots, Settings. The bar shows once the store is read
    # and the shell is mounted, which a just-started program may not have done.
    tab = f"#app-frame > div:nth-child(2) > div:nth-child(2) > div:nth-child({index + 1})"
    wait_for(lambda: run.script("return document.querySelector(arguments[0]) !== null;", tab),
             timeout=15, what="the tab bar")
    run.session.find_element("css selector", tab).click()


def wait_screen(run, screen_id):
    wait_for(lambda: shown_screen(run) == screen_id, timeout=15, what=f"the screen {screen_id}")


def test_a_fresh_profile_opens_sign_in_without_the_tab_bar(launch, stand_in):
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    assert not has_tab_bar(run)
    assert run.script("return document.getElementById('screen-sign-in').className;") == "login-screen"
    run.screenshot("first-screen-sign-in")
    assert run.close() == 0


def test_a_pending_sign_up_opens_onboarding(launch, home, stand_in):
    seed_store(home, {"app_pending_signup": pending_signup_value("signup-token", "new@example.invalid")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-onboarding")
    assert not has_tab_bar(run)
    run.screenshot("first-screen-onboarding")
    assert run.close() == 0


def test_a_stored_session_opens_home_and_the_tab_bar_moves_between_home_screens(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    # The session was read from the hydrated store: the start-up pull carries its bearer.
    wait_for(lambda: stand_in.requests("chat_api", "/v1/me/friends"), what="the friend-graph pull")
    headers = stand_in.requests("chat_api", "/v1/me/friends")[0]["headers"]
    assert ["authorization", "Bearer e2e-token"] in [[name.lower(), value] for name, value in headers]
    assert has_tab_bar(run)
    run.screenshot("first-screen-home")
    for index, screen in ((1, "screen-chat-list"), (2, "screen-collectibles"), (3, "screen-contacts")):
        click_tab(run, index)
        wait_screen(run, screen)
        assert has_tab_bar(run)
        run.screenshot(f"home-tab-{screen}")
    assert run.close() == 0


def test_a_toast_shows_its_text_literally_and_is_gone_after_about_three_seconds(launch):
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    wait_screen(run, "screen-sign-in")
    find_toast = """
        const frame = document.getElementById('app-frame');
        return [...frame.children].filter(e => e.textContent === arguments[0]).map(e => e.children.length);
    """
    # The page's own clock times the toast's life: WebDriver's round trips
    # under load would only blur it.
    run.script(
        """
        const text = arguments[0];
        window.__toast_life = {};
        new MutationObserver((records) => {
          for (const r of records) {
            for (const n of r.addedNodes) if (n.textContent === text) window.__toast_life.shown = performance.now();
            for (const n of r.removedNodes) if (n.textContent === text) window.__toast_life.gone = performance.now();
          }
        }).observe(document.getElementById('app-frame'), {childList: true});
        """,
        TOAST_TEXT,
    )
    run.session.find_element("id", "show-toast").click()
    wait_for(lambda: run.script(find_toast, TOAST_TEXT) == [0], timeout=5, what="the toast, as text only")
    run.screenshot("toast-literal-text")
    wait_for(lambda: run.script(find_toast, TOAST_TEXT) == [], timeout=10, what="the toast to go")
    life = run.script("return window.__toast_life;")
    lived_ms = life["gone"] - life["shown"]
    # Shown for 2,800 ms, then faded for 260 ms; timers never fire early, but
    # the page's clock is coarse and the observer sees the toast a little
    # after it was added.
    assert 3040 <= lived_ms <= 4500, lived_ms
    assert run.close() == 0
