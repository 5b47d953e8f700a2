#!/usr/bin/env bash
# Builds the program alone, places it in the books folder and starts it there. The program finds
# its store (qd1.mdb) and settings file (qd1.ini) beside itself, so the books live in that folder,
# outside build/ and the clone: removing either leaves them where they are.
#
#   QUORVADIN_HOME   the books folder (default ~/Quorvadin)
#   QUORVADIN_BUILT  a tree already built (its bin/quorvadin is taken): nothing is installed,
#                    configured or built
#
# A fresh store (from db/schema.sql) and an empty settings file are laid only where none is; an
# existing one is never written over. A store that an earlier run command laid beside the built
# program (build/bin/) is moved into the books folder once, with its settings file.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -n "${QUORVADIN_BUILT:-}" ]; then
  tree="$(cd "$QUORVADIN_BUILT" && pwd -P)"
else
  echo "Building the program only (scripts/test.sh builds the tests as well)"
  bash "$here/scripts/setup.sh" quorvadin
  tree="$(cd "$here/build" && pwd -P)"
fi
built="$tree/bin"
[ -f "$built/quorvadin" ] || { echo "No program at $built/quorvadin" >&2; exit 1; }

books="${QUORVADIN_HOME:-${HOME:?neither QUORVADIN_HOME nor HOME is set}/Quorvadin}"
mkdir -p "$books"
books="$(cd "$books" && pwd -P)"
case "$books/" in
  "$(cd "$here" && pwd -P)/"* | "$(cd "$tree" && pwd -P)/"*)
    echo "Warning: the books folder $books lies inside $here or $tree:" \
         "removing that folder removes the books with it." >&2 ;;
esac
# Temporary names in the books folder: everything there arrives by a rename, so a run cut
# short leaves no half-written program, store or settings file behind.
trap 'rm -f "$books"/.*.new.$$' EXIT

exists() { [ -e "$1" ] || [ -L "$1" ]; }

# Gives the file $1, laid under a temporary name in the books folder, its final name $2: a hard
# link, which fails instead of replacing a file that appeared meanwhile.
publish() {
  ln "$1" "$2"
  rm -f "$1"
}
temporary() { printf '%s/.%s.new.%s' "$books" "$1" "$$"; }

# A program still holding the file open (a Quorvadin started from build/bin) would go on
# writing into it after the move, and those bookings would be lost.
held_open() {
  local pattern
  pattern="$(printf '%s' "$1" | sed 's/[][*?\\]/\\&/g')"
  [ -n "$(find /proc/[0-9]*/fd -lname "$pattern" -print -quit 2>/dev/null)" ]
}

# The store an earlier run command laid beside the built program moves along, once: qd1.mdb,
# and the file the old settings name as the store ("dbpathname"), which the program looked for
# in its folder when the path named none or a missing file. SQLite's journal of an interrupted
# write goes with its store.
moving_stores=()
kept_apart=()
old_store_names=(qd1.mdb)
if [ -f "$built/qd1.ini" ] && [ "$built" != "$books" ]; then
  named="$(awk '
    /^[ \t]*\[/ { s = tolower($0); gsub(/[ \t\r\[\]]/, "", s); insys = (s == "sys"); next }
    insys && index($0, "=") {
      k = tolower(substr($0, 1, index($0, "=") - 1)); gsub(/^[ \t]+|[ \t]+$/, "", k)
      if (k == "dbpathname") {
        v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t\r]+$/, "", v)
        if (v ~ /^".*"$/ || v ~ /^'\''.*'\''$/) v = substr(v, 2, length(v) - 2)
        print v; exit
      }
    }' "$built/qd1.ini")"
  named="${named##*[/\\:]}"
  [ -z "$named" ] || [ "$named" = qd1.mdb ] || [ "$named" = qd1.ini ] || [ "$named" = quorvadin ] || old_store_names+=("$named")
fi
if [ "$built" != "$books" ]; then
  for name in "${old_store_names[@]}"; do
    [ -f "$built/$name" ] || continue
    if exists "$books/$name"; then
      kept_apart+=("$name")
    else
      moving_stores+=("$name")
    fi
  done
fi
move_along() {
  local name="$1"
  if held_open "$built/$name"; then
    echo "Quorvadin still has $built/$name open: end it and run this command again." >&2
    exit 1
  fi
  local tmp
  tmp="$(temporary "$name")"
  cp -p "$built/$name" "$tmp"
  cmp -s "$built/$name" "$tmp" || { echo "The copy of $built/$name differs: nothing moved." >&2; exit 1; }
  publish "$tmp" "$books/$name"
  rm -f "$built/$name"
}
for name in "${moving_stores[@]}"; do
  for companion in "$name-journal" "$name-wal"; do
    if [ -f "$built/$companion" ] && ! exists "$books/$companion"; then
      move_along "$companion"
    fi
  done
  move_along "$name"
  echo "Moved the books from $built/$name to $books/$name"
done
for name in "${kept_apart[@]}"; do
  echo "Not moved: $built/$name, because $books has a $name of its own, which the program uses." \
       "The old one goes when $tree is removed: copy it elsewhere if you still need it." >&2
done
if [ -f "$built/qd1.ini" ] && [ "$built" != "$books" ]; then
  if [ "${#kept_apart[@]}" -gt 0 ]; then
    echo "Not moved: $built/qd1.ini, the settings of the store left there." >&2
  elif exists "$books/qd1.ini"; then
    echo "Not moved: $built/qd1.ini, because $books has a qd1.ini of its own, which the program uses." >&2
  else
    move_along qd1.ini
    echo "Moved the settings from $built/qd1.ini to $books/qd1.ini"
  fi
fi

if ! exists "$books/qd1.mdb"; then
  fresh="$(temporary qd1.mdb)"
  rm -f "$fresh"
  sqlite3 "$fresh" < "$here/db/schema.sql"
  publish "$fresh" "$books/qd1.mdb"
  echo "Laid a fresh store: $books/qd1.mdb"
fi
if ! exists "$books/qd1.ini"; then
  fresh="$(temporary qd1.ini)"
  : > "$fresh"
  publish "$fresh" "$books/qd1.ini"
  echo "Laid an empty settings file: $books/qd1.ini"
fi

# The program is copied, not linked: it takes its folder from its own file, wherever a link
# points. A program still running from the folder keeps the file it started from.
echo "Placing the program in $books"
program="$(temporary quorvadin)"
cp "$built/quorvadin" "$program"
mv -f "$program" "$books/quorvadin"
echo "Starting Quorvadin: the books are $books/qd1.mdb, the settings $books/qd1.ini"
exec "$books/quorvadin"
