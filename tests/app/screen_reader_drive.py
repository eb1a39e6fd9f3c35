#!/usr/bin/python3
"""The real program driven the way a screen reader drives it, over AT-SPI.

    screen_reader_drive.py <path to the sonolux program>

Each run is private: its own X server on a display number nobody uses, its
own D-Bus session (dbus-run-session) and so its own accessibility bus, whose
socket lives in a runtime folder inside the run's temporary folder. Nothing is
shared with another run on the same machine or display.

Inside, the program starts with throw-away settings folders and a small
playlist; the test finds its main window in the accessibility tree, checks
that every control the window shows has a name, presses the transport buttons
by their names and waits until the display's title, elapsed time and state
say what a listener expects, opens the formats window from the menu and
checks it is announced as a dialog with named controls, then quits through
the menu.
"""

import math
import os
import random
import select
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

# Generous bounds: a cold start of an instrumented build on a loaded two-core
# machine takes a while; every wait ends as soon as its condition holds.
REGISTER_SECONDS = 240.0
STEP_SECONDS = 90.0
XVFB_SECONDS = 60.0
WHOLE_RUN_SECONDS = 560.0


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=STEP_SECONDS):
    """Polls probe() until it returns something true; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    detail = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as error:  # objects come and go while windows change
            last = None
            detail = repr(error)
        else:
            detail = None
        if last:
            return last
        time.sleep(0.1)
    if callable(what):  # a description that shows the last reading
        try:
            what = what()
        except Exception as error:
            what = f"a reading that failed too ({error!r})"
    raise Failure(f"timed out after {seconds:.0f} s waiting for {what}" +
                  (f" (last error: {detail})" if detail else ""))


# ---------------------------------------------------------------------------
# Outside: a private X server and D-Bus session around the drive.

def display_in_use(number):
    """Another X server holds the number: a lock file, a socket file, or an
    abstract socket, which clients try first and which another server in a
    different /tmp may hold unseen."""
    if os.path.exists(f"/tmp/.X{number}-lock") or \
            os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return True
    try:
        with open("/proc/net/unix", encoding="utf-8", errors="replace") as sockets:
            return any(line.rstrip().endswith(f"@/tmp/.X11-unix/X{number}")
                       for line in sockets)
    except OSError:
        return False


def start_private_display():
    """Starts Xvfb on a free display number far from the usual ones and
    returns (process, ':N'); a number taken meanwhile makes it try another."""
    candidates = random.sample(range(300, 900), 40)
    for number in candidates:
        if display_in_use(number):
            continue
        read_end, write_end = os.pipe()
        # -noreset: a server resets when its last client leaves (the
        # accessibility clients read the bus address off the screen and
        # leave before the program comes) and refuses whoever connects
        # meanwhile, the program included.
        try:
            server = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                 "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            answer = b""
            deadline = time.monotonic() + XVFB_SECONDS
            while not answer.endswith(b"\n") and server.poll() is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    chunk = os.read(read_end, 64)
                    if not chunk:
                        break
                    answer += chunk
        finally:
            os.close(read_end)
        if answer.strip() == str(number).encode() and server.poll() is None:
            return server, f":{number}"
        if server.poll() is None:
            server.kill()
        server.wait()
    raise Failure("Xvfb did not start on any of forty free display numbers")


def run_privately(program):
    with tempfile.TemporaryDirectory(prefix="sonolux-atspi-") as folder:
        os.chmod(folder, 0o700)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        server, display = start_private_display()
        try:
            env = {name: value for name, value in os.environ.items()
                   if name not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                                   "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
            env.update({"DISPLAY": display, "XDG_RUNTIME_DIR": runtime})
            inner = subprocess.Popen(
                ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                 "--inside", program, folder], env=env)
            try:
                return inner.wait(timeout=WHOLE_RUN_SECONDS)
            except subprocess.TimeoutExpired:
                inner.kill()
                inner.wait()
                print(f"FAILED: the run took more than {WHOLE_RUN_SECONDS:.0f} s")
                return 1
        finally:
            server.terminate()
            try:
                server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()


# ---------------------------------------------------------------------------
# Inside the private session: the program and the screen reader's view.

def write_tone(path, seconds, frequency):
    rate = 8000
    frames = bytearray()
    for n in range(int(seconds * rate)):
        sample = int(8000 * math.sin(2 * math.pi * frequency * n / rate))
        frames += struct.pack("<h", sample)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def write_settings(config_home):
    """A later run (no welcome window) that leaves the start to the user."""
    folder = os.path.join(config_home, "sonolux")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    values = {"NbRun": "4", "Start": "False", "StartLaunch": "True", "Loop": "False",
              "StartMinimize": "False"}
    lines = ["Sonolux registry 1", "[Software\\Orvane\\Orvane Sonolux\\Preferences]"]
    lines += [f'"{name}"=sz:"{value}"' for name, value in values.items()]
    with open(os.path.join(folder, "HKEY_CURRENT_USER.reg"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def fresh(node):
    try:
        node.clear_cache()
    except Exception:
        pass
    return node


def has_state(node, state):
    return fresh(node).getState().contains(state)


def showing_descendants(root, depth=0):
    """Depth-first over what is on screen; hidden menus and pages are skipped."""
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        if child is None or not has_state(child, pyatspi.STATE_SHOWING):
            continue
        yield child
        if depth < 40:
            yield from showing_descendants(child, depth + 1)


def all_descendants(root, depth=0):
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        if depth < 12:
            yield from all_descendants(child, depth + 1)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def application_names():
    desktop = pyatspi.Registry.getDesktop(0)
    return [app.name for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
            if app is not None]


def find_named(root, name, roles):
    for node in showing_descendants(root):
        if node.getRole() in roles and fresh(node).name == name:
            return node
    return None


def press(node):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for i, action in enumerate(names):
        if action.lower() in ("press", "click", "activate"):
            if not actions.doAction(i):
                raise Failure(f"the '{node.name}' action '{action}' was refused")
            return
    raise Failure(f"'{node.name}' offers no press action, only {names}")


def spoken_text(node):
    """What a screen reader reads as the node's text ('' when it has none)."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def describe(node):
    """Where a nameless control is, for whoever has to name it."""
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        where = f"at {box.x},{box.y} size {box.width}x{box.height}"
    except Exception:
        where = "at an unknown place"
    parents = []
    parent = node.parent
    while parent is not None and len(parents) < 4:
        parents.append(f"{parent.getRoleName()} '{parent.name}'")
        parent = parent.parent
    return f"{where}, description '{node.description}', in " + " < ".join(parents)


