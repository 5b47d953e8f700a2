#!/usr/bin/env bash
# Sets up and builds, lays a fresh store and an empty settings file beside the program when
# none is there, and starts Quorvadin.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
bin="$here/build/bin"
if [ ! -e "$bin/qd1.mdb" ]; then
  sqlite3 "$bin/qd1.mdb" < "$here/db/schema.sql"
  echo "Fresh store laid at $bin/qd1.mdb"
fi
[ -e "$bin/qd1.ini" ] || : > "$bin/qd1.ini"
exec "$bin/quorvadin"
