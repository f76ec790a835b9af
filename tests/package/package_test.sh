#!/bin/sh
# The Debian package: built from the build tree, unpacked into a scratch root
# with dpkg-deb -x, and the unpacked program started there, offscreen.
# Arguments: build folder, source folder, version, the help check program.
set -eu
build=$1 source=$2 version=$3 helpcheck=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/morlevix-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/morlevix_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; }

# Dependencies read from the program's libraries.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libqt6widgets6*) ;;
  *) fail "Depends does not name Qt's widgets: '$depends'" ;;
esac

mkdir "$work/root"
root=$(cd "$work/root" && pwd -P)   # the program sees its folder with links resolved
dpkg-deb -x "$deb" "$root"
for f in bin/morlevix share/morlevix/MORLEVIX.HLP share/man/man1/morlevix.1.gz \
         share/applications/morlevix.desktop share/mime/packages/morlevix.xml \
         share/icons/hicolor/48x48/apps/morlevix.png share/icons/hicolor/256x256/apps/morlevix.png \
         share/metainfo/org.morlevix.morlevix.metainfo.xml \
         share/doc/morlevix/copyright share/doc/morlevix/changelog.gz; do
  [ -f "$root/usr/$f" ] || fail "the package has no /usr/$f"
done
for size in 48 256; do
  # A PNG's width and height, four bytes each, stand right after its 16-byte start.
  dims=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x$size/apps/morlevix.png" | tr -d ' \n')
  [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}x$size icon is $dims"
done
# The metainfo together with what it names: the desktop entry, the program.
appstreamcli validate-tree --no-net --pedantic "$root" >"$work/tree.log" 2>&1 ||
  { cat "$work/tree.log"; fail "appstreamcli validate-tree"; }
if readelf -S "$root/usr/bin/morlevix" | grep -q -e '\.symtab' -e '\.debug_' -e '\.comment'; then
  fail "the program is not stripped"
fi
# The copyright file names the licence of LICENSE, in the form tools read.
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/morlevix/copyright" || fail "the copyright file is not machine-readable"
grep -qx 'License: Expat' "$root/usr/share/doc/morlevix/copyright" || fail "the copyright file names no licence"
# The changelog's latest release is this version.
latest=$(gzip -dc "$root/usr/share/doc/morlevix/changelog.gz" | head -n 1)
case "$latest" in
  "morlevix ($version) "*) ;;
  *) fail "the changelog starts '$latest'" ;;
esac
# lintian, where installed (install-deps installs it), with every tag it
# knows: any it prints fails the package, but for a "misspelling" in the
# program that is its correction cut short. Those are no words of ours: a
# short text put in place by instructions (" more" as four bytes and one)
# leaves its first bytes among them, and lintian reads every byte of the file.
if command -v lintian >/dev/null 2>&1; then
  lintian --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian ended with an error"; }
  said=$(grep -E '^[EWIPX]: ' "$work/lintian.log" |
    awk '!($3 == "spelling-error-in-binary" && index($5, $4) == 1 && length($5) > length($4))') || true
  [ -z "$said" ] || { echo "$said"; fail "lintian has something to say about the package"; }
else
  echo "lintian is not installed: the package is not checked by it"
fi

# It starts: on the samples, with settings and caches of its own, and is
# still up (its windows shown, the greeting waiting) a moment later.
mkdir -p "$work/config"
printf '[General]\nCatDir=%s/samples/\n' "$source" >"$work/config/morlevix.ini"
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/morlevix" >"$work/run.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  cat "$work/run.log"
  fail "the unpacked program ended at once, status $status"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true

# It finds its help: the window layer's lookup, from beside the unpacked
# program, and not the one of the build tree or of an install elsewhere.
cp "$helpcheck" "$root/usr/bin/morlevix-helpcheck"
found=$(XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen "$root/usr/bin/morlevix-helpcheck") ||
  fail "the unpacked program finds no help"
[ "$found" = "$root/usr/share/morlevix/MORLEVIX.HLP" ] || fail "help found at '$found'"
echo "package $deb: Depends: $depends"
