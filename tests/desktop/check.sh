#!/usr/bin/env bash
# Checks of what Strovia installs on a desktop, run by ctest (see tests.cmake):
#   check.sh entry|metainfo|mime FILE
#   check.sh install BUILD_DIR VERSION WITH_CLI
#   check.sh package BUILD_DIR
#   check.sh terminal PROGRAM VERSION
#   check.sh completion SCRIPT TOOL
#   check.sh demo PROGRAM
# Everything is written into a temporary folder that is removed afterwards.
set -euo pipefail
what=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The tools run here (lintian among them) keep their caches in the test's own folder.
export TMPDIR=$tmp/tmp
mkdir -p "$TMPDIR"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The validator's hints count too: the entry is ours, so it can be clean.
check_entry() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
}

# The pedantic hints count too, but for the one on the capital in the component id: the id is
# the name of the installed desktop entry, icon and file type, which users' menus rely on.
check_metainfo() {
  local out
  out=$(appstreamcli validate --no-net --pedantic "$1" 2>&1) || fail "appstreamcli validate: $out"
  out=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v 'cid-contains-uppercase-letter' || true)
  [ -z "$out" ] || fail "appstreamcli validate --pedantic: $out"
  # No address that points nowhere.
  ! grep -Eq 'https?://[^<"]*example' "$1" || fail "a placeholder address in the metadata"
}

