#!/usr/bin/env python3
"""Reads the windows out of the resource script, so that the Linux window and the tests follow the
one description that the Windows program carries. Standard library only.

make_window_template.py RC IDS_HEADER OUT_CPP writes OUT_CPP, the definitions of
ui/window_template.h: dialogs 102 and 100 with their controls, menu 129 and the string table.
The build runs it on the configured resource script; nothing it makes is kept in the repository.

Strict on purpose: a statement, control or style it does not know stops the build, since a window
that silently lost a style would no longer be the one the resource script describes.
"""
import re
import sys

DIALOGS = {"IDD_ZAROZORAD_DIALOG": "MainDialogTemplate", "IDD_ABOUTBOX": "AboutDialogTemplate"}
MENU = "IDR_MENU"
ICON = "IDR_MAINFRAME"
WINDOWS_IDS = {"IDOK": 1, "IDCANCEL": 2}

# Style words and the flags of ui/window_template.h they stand for; any other word stops the build.
FLAGS = {
    "WS_TABSTOP": "kTabStop", "ES_READONLY": "kReadOnly", "ES_RIGHT": "kRightAligned",
    "SS_RIGHT": "kRightAligned", "BS_DEFPUSHBUTTON": "kDefault",
    "WS_VISIBLE": "kVisible", "WS_GROUP": "kGroup", "SS_NOPREFIX": "kNoPrefix",
    "ES_AUTOHSCROLL": "kAutoScroll", "WS_VSCROLL": "kVerticalScrollBar",
    "WS_EX_STATICEDGE": "kSunken",
}


# Each control statement: its kind (None: by its styles), the fields before its place, the styles
# it implies and those it implies only without a style of its own, as the resource compiler
# (windres) makes them.
STATEMENTS = {
    "GROUPBOX": ("GroupBox", ("text", "id"), set(), set()),
    "LTEXT": ("Label", ("text", "id"), set(), {"WS_GROUP"}),
    "RTEXT": ("Label", ("text", "id"), {"SS_RIGHT"}, {"WS_GROUP"}),
    "PUSHBUTTON": ("PushButton", ("text", "id"), {"WS_TABSTOP"}, set()),
    "DEFPUSHBUTTON": ("PushButton", ("text", "id"), {"WS_TABSTOP", "BS_DEFPUSHBUTTON"}, set()),
    "EDITTEXT": (None, ("id",), {"WS_TABSTOP"}, set()),
    "CONTROL": (None, ("text", "id", "class", "style"), set(), set()),
}


class RcError(Exception):
    pass


def split_args(text):
    """Splits at commas outside quoted strings; a doubled quote is a quote."""
    args, current, quoted, i = [], "", False, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            if quoted and text[i + 1:i + 2] == '"':
                current += '""'
                i += 2
                continue
            quoted = not quoted
        if c == "," and not quoted:
            args.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    if quoted:
        raise RcError("unterminated string: " + text)
    args.append(current.strip())
    return args


def string_value(arg):
    if not (len(arg) >= 2 and arg[0] == '"' and arg[-1] == '"'):
        raise RcError("not a string: " + arg)
    inner = arg[1:-1]
    if "\\" in inner:
        raise RcError("escapes are not read: " + arg)
    return inner.replace('""', '"')


def style_words(expression):
    """Returns (words set, words cleared) of an expression such as A | B | NOT C."""
    given, cleared = set(), set()
    for word in (w.strip() for w in expression.split("|")):
        if word.startswith("NOT "):
            cleared.add(word[4:].strip())
        elif word:
            given.add(word)
    return given, cleared


def without_comment(line):
    quoted = False
    for i, c in enumerate(line):
        if c == '"':
            quoted = not quoted
        elif not quoted and line.startswith("//", i):
            return line[:i]
    return line


class Statements:
    """The script's statements, one a line, comments and preprocessor lines dropped."""

    def __init__(self, text):
        self.lines = []
        for number, line in enumerate(text.splitlines(), 1):
            line = without_comment(line).strip()
            if line and not line.startswith("#"):
                self.lines.append((number, line))
        self.at = 0

    def more(self):
        return self.at < len(self.lines)

    def next(self):
        self.peek()
        self.at += 1
        return self.lines[self.at - 1]

    def peek(self):
        if not self.more():
            raise RcError("the script ends inside a block")
        return self.lines[self.at][1]

    def expect(self, word):
        number, line = self.next()
        if line != word:
            raise RcError(f"line {number}: {word} expected, not {line}")

    def block(self):
        """The statements of the block that begins here, one by one, up to its END."""
        self.expect("BEGIN")
        while self.peek() != "END":
            yield self.next()
        self.next()

    def skip_block(self):
        depth = 0
        while True:
            _, line = self.next()
            if line == "BEGIN":
                depth += 1
            elif line == "END":
                depth -= 1
                if depth == 0:
                    return


