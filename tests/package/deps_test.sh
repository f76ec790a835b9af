#!/bin/sh
# Every program that a step of the build calls comes with a minimal Debian
# (essential or required) or is installed by scripts/install-deps for that
# step: a program that every build machine happens to have, and a fresh
# Debian has not, fails here instead of in a new user's first `make test`.
# The programs are read from what the step runs: its Makefile recipes, the
# CMake files' COMMAND and find_program lines, the shell scripts it starts,
# and those that the tools call on their own (below).
# Also: the hint printed to a user who is not root names what root would install.
# Argument: the source folder.
set -eu
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/morlevix-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# What install-deps would install for a set, read from its hint to a user who
# is not root on a machine that has none of it.
mkdir "$work/bin"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/id" "$work/bin/dpkg-query"
listed() {
  PATH=$work/bin:$PATH MORLEVIX_EXTRA_PACKAGES= sh "$source/scripts/install-deps" "$@" >"$work/hint" 2>&1 && {
    echo "FAIL: install-deps $* printed no hint to a user who is not root" >&2; exit 1; }
  missing=$(sed -n 's/^Missing packages://p' "$work/hint")
  command=$(sed -n 's/^Run as root:.*--no-install-recommends//p' "$work/hint")
  if [ -z "$missing" ] || [ "$missing" != "$command" ]; then
    cat "$work/hint"
    echo "FAIL: install-deps $*: the command to run as root does not name what is missing" >&2
    exit 1
  fi
  echo "$missing"
}

# The recipe lines of the Makefile's targets named.
recipes() {
  awk -v targets=" $* " '
    /^[A-Za-z_-]+:([^=]|$)/ { name = substr($0, 1, index($0, ":") - 1); inside = index(targets, " " name " ") > 0; next }
    /^\t/ { if (inside) print; next }
    { inside = 0 }' "$source/Makefile"
}

# The words of a text that name programs on this machine.
programs() {
  sed 's/#.*//' | tr -cs 'A-Za-z0-9_.+/-' '\n' | grep -E '^[A-Za-z][A-Za-z0-9_.+-]*[A-Za-z0-9+]$' | sort -u |
    while read -r word; do
      path=$(command -v "$word" 2>/dev/null || true)
      case "$path" in /*) echo "$word" ;; esac
    done
}

# The package that holds a program, looked up as installed.
owner() {
  path=$(command -v "$1")
  for candidate in "$path" "${path#/usr}" "$(readlink -f "$path")"; do
    found=$(dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | head -n 1) || true
    [ -n "$found" ] && { echo "${found%%:*}"; return; }
  done
}

# check SET PROGRAMS...: each program is in a minimal Debian or installed for SET.
check() {
  set_name=$1
  shift
  packages=" $(listed) " || exit 1
  [ "$set_name" = base ] || packages="$packages$(listed "$set_name") " || exit 1
  for program in "$@"; do
    if ! command -v "$program" >/dev/null 2>&1; then
      if [ "$set_name" = base ]; then
        echo "FAIL: '$program' is called but not installed: install-deps leaves it out" >&2
        failed=1
      else
        echo "not checked: '$program' ($set_name) is not installed here"
      fi
      continue
    fi
    package=$(owner "$program")
    if [ -z "$package" ]; then
      echo "FAIL: '$program' is installed but by no package" >&2
      failed=1
      continue
    fi
    case "$(dpkg-query -W -f='${Essential} ${Priority}' "$package" 2>/dev/null)" in
      yes*|*required) continue ;;
    esac
    case "$packages" in
      *" $package "*) ;;
      *) echo "FAIL: '$program' ($set_name) is in package $package, which install-deps $set_name does not install" >&2
         failed=1 ;;
    esac
  done
}

# The build, the tests, `make run` and `make package`: besides what the files
# name, the compiler CMake picks, pkg-config for pkg_check_modules, and
# CPack's own calls for the dependency list and the stripping.
base=$( {
  recipes deps configure build test run package
  find "$source" -path "$source/build*" -prune -o \
       \( -name CMakeLists.txt -o -name '*.cmake' \) -type f -print | xargs grep -h -e COMMAND -e find_program
  find "$source/tests" "$source/cmake" -name '*.sh' -type f -exec cat {} +
  echo g++ pkg-config file dpkg-shlibdeps strip
} | programs)
fuzz=$(recipes fuzz | programs)
screenshots=$( { recipes screenshots; cat "$source/scripts/screenshots"; } | programs)
# shellcheck disable=SC2086
check base $base
# shellcheck disable=SC2086
check fuzz $fuzz
# shellcheck disable=SC2086
check screenshots $screenshots
[ "$failed" = 0 ] || exit 1
echo "checked:" $base
echo "checked for fuzz:" $fuzz
echo "checked for screenshots:" $screenshots