def unnamed_controls(window):
    """Controls a user can reach and act on must say what they are."""
    roles = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
             pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
             pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM,
             pyatspi.ROLE_TEXT, pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST}
    offenders = []
    for node in showing_descendants(window):
        role = node.getRole()
        if role in roles and not (node.name or "").strip():
            offenders.append(f"{node.getRoleName()} {describe(node)}")
    return offenders


def drive(program, folder):
    home = {}
    for sub in ("config", "data", "cache", "home", "music"):
        home[sub] = os.path.join(folder, sub)
        os.makedirs(home[sub], mode=0o700, exist_ok=True)
    write_settings(home["config"])
    tracks = ["premier air", "second air"]
    for number, title in enumerate(tracks):
        write_tone(os.path.join(home["music"], f"{title}.wav"), 20, 330 + 110 * number)
    playlist = os.path.join(home["music"], "essai.m3u")
    with open(playlist, "w", encoding="utf-8") as out:
        out.write("".join(f"{title}.wav\r\n" for title in tracks))

    env = dict(os.environ)
    env.update({
        "XDG_CONFIG_HOME": home["config"], "XDG_DATA_HOME": home["data"],
        "XDG_CACHE_HOME": home["cache"], "HOME": home["home"],
        "SDL_AUDIODRIVER": "dummy", "SONOLUX_AUDIO_SINK": "null",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
    })
    log_path = os.path.join(folder, "program.log")
    with open(log_path, "wb") as log:
        program_run = subprocess.Popen([program, playlist], env=env, stdout=log,
                                       stderr=subprocess.STDOUT, cwd=home["music"])
        try:
            steps(program_run, tracks)
        except Failure as failure:
            log.flush()
            with open(log_path, "rb") as text:
                output = text.read().decode("utf-8", "replace")[-4000:]
            raise Failure(f"{failure}\n--- program output ---\n{output}") from None
        finally:
            if program_run.poll() is None:
                program_run.kill()
            program_run.wait()


