"""The layer check on small trees: each rule fails on a tree that breaks it,
and a tree that keeps every rule passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

LAYERS = """# Architecture
<!-- layers:begin -->
| layer | folders | what |
|---|---|---|
| platform | `platform` | services |
| core | `core` | state |
| features | `playback` `video` | logic |
| ui | `ui` | main window |
| feature widgets | `playback/widgets` | windows |
| app | `app` | assembly |
<!-- layers:end -->
"""

# A tree that keeps every rule: includes go down the layers, the main
# window's widgets include only what lies below them, and widgets stay in
# widget folders.
GOOD = {
    "platform/Folders.h": "#pragma once\n#include <QString>\n",
    "core/AppState.h": '#pragma once\n#include "platform/Folders.h"\n',
    "playback/Engine.h": '#pragma once\n#include "core/AppState.h"\n#include "playback/Host.h"\n',
    "playback/Host.h": "#pragma once\n",
    "video/Window.cpp": '#include "playback/Host.h"\n',
    "ui/Layout.h": "#pragma once\n",
    "ui/widgets/MainWindow.h": '#pragma once\n#include <QWidget>\n#include "ui/Layout.h"\n',
    "ui/widgets/MainWindow.cpp": '#include "ui/widgets/MainWindow.h"\n#include "ui/widgets/ToolBars.h"\n',
    "ui/widgets/ToolBars.h": '#pragma once\n#include <QToolBar>\n',
    "playback/widgets/Panel.cpp": '#include "ui/widgets/MainWindow.h"\n#include <QtWidgets/QLabel>\n',
    "app/main.cpp": '#include <QApplication>\n#include "playback/widgets/Panel.h"\n',
    "playback/widgets/Panel.h": "#pragma once\n",
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        base = pathlib.Path(root)
        (base / "docs").mkdir()
        (base / "docs" / "ARCHITECTURE.md").write_text(LAYERS)
        for name, text in files.items():
            path = base / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), "--root", root],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_every_rule_passes(self):
        code, output = run_check(GOOD)
        self.assertEqual(code, 0, output)

    def test_each_broken_rule_fails_and_names_the_place(self):
        cases = [
            ("an include up the layers",
             {"core/AppState.h": '#pragma once\n#include "playback/Engine.h"\n'},
             "core/AppState.h:2: core includes features"),
            ("two features including each other",
             {"playback/Engine.cpp": '#include "video/Window.h"\n', "video/Window.h": "#pragma once\n"},
             "folders include each other in a circle: playback video"),
            ("a window folder and the folder of its logic including each other",
             {"ui/Layout.cpp": '#include "ui/widgets/ToolBars.h"\n'},
             "folders include each other in a circle: ui ui/widgets"),
            ("a circle of three folders",
             {"playback/Engine.cpp": '#include "video/Window.h"\n', "video/Window.h": '#include "ui/Layout.h"\n',
              "ui/Layout.h": '#include "playback/Host.h"\n'},
             "folders include each other in a circle: playback ui video"),
            ("two files of one folder including each other's header",
             {"ui/widgets/ToolBars.cpp": '#include "ui/widgets/MainWindow.h"\n'},
             "files include each other in a circle: ui/widgets/MainWindow ui/widgets/ToolBars"),
            ("a widget in core",
             {"core/Colours.h": "#pragma once\n#include <QWidget>\n"},
             "core/Colours.h:2: a QtWidgets header outside"),
            ("a widget module header in a feature",
             {"playback/Menu.cpp": "#include <QtWidgets>\n"},
             "playback/Menu.cpp:1: a QtWidgets header outside"),
            ("a lower-case widget header in a feature",
             {"video/Size.cpp": "#include <qpushbutton.h>\n"},
             "video/Size.cpp:1: a QtWidgets header outside"),
            ("a folder in no layer",
             {"extras/Thing.cpp": "int x;\n"},
             "extras/Thing.cpp: folder is in no layer"),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                code, output = run_check({**GOOD, **change})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_a_known_circle_is_reported_without_failing_until_it_is_mended(self):
        circle = {"ui/Layout.cpp": '#include "ui/widgets/ToolBars.h"\n'}
        known = {"scripts/check-layers-known.txt":
                 "# listed\nfolders include each other in a circle: ui ui/widgets\n"}
        code, output = run_check({**GOOD, **circle, **known})
        self.assertEqual(code, 0, output)
        self.assertIn("known, to be mended: folders include each other in a circle: ui ui/widgets", output)
        code, output = run_check({**GOOD, **circle, **known,
                                  "core/Colours.h": "#include <QWidget>\n"})
        self.assertEqual(code, 1, "a new fault fails beside a known one: " + output)
        code, output = run_check({**GOOD, **known})
        self.assertEqual(code, 1, output)
        self.assertIn("mended, remove it from scripts/check-layers-known.txt", output)

    def test_gui_and_core_headers_are_not_widgets(self):
        code, output = run_check({**GOOD, "core/Picture.h": "#include <QImage>\n#include <QPainter>\n#include <QtGui/QIcon>\n"})
        self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main()
