#!/usr/bin/env python3
"""One layout for the game's data files (scenes, templates, build list, sounds, texts).

    scripts/format-data.py [--check] [FILE...]

Without files it formats every .json under assets/. Each object of a scene's object list starts
on a line of its own; anything that fits in 100 columns stays on one line; longer objects and
lists are filled line by line, continuing under their first member. Keys keep their order and
numbers keep their spelling, so a formatted file loads exactly as before. --check changes
nothing and names the files that are not in this layout (exit 1).
"""
import json
import pathlib
import sys

WIDTH = 100


class Number(str):
    """A number as the file spells it."""


def refuse_twice(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f'the key "{key}" is given twice in one object')
        seen[key] = value
    return seen


def load(text):
    return json.loads(text, object_pairs_hook=refuse_twice, parse_float=Number,
                      parse_int=Number, parse_constant=Number)


def inline(value):
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, dict):
        return "{" + ", ".join(f"{inline(k)}: {inline(v)}" for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    return json.dumps(value, ensure_ascii=False)


def render(value, col, indent, tail=1):
    """`value` written from column `col` on a line indented by `indent`; `tail` columns after it
    are taken (a comma, closing brackets)."""
    flat = inline(value)
    if col + len(flat) + tail <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    return hanging(value, indent + 2, tail, each_on_its_line=is_object_list(value))


def is_object_list(value):
    return isinstance(value, list) and all(isinstance(v, dict) for v in value)


def hanging(value, indent, tail, each_on_its_line):
    """The opening bracket ends the line; the members follow at `indent`, packed into lines (or
    one a line), and the closing bracket follows the last one."""
    if isinstance(value, dict):
        parts = [(f"{inline(k)}: ", v) for k, v in value.items()]
        opening, closing = "{", "}"
    else:
        parts = [("", v) for v in value]
        opening, closing = "[", "]"
    pad = " " * indent
    out, line_col = opening + "\n" + pad, indent
    for i, (head, member) in enumerate(parts):
        last = i == len(parts) - 1
        after = tail + 1 if last else 1  # the closing bracket and what follows, or a comma
        flat = head + inline(member)
        sep = ", " if i else ""
        fits = line_col + len(sep) + len(flat) + after <= WIDTH
        if i and (each_on_its_line or not fits):
            out += ",\n" + pad
            line_col = indent
        elif i:
            out += sep
            line_col += len(sep)
        body = head + render(member, line_col + len(head), indent, after)
        out += body
        line_col = len(body.rsplit("\n", 1)[-1]) if "\n" in body else line_col + len(body)
    return out + closing


def top(value):
    """The file itself: each member on a line of its own, and so each scene object."""
    lines = []
    for key, member in value.items():
        head = f"  {inline(key)}: "
        if is_object_list(member) and member:
            items = ",\n".join("    " + render(v, 4, 4) for v in member)
            lines.append(f"{head}[\n{items}\n  ]")
        else:
            lines.append(head + render(member, len(head), 2))
    return "{\n" + ",\n".join(lines) + "\n}"


def formatted(text):
    return top(load(text)) + "\n"


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if a != "--check"]
    root = pathlib.Path(__file__).resolve().parent.parent
    files = [pathlib.Path(n) for n in names] or sorted((root / "assets").rglob("*.json"))
    unformatted, failed = [], False
    for path in files:
        text = path.read_text(encoding="utf-8")
        try:
            new = formatted(text)
        except ValueError as error:
            print(f"{path}: {error}", file=sys.stderr)
            failed = True
            continue
        if load(new) != load(text):
            print(f"{path}: formatting would change what the file says", file=sys.stderr)
            failed = True
            continue
        if new != text:
            unformatted.append(path)
            if not check:
                path.write_text(new, encoding="utf-8")
    if check and unformatted:
        for path in unformatted:
            print(f"{path}: not in the data layout (run scripts/format-data.py)", file=sys.stderr)
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
