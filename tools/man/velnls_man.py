"""Writes the velnls(1) manual page from the help texts that velnls itself prints, so the
two cannot disagree: the overview of `velnls --help`, then each command's `--help`.

usage: velnls_man.py VELNLS OUTPUT"""
import subprocess
import sys


def run(velnls, *args):
    return subprocess.run([velnls, *args], check=True, capture_output=True, text=True).stdout


def roff(text):
    """Plain text as roff lines: backslashes and leading dots or quotes escaped."""
    out = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line if line.strip() else ".sp")
    return "\n".join(out)


def main():
    velnls, output = sys.argv[1], sys.argv[2]
    version = run(velnls, "--version").split("\n")[0].split(" ", 1)[-1]
    names = sorted(n for n in run(velnls, "--commands").split("\n") if n)
    page = [
        '.TH VELNLS 1 "" "velnls %s" "User Commands"' % version,
        ".SH NAME",
        "velnls \\- the locale runtime library's services on the command line",
        ".SH SYNOPSIS",
        ".nf",
        roff(run(velnls, "--help")),
        ".fi",
        ".SH DESCRIPTION",
        "Errors go to standard error as \\fBvelnls: COMMAND: MESSAGE\\fR; the exit status is 0 on",
        "success, 1 for a failed operation and 2 for bad usage or input.",
        "A file that cannot be opened is reported as",
        "\\fBvelnls: COMMAND: cannot open 'FILE': REASON\\fR, and a failed write to standard output",
        "as \\fBvelnls: COMMAND: cannot write standard output: REASON\\fR (exit status 1).",
        ".PP",
        "Every command prints its help on standard output with \\fB\\-h\\fR or \\fB\\-\\-help\\fR,",
        "and \\fB\\-\\-\\fR ends its options, so that an operand may begin with \\fB\\-\\fR.",
        ".PP",
        "A command that takes a locale builds its handle from \\fB\\-\\-locale\\fR (or the",
        "operand of \\fBlocale\\fR), else from NLS_LANG. A part that names nothing is warned about",
        "(\\fBvelnls: warning: no language 'X'; using AMERICAN\\fR) and its default taken; with",
        "\\fB\\-\\-strict\\fR it is an error (exit status 2).",
        ".PP",
        "\\fB\\-\\-version\\fR prints the tool's version and the library banner.",
        ".SH COMMANDS",
    ]
    for name in names:
        words = name.split(" ")
        page += [".SS " + name, ".nf", roff(run(velnls, *words, "--help")), ".fi"]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
