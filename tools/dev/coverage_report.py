"""Sums gcov's line and branch counts of the library's objects per folder of src/.

usage: coverage_report.py BUILD_DIR SOURCE_DIR
Generated tables (.inc files) and headers outside src/ are not counted."""
import json
import os
import subprocess
import sys
from collections import defaultdict


def gcov_files(build):
    for root, _, files in os.walk(build):
        if "/CMakeFiles/vel_" not in root + "/":
            continue
        for f in files:
            if f.endswith(".gcda"):
                yield os.path.join(root, f)


def main():
    build, src = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    # file -> line -> hit, file -> (line, branch index) -> taken; merged over objects
    lines = defaultdict(dict)
    branches = defaultdict(dict)
    for gcda in gcov_files(build):
        out = subprocess.run(["gcov", "--json-format", "--stdout", "--branch-probabilities", gcda],
                             capture_output=True, cwd=os.path.dirname(gcda)).stdout
        for chunk in out.split(b"\n"):
            if not chunk.strip():
                continue
            data = json.loads(chunk)
            for f in data.get("files", []):
                path = os.path.abspath(os.path.join(data.get("current_working_directory", ""), f["file"]))
                if not path.startswith(src + "/") or path.endswith(".inc"):
                    continue
                for ln in f["lines"]:
                    n = ln["line_number"]
                    lines[path][n] = lines[path].get(n, False) or ln["count"] > 0
                    for k, b in enumerate(ln.get("branches", [])):
                        key = (n, k)
                        branches[path][key] = branches[path].get(key, False) or b["count"] > 0
    folders = defaultdict(lambda: [0, 0, 0, 0])
    for path in set(lines) | set(branches):
        folder = os.path.relpath(path, src).split(os.sep)[0]
        t = folders[folder]
        t[0] += sum(lines[path].values())
        t[1] += len(lines[path])
        t[2] += sum(branches[path].values())
        t[3] += len(branches[path])
    total = [sum(t[i] for t in folders.values()) for i in range(4)]
    pct = lambda a, b: 100.0 * a / b if b else 100.0
    print("%-10s %14s %8s %16s %8s" % ("folder", "lines", "%", "branches", "%"))
    for folder in sorted(folders):
        t = folders[folder]
        print("%-10s %6d / %6d %7.1f%% %7d / %7d %7.1f%%" % (folder, t[0], t[1], pct(t[0], t[1]), t[2], t[3], pct(t[2], t[3])))
    t = total
    print("%-10s %6d / %6d %7.1f%% %7d / %7d %7.1f%%" % ("all", t[0], t[1], pct(t[0], t[1]), t[2], t[3], pct(t[2], t[3])))


if __name__ == "__main__":
    main()
