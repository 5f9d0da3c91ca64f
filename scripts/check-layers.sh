#!/usr/bin/env bash
# Checks that every folder of src/ includes only its own headers and those of
# lower floors (of ROOT, the first argument, else this tree). The floors are
# the numbered list under "## Floors" in ARCHITECTURE.md, each on the floor
# of its number (the lowest at the bottom): the folder paths in backticks
# before the dash of each line ("base/storage").
# A file belongs to the longest listed folder its path lies in. Folders on
# one floor are peers and include nothing of each other. A file directly in
# src/ (main.cpp) is its own folder, "main".
#
# One writer of the log: outside contest/logbook/ (the contest-log service),
# base/storage/ (the stores) and contest/core/wrappers.* (the wrappers every
# keyed-file operation goes through), no line of code (comments left out)
#  - calls the write wrappers KeyOp or DeleteRecord on anything but the
#    schedule file, or names a write operation (op::kInsert, op::kUpdate,
#    op::kDelete, op::kReplace) but on the schedule file: the line names
#    scheduleFile, or it writes the log, score or worked-grid file;
#  - appends to the log text: AppendLogText, a server's AppendLine, or the
#    service's text file's WriteLine (.text.WriteLine).
# The screens' blocks on those three files cannot be written at all (no
# wrapper takes a ReadOnlyFile); this catches what a compiler cannot.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
floors="$(awk '
  /^## Floors/ { on = 1; next }
  /^## / { on = 0 }
  on && /^[0-9]+\. / {
    head = $0; sub(/ [—-] .*/, "", head)
    n = $0 + 0  # the number the list gives the floor
    while (match(head, /`[^`]+`/)) {
      print substr(head, RSTART + 1, RLENGTH - 2), n
      head = substr(head, RSTART + RLENGTH)
    }
  }' "$root/ARCHITECTURE.md")"
if [ -z "$floors" ]; then
  echo "check-layers: no floors listed under '## Floors' in ARCHITECTURE.md" >&2
  exit 1
fi
cd "$root/src"
wrong="$(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | while read -r file; do
  awk -v file="$file" -v floors="$floors" '
    # The listed folder a path lies in: the longest name that is a folder
    # prefix of it; "" when none is.
    function folder(path,    best, name) {
      best = ""
      for (name in floor)
        if (index(path, name "/") == 1 && length(name) > length(best)) best = name
      return best
    }
    BEGIN {
      nf = split(floors, lines, "\n")
      for (i = 1; i <= nf; i++) { split(lines[i], f, " "); floor[f[1]] = f[2] }
      if (file !~ /\//) { own = file; sub(/\.[^.]*$/, "", own) } else own = folder(file)
      writer = index(file, "contest/logbook/") == 1 || index(file, "base/storage/") == 1 ||
               file ~ /^contest\/core\/wrappers\.(h|cpp)$/
      if (!(own in floor)) {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        printf "%s: the folder %s is on no floor\n", file, dir; bad = 1; exit
      }
    }
    !writer {
      code = $0; sub(/\/\/.*/, "", code)
      if (code ~ /(^|[^A-Za-z0-9_])(KeyOp|DeleteRecord)[ \t]*\(/ && code !~ /scheduleFile/)
        printf "%s:%d: writes a keyed file other than the schedule file: only contest/logbook " \
               "writes the log, score and worked-grid files\n", file, FNR
      else if (code ~ /op::k(Insert|Update|Delete|Replace)([^A-Za-z0-9_]|$)/ &&
               code !~ /scheduleFile/)
        printf "%s:%d: names a write operation off the schedule file: only contest/logbook " \
               "writes the log, score and worked-grid files\n", file, FNR
      if (code ~ /(^|[^A-Za-z0-9_])(AppendLogText|AppendLine)[ \t]*\(/ ||
          code ~ /\.text\.WriteLine/)
        printf "%s:%d: writes the log text: only contest/logbook does\n", file, FNR
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      if (inc !~ /\//) next
      to = folder(inc)
      if (to == own) next
      if (to == "") {
        dir = inc; sub(/\/[^\/]*$/, "", dir)
        printf "%s:%d: includes \"%s\": %s is on no floor\n", file, FNR, inc, dir
      } else if (floor[to] >= floor[own])
        printf "%s:%d: includes \"%s\": %s (floor %d) may not include %s (floor %d)\n",
               file, FNR, inc, own, floor[own], to, floor[to]
    }' "$file"
done)"
if [ -n "$wrong" ]; then
  echo "$wrong" >&2
  exit 1
fi
echo "check-layers: every include of src/ points down; only contest/logbook writes the log"