def steps(program_run, tracks):
    def running():
        if program_run.poll() is not None:
            raise Failure(f"the program ended early (exit code {program_run.returncode})")
        return True

    try:
        app = wait_for("the program in the accessibility tree",
                       lambda: running() and find_application(program_run.pid),
                       seconds=REGISTER_SECONDS)
    except Failure as failure:
        raise Failure(f"{failure}; applications seen: {application_names()}") from None
    if app.name != "sonolux":
        raise Failure(f"the application is named '{app.name}', not 'sonolux'")

    def main_window():
        for index in range(app.childCount):
            frame = app.getChildAtIndex(index)
            if (frame is not None and frame.getRole() == pyatspi.ROLE_FRAME
                    and has_state(frame, pyatspi.STATE_SHOWING)
                    and find_named(frame, "Lecture", {pyatspi.ROLE_PUSH_BUTTON})):
                return frame
        return None

    window = wait_for("a main window showing a 'Lecture' button",
                      lambda: running() and main_window())

    def named(name, roles):
        node = find_named(window, name, roles)
        if node is None:
            raise Failure(f"nothing named '{name}' on the main window")
        return node

    button = {name: named(name, {pyatspi.ROLE_PUSH_BUTTON})
              for name in ("Lecture", "Pause On/Off", "Arrêt")}
    # The display's painted parts are named for what they are and read out
    # what they show.
    title = named("Titre", {pyatspi.ROLE_LABEL})
    elapsed = named("Temps écoulé", {pyatspi.ROLE_LABEL})
    state = named("État", {pyatspi.ROLE_LABEL})

    offenders = unnamed_controls(window)
    if offenders:
        raise Failure("controls a screen reader cannot name:\n  " + "\n  ".join(offenders))

    def says(node, what):
        return lambda: running() and spoken_text(node) == what

    press(button["Lecture"])
    wait_for(lambda: f"the title to read '{tracks[0]}' (it reads '{spoken_text(title)}')",
             lambda: running() and tracks[0] in spoken_text(title))
    wait_for(lambda: f"the state to read 'Lecture' (it reads '{spoken_text(state)}')",
             says(state, "Lecture"))
    # The null output stage plays in real time, so the elapsed time moves.
    wait_for(lambda: f"the elapsed time to move past 00:00 (it reads '{spoken_text(elapsed)}')",
             lambda: running() and spoken_text(elapsed) not in ("", "00:00"))

    for name, word in (("Pause On/Off", "Pause"), ("Arrêt", "Arrêt")):
        press(button[name])
        wait_for(lambda: f"the state to read '{word}' after '{name}' (it reads "
                 f"'{spoken_text(state)}')", says(state, word))

    # A window of its own, opened from the menu, is announced as a window
    # with its title, and its controls have names too.
    press(menu_item(window, "Formats de fichier"))
    formats = wait_for("the formats window as a dialog named 'Formats de fichier'",
                       lambda: running() and showing_top_level(app, "Formats de fichier"))
    if formats.getRole() != pyatspi.ROLE_DIALOG:
        raise Failure(f"the formats window is a {formats.getRoleName()}, not a dialog")
    offenders = unnamed_controls(formats)
    if offenders:
        raise Failure("formats window controls a screen reader cannot name:\n  " +
                      "\n  ".join(offenders))

    quit_through_menu(window)
    wait_for("the program to end after its window closed", lambda: program_run.poll() is not None)
    if program_run.returncode != 0:
        raise Failure(f"the program ended with exit code {program_run.returncode}")


def showing_top_level(app, name):
    for index in range(app.childCount):
        top = app.getChildAtIndex(index)
        if top is not None and fresh(top).name == name and has_state(top, pyatspi.STATE_SHOWING):
            return top
    return None


def menu_item(window, name):
    """An item of the main window's menus, open or not, by its caption."""
    bars = [n for n in showing_descendants(window) if n.getRole() == pyatspi.ROLE_MENU_BAR]
    for bar in bars:
        for node in all_descendants(bar):
            if node.getRole() == pyatspi.ROLE_MENU_ITEM and \
                    (node.name or "").replace("&", "") == name:
                return node
    raise Failure(f"no '{name}' menu item in the main window's menu bar")


def quit_through_menu(window):
    """Quits through the menu, as a keyboard user of a screen reader would."""
    press(menu_item(window, "Quitter"))


def inside(program, folder):
    global pyatspi
    try:
        import pyatspi
    except ImportError as error:
        print(f"FAILED: pyatspi is missing ({error}); scripts/install-deps.sh installs it")
        return 1
    try:
        drive(program, folder)
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--inside":
        return inside(argv[2], argv[3])
    if len(argv) != 2:
        print("usage: screen_reader_drive.py <sonolux program>")
        return 2
    try:
        return run_privately(os.path.abspath(argv[1]))
    except FileNotFoundError as missing:
        print(f"FAILED: {missing.filename} is missing; scripts/install-deps.sh installs it")
        return 1
    except (Failure, OSError) as failure:
        print(f"FAILED: {failure}")
        return 1


if __name__ == "__main__":
    # A killed run still cleans up its X server and temporary folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