class Reader:
    def __init__(self, ids):
        self.ids = ids

    def number(self, arg):
        arg = arg.strip()
        if re.fullmatch(r"-?(0x[0-9A-Fa-f]+|\d+)", arg):
            return int(arg, 0)
        if arg in self.ids:
            return self.ids[arg]
        if arg in WINDOWS_IDS:
            return WINDOWS_IDS[arg]
        raise RcError("unknown identifier: " + arg)

    def control(self, number, line):
        keyword, rest = (line.split(None, 1) + [""])[:2]
        if keyword not in STATEMENTS:
            raise RcError(f"line {number}: unknown control {keyword}")
        kind, names, implied, unless_styled = STATEMENTS[keyword]
        args = split_args(rest)
        if not len(names) + 4 <= len(args) <= len(names) + 6:
            raise RcError(f"line {number}: {len(args)} fields")
        fields = dict(zip(names, args))
        place = args[len(names):len(names) + 4]
        style_args = args[len(names) + 4:]
        if "style" in fields:
            style_args.insert(0, fields["style"])
        given = implied | {"WS_VISIBLE"} | (set() if style_args else unless_styled)
        ex_given, cleared = set(), set()
        for index, arg in enumerate(style_args):
            words, not_words = style_words(arg)
            (given if index == 0 else ex_given).update(words)
            cleared.update(not_words)
        text = fields.get("text", '""')
        if keyword == "EDITTEXT":
            kind = "ReceivedView" if "ES_MULTILINE" in given else "Edit"
            given.discard("ES_MULTILINE")
        elif keyword == "CONTROL":
            kind = self.control_kind(number, string_value(fields["class"]), given)
            if kind == "Icon":
                if text != ICON:
                    raise RcError(f"line {number}: the only icon is {ICON}")
                text = '""'
        flags = []
        unread = sorted(cleared - FLAGS.keys())
        if unread:
            raise RcError(f"line {number}: style NOT {unread[0]} is not read")
        for word in sorted((given - cleared) | ex_given):
            if word not in FLAGS:
                raise RcError(f"line {number}: style {word} is not read")
            flags.append(FLAGS[word])
        return {
            "kind": kind, "id": self.number(fields["id"]), "text": string_value(text),
            "place": [self.number(v) for v in place], "flags": flags,
        }

    @staticmethod
    def control_kind(number, cls, given):
        kinds = [
            ("Button", "BS_AUTORADIOBUTTON", "RadioPushButton", {"BS_PUSHLIKE"}),
            ("Button", "BS_AUTOCHECKBOX", "CheckBox", set()),
            ("Static", "SS_ICON", "Icon", set()),
        ]
        for kind_cls, word, kind, needs in kinds:
            if cls == kind_cls and word in given:
                if not needs <= given:
                    raise RcError(f"line {number}: {word} without {', '.join(needs)}")
                given -= {word} | needs
                return kind
        raise RcError(f"line {number}: control of class {cls} with {sorted(given)} is not read")

    def dialog(self, statements, header):
        size = [self.number(v) for v in split_args(header)]
        if len(size) != 4 or size[:2] != [0, 0]:
            raise RcError("a dialog has a size and no place: " + header)
        dialog = {"size": size[2:], "caption": None, "face": None, "points": None, "controls": []}
        while statements.peek() != "BEGIN":
            number, line = statements.next()
            keyword, rest = line.split(None, 1)
            if keyword == "CAPTION":
                dialog["caption"] = string_value(rest)
            elif keyword == "FONT":
                args = split_args(rest)
                dialog["points"], dialog["face"] = self.number(args[0]), string_value(args[1])
            elif keyword not in ("STYLE", "EXSTYLE", "MENU"):
                raise RcError(f"line {number}: {keyword} is not read")
        dialog["controls"] = [self.control(*statement) for statement in statements.block()]
        if dialog["caption"] is None or dialog["face"] is None:
            raise RcError("a dialog without caption or font")
        return dialog

    def menu(self, statements):
        popups = []
        for number, line in statements.block():
            match = re.fullmatch(r"POPUP\s+(\".*\")", line)
            if not match:
                raise RcError(f"line {number}: only pop-ups at the top of the menu")
            popup_text, items = string_value(match.group(1)), []
            for number, line in statements.block():
                if line == "MENUITEM SEPARATOR":
                    items.append(None)
                    continue
                match = re.fullmatch(r"MENUITEM\s+(.*)", line)
                args = split_args(match.group(1)) if match else []
                if len(args) != 2:
                    raise RcError(f"line {number}: a menu item with a text and a command")
                items.append((string_value(args[0]), self.number(args[1])))
            popups.append((popup_text, items))
        return popups

    def strings(self, statements):
        table = []
        for _, line in statements.block():
            ident, text = line.split(None, 1)
            table.append((self.number(ident), string_value(text)))
        return table




