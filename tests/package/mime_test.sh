#!/bin/sh
# The catalogs' file type as shared-mime-info builds it: the glob *.cat in any
# letter case (no case-sensitive flag) and the header line as its magic.
# Argument: the type's XML file.
set -eu
work=$(mktemp -d "${TMPDIR:-/tmp}/morlevix-mime-XXXXXX")
trap 'rm -rf "$work"' EXIT
db=$work/mime
mkdir -p "$db/packages"
cp "$1" "$db/packages/morlevix.xml"
# A database in the data folder searched, so the tool has nothing to say but faults.
XDG_DATA_HOME=$work update-mime-database "$db" >"$work/said" 2>&1 || { cat "$work/said"; exit 1; }
[ ! -s "$work/said" ] || { cat "$work/said"; echo "FAIL: update-mime-database complained" >&2; exit 1; }
globs=$(grep -v '^#' "$db/globs2")
[ "$globs" = "50:application/x-quorvane-catalog:*.cat" ] || { echo "FAIL: globs2: $globs" >&2; exit 1; }
grep -q "x-quorvane-catalog" "$db/magic" || { echo "FAIL: no magic" >&2; exit 1; }
grep -qx "application/x-quorvane-catalog text/plain" "$db/subclasses" ||
  { echo "FAIL: not a kind of text/plain" >&2; exit 1; }
