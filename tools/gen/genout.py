"""Output helpers shared by the table generators: hexadecimal array rows and writing a
generated file only when its text changed (so an unchanged table keeps its timestamp and
a regeneration touches nothing). Not a generator itself: regenerate.sh runs gen_*.py only."""
import os


def hexrow(values, width):
    """The values as 0x-prefixed hexadecimal, width digits each, separated by ", "."""
    fmt = "0x%0" + str(width) + "X"
    return ", ".join(fmt % v for v in values)


def emit_array(lines, values, width, per_line=16, indent="        "):
    """Appends the values to lines as rows of per_line hexadecimal items, each row ending
    with a comma."""
    for i in range(0, len(values), per_line):
        lines.append(indent + hexrow(values[i:i + per_line], width) + ",")


def write_text(path, text):
    """Writes text (UTF-8) to path, creating its folder, unless the file already holds it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def write_lines(path, lines):
    """Writes the lines, each ending with a newline, as write_text does."""
    write_text(path, "\n".join(lines) + "\n")