# Well-formed, and compiled by shared-mime-info into a glob (without case, as written on
# Windows disks too) and a magic rule for month files.
check_mime() {
  xmllint --noout "$1" || fail "xmllint"
  mkdir -p "$tmp/mime/packages"
  cp "$1" "$tmp/mime/packages/"
  local out
  out=$(XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime" 2>&1)
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -qx '50:application/x-strovia-month:em??-??????.dat' "$tmp/mime/globs2" ||
    fail "no glob for month files in globs2"
  grep -aq 'EM1000 DATA FILE' "$tmp/mime/magic" || fail "no magic for month files"
  grep -q '<comment>EM1000-Monatsdatei</comment>' "$tmp/mime/application/x-strovia-month.xml" ||
    fail "the type's comment is missing"
}

# Two readings of sensor 5 from 5 March 2024, 10:15, a quarter of an hour apart.
write_month_file() {
  printf 'EM1000 DATA FILE' >"$1"
  printf '\xab\xaa\xaa\xaa\x8d\x25\xe6\x40\x05\x00\x0f\x00\x00\x00\x80\x3e\x00\x00\x00\x00' >>"$1"
  printf '\x00\x00\x00\x00\x8e\x25\xe6\x40\x05\x00\x0f\x00\x00\x00\x80\x3e\x00\x00\x00\x00' >>"$1"
}

expected_files() {
  local app=de.tarnwick.Strovia
  echo bin/strovia
  [ "$1" = 1 ] && echo bin/strovia-cli
  [ "$1" = 1 ] && echo lib/systemd/user/strovia-record@.service
  echo libexec/strovia/strovia-mdbread
  [ "$1" = 1 ] && echo libexec/strovia/strovia-draw.so
  echo share/applications/$app.desktop
  echo share/bash-completion/completions/strovia-cli
  echo share/doc/strovia/changelog.gz
  echo share/doc/strovia/copyright
  echo share/doc/strovia/strovia.html
  for size in 16 32 48 64 128 256; do
    echo share/icons/hicolor/${size}x${size}/apps/$app.png
  done
  echo share/icons/hicolor/scalable/apps/$app.svg
  echo share/man/man1/strovia-cli.1.gz
  echo share/man/man1/strovia.1.gz
  echo share/metainfo/$app.metainfo.xml
  echo share/mime/packages/$app.xml
}

# Installs into a temporary prefix and starts the installed programs there, away from the
# source and build folders: the window with a month file on its command line, as a file
# manager starts it.
check_install() {
  local build=$1 version=$2 with_cli=$3 prefix=$tmp/prefix
  cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log"
    fail "cmake --install"
  }
  diff <(expected_files "$with_cli" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
    fail "installed files differ from the list (< expected, > installed)"
  # The metadata, its menu entry and its icon fit together as installed.
  appstreamcli validate-tree --no-net "$prefix" >/dev/null || fail "appstreamcli validate-tree"
  # A file manager offers the program for month files.
  update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
  grep -qx 'application/x-strovia-month=de.tarnwick.Strovia.desktop;' \
    "$prefix/share/applications/mimeinfo.cache" || fail "the menu entry does not open month files"
  for page in strovia strovia-cli; do
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
  done
  if [ "$with_cli" = 1 ]; then
    "$prefix/bin/strovia-cli" --version | grep -qF "$version" || fail "strovia-cli --version"
    # A command that draws finds the installed drawing plugin.
    "$prefix/bin/strovia-cli" chart --help | grep -qF -- "--output" || fail "strovia-cli chart --help"
  fi

  export HOME=$tmp/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
  local data=$HOME/Documents/Strovia
  mkdir -p "$data"
  write_month_file "$data/EM05-202403.dat"
  local out
  out=$(cd "$tmp" && STROVIA_EXIT_AFTER_START=1 timeout 60 "$prefix/bin/strovia" "$data/EM05-202403.dat") ||
    fail "the installed program did not end by itself: $out"
  echo "$out"
  local expected
  expected=$(printf 'sensor=5\nmonth=%s\nrecords=2\nhelp=1\nmdbread=%s' \
    "$data/EM05-202403.dat" "$prefix/libexec/strovia/strovia-mdbread")
  [ "$out" = "$expected" ] || fail "the start went otherwise; expected:
$expected"
  grep -qx 'Sensor=5' "$HOME/.config/Tarnwick/strovia.ini" || fail "settings not written at exit"
}

# The package of this build (stripped by CPack) has no lintian errors or warnings.
check_package() {
  local build=$1
  cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" || {
    cat "$tmp/cpack.log"
    fail "cpack"
  }
  local deb
  deb=$(ls "$tmp"/package/*.deb)
  dpkg-deb --info "$deb"
  lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
}

# --help and --version print and end without a display.
check_terminal() {
  local program=$1 version=$2 out
  for arg in --version -v; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" $arg) || fail "$arg did not end with 0"
    grep -qF "strovia (Strovia) $version" <<<"$out" || fail "$arg printed: $out"
  done
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --help) || fail "--help did not end with 0"
  grep -q '^Aufruf: strovia \[MONATSDATEI\]' <<<"$out" || fail "--help printed: $out"
}

# The completion script, sourced into bash, completes a command, an option and a sensor.
check_completion() {
  local script=$1 tool=$2
  bash -c '
    source "$1"
    complete -p strovia-cli >/dev/null || exit 1
    expect() {
      local want=$1; shift
      COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
      _strovia_cli
      printf "%s\n" "${COMPREPLY[@]}" | grep -qx -- "$want" || {
        echo "completing ${COMP_WORDS[*]}: wanted $want, got ${COMPREPLY[*]}" >&2; exit 1; }
    }
    expect export "$2" ex
    expect totals "$2" --data /tmp to
    expect --sensor "$2" export --sen
    expect --month "$2" totals -s 3 --mo
    expect 17 "$2" export --sensor 1
    expect 23 "$2" check --sensor = 2
  ' completion "$script" "$tool" || fail "bash completion"
}

# --demo shows readings of its own, leaves the user's settings file and data folder as they
# were, byte for byte, and removes its folder at exit.
check_demo() {
  local program=$1 out
  export HOME=$tmp/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
  local ini=$HOME/.config/Tarnwick/strovia.ini data=$HOME/Documents/Strovia
  mkdir -p "$(dirname "$ini")" "$data"
  printf '[Config]\nSensor=5\nFrom=05.03.2024 00:00:00\nTo=06.03.2024 00:00:00\n' >"$ini"
  write_month_file "$data/EM05-202403.dat"
  local before
  before=$(cd "$HOME" && find .config Documents -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N && find .config Documents -type f -print0 | sort -z | xargs -0 sha256sum)
  out=$(cd "$tmp" && STROVIA_EXIT_AFTER_START=1 timeout 60 "$program" --demo) ||
    fail "the demonstration did not end by itself: $out"
  echo "$out"
  grep -qx 'sensor=1' <<<"$out" || fail "the demonstration does not start on sensor 1"
  grep -Eqx "month=$TMPDIR/strovia-demo-[^/]+/Daten/EM01-[0-9]{6}\.dat" <<<"$out" ||
    fail "the demonstration's month file is not in its own folder"
  grep -Eqx 'records=[1-9][0-9]*' <<<"$out" || fail "the demonstration shows no readings"
  [ -z "$(ls -A "$TMPDIR" | grep strovia-demo || true)" ] || fail "the demonstration's folder is left"
  local after
  after=$(cd "$HOME" && find .config Documents -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N && find .config Documents -type f -print0 | sort -z | xargs -0 sha256sum)
  [ "$before" = "$after" ] || fail "the user's settings or data changed:
$before
$after"
}

case $what in
entry) check_entry "$@" ;;
metainfo) check_metainfo "$@" ;;
mime) check_mime "$@" ;;
install) check_install "$@" ;;
package) check_package "$@" ;;
terminal) check_terminal "$@" ;;
completion) check_completion "$@" ;;
demo) check_demo "$@" ;;
*) fail "unknown check $what" ;;
esac