def read_ids(header):
    ids = {}
    for line in header.splitlines():
        match = re.fullmatch(r"#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\s*", line)
        if match:
            ids[match.group(1)] = int(match.group(2), 0)
    return ids


def read_script(text, ids):
    reader, statements = Reader(ids), Statements(text)
    found = {"dialogs": {}, "menu": None, "strings": []}
    while statements.more():
        number, line = statements.next()
        words = line.split(None, 2)
        if len(words) >= 2 and words[1] == "DIALOGEX" and words[0] in DIALOGS:
            found["dialogs"][words[0]] = reader.dialog(statements, words[2])
        elif len(words) == 2 and words == [MENU, "MENU"]:
            found["menu"] = reader.menu(statements)
        elif line == "STRINGTABLE":
            found["strings"] += reader.strings(statements)
        elif len(words) >= 2 and words[1] in ("DIALOGEX", "DIALOG", "MENU", "MENUEX"):
            raise RcError(f"line {number}: {words[0]} is not a window of the program")
        elif statements.more() and statements.peek() == "BEGIN":
            statements.skip_block()  # a resource that is not a window: the version, ...
        elif line.startswith("BEGIN") or line.startswith("END"):
            raise RcError(f"line {number}: {line} out of place")
    missing = [name for name in DIALOGS if name not in found["dialogs"]]
    if missing or found["menu"] is None:
        lacking = missing + ([MENU] if found["menu"] is None else [])
        raise RcError("the script lacks " + ", ".join(lacking))
    return found


def literal(text):
    if text is None:
        return "nullptr"
    return 'u"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit(found):
    out = ["// Made by res/make_window_template.py from res/vororuder.rc.in; edit that instead.",
           '#include "ui/window_template.h"', "", "namespace vor {", "", "namespace {", "",
           "using enum ControlKind;", ""]
    for name, function in DIALOGS.items():
        dialog = found["dialogs"][name]
        out.append(f"constexpr DialogControl k{function}Controls[] = {{")
        for c in dialog["controls"]:
            flags = " | ".join(c["flags"]) or "0"
            x, y, cx, cy = c["place"]
            out.append(f'    {{{c["kind"]}, {c["id"]}, {literal(c["text"])}, '
                       f'{x}, {y}, {cx}, {cy}, {flags}}},')
        out += ["};", ""]
    for index, (_, items) in enumerate(found["menu"]):
        out.append(f"constexpr MenuItem kMenuItems{index}[] = {{")
        for item in items:
            out.append("    {nullptr, 0}," if item is None
                       else f"    {{{literal(item[0])}, {item[1]}}},")
        out += ["};", ""]
    out.append("constexpr MenuPopup kMenu[] = {")
    out += [f"    {{{literal(text)}, kMenuItems{i}}}," for i, (text, _) in enumerate(found["menu"])]
    out += ["};", "", "constexpr StringResource kStrings[] = {"]
    out += [f"    {{{ident}, {literal(text)}}}," for ident, text in found["strings"]]
    out += ["};", "", "}  // namespace", ""]
    for name, function in DIALOGS.items():
        d = found["dialogs"][name]
        out += [f"const DialogTemplate& {function}() {{",
                f'  static constexpr DialogTemplate dialog{{{d["size"][0]}, {d["size"][1]}, '
                f'{literal(d["caption"])}, {literal(d["face"])}, {d["points"]}, '
                f'k{function}Controls}};',
                "  return dialog;", "}", ""]
    out += ["std::span<const MenuPopup> MainMenu() { return kMenu; }", "",
            "std::span<const StringResource> StringTable() { return kStrings; }", "",
            "}  // namespace vor", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_window_template.py RC IDS_HEADER OUT_CPP")
    rc, header, out = sys.argv[1:]
    try:
        with open(header, encoding="utf-8") as f:
            ids = read_ids(f.read())
        with open(rc, encoding="utf-8") as f:
            found = read_script(f.read(), ids)
    except RcError as error:
        sys.exit(f"{rc}: {error}")
    with open(out, "w", encoding="utf-8") as f:
        f.write(emit(found))


if __name__ == "__main__":
    main()
