#!/usr/bin/env python3
"""The windows' description read out of the resource script: places and styles come from the
script, and what the reader does not know stops the build instead of being dropped.

window_template_test.py RC IDS_HEADER (the configured resource script and the identifiers)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "res", "make_window_template.py")
RC, IDS = sys.argv[1:3]


def script_text():
    with open(RC, encoding="utf-8") as f:
        return f.read()


def changed(old, new):
    text = script_text()
    if old not in text:
        raise AssertionError("the script has no " + old)
    return text.replace(old, new, 1)


def generate(text):
    """The generated source for `text`, or the reader's complaint (exit status, message)."""
    with tempfile.TemporaryDirectory() as folder:
        rc, out = os.path.join(folder, "w.rc"), os.path.join(folder, "w.cpp")
        with open(rc, "w", encoding="utf-8") as f:
            f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, rc, IDS, out], capture_output=True, text=True)
        if run.returncode != 0:
            return None, run.stderr
        with open(out, encoding="utf-8") as f:
            return f.read(), ""


class WindowTemplateTest(unittest.TestCase):
    def test_every_control_of_the_script_is_read_in_template_order(self):
        source, error = generate(script_text())
        self.assertEqual(error, "")
        self.assertEqual(source.count("{PushButton, 1009, "), 1)
        order = [source.index(f", {ident}, ") for ident in (1000, 1001, 1002, 1003, 1019)]
        self.assertEqual(order, sorted(order))

    def test_a_control_moved_in_the_script_moves_in_the_template(self):
        line = '"Send", IDC_SEND, 229, 93, 49, 17'
        source, error = generate(changed(line, '"Send", IDC_SEND, 1, 2, 3, 4'))
        self.assertEqual(error, "")
        self.assertIn('{PushButton, 1009, u"Send", 1, 2, 3, 4, kTabStop | kVisible}', source)

    def test_styles_follow_the_script(self):
        cases = [
            # (old, new, the control's line in the template)
            ("205, 14, ES_AUTOHSCROLL", "205, 14, ES_AUTOHSCROLL | ES_READONLY",
             '{Edit, 1010, u"", 19, 95, 205, 14, kAutoScroll | kReadOnly | kTabStop | kVisible}'),
            ("229, 93, 49, 17", "229, 93, 49, 17, NOT WS_VISIBLE",
             '{PushButton, 1009, u"Send", 229, 93, 49, 17, kTabStop}'),
            # A label of its own style is no longer a group of its own, as the compiler makes it.
            ('"行目", -1, 128, 53, 16, 10', '"行目", -1, 128, 53, 16, 10, SS_NOPREFIX',
             '{Label, -1, u"行目", 128, 53, 16, 10, kNoPrefix | kVisible}'),
        ]
        for old, new, line in cases:
            with self.subTest(new=new):
                source, error = generate(changed(old, new))
                self.assertEqual(error, "")
                self.assertIn(line, source)

    def test_what_the_reader_does_not_know_stops_the_build(self):
        cases = [
            ("ES_MULTILINE | ES_AUTOHSCROLL", "ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL",
             "style ES_WANTRETURN is not read"),
            ("205, 14, ES_AUTOHSCROLL", "205, 14, ES_AUTOHSCROLL | NOT WS_BORDER",
             "style NOT WS_BORDER is not read"),
            ('LTEXT           "行目"', 'CTEXT           "行目"', "unknown control CTEXT"),
            ("IDC_CMD_LINE, 84", "IDC_NO_SUCH_LINE, 84", "unknown identifier: IDC_NO_SUCH_LINE"),
            ("IDD_ABOUTBOX DIALOGEX", "IDD_OTHER DIALOGEX", "IDD_OTHER is not a window"),
            ('"Vororuder Version', '"Vororuder \\\\ Version', "escapes are not read"),
        ]
        for old, new, complaint in cases:
            with self.subTest(new=new):
                source, error = generate(changed(old, new))
                self.assertIsNone(source)
                self.assertIn(complaint, error)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
