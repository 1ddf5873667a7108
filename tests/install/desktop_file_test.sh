#!/usr/bin/env bash
# The installation registers kylisclient as the handler of KyLISClient://
# links for the installing user (a desktop file in the user's applications
# folder, the default by xdg-mime), so that xdg-open starts it with the
# link; Setup.log lists the desktop file and the uninstaller removes it.
# Home, configuration and registry are private to the test.
set -euo pipefail
build=$1 source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

grep -rqs --include=cmake_install.cmake 'bin/kylisclient"' "$build" || skip "this build installs no kylisclient"
command -v xdg-mime >/dev/null || skip "xdg-mime (xdg-utils) is not installed"

export HOME=$dir/home XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config KY_REGISTRY=$dir/registry.reg
mkdir -p "$HOME"
desktop=$XDG_DATA_HOME/applications/kylisclient.desktop
link='KyLISClient://http://127.0.0.1:8090/%7C0123456789ABCDEF0123456789ABCDEF%7CPrint%7Cbdsy%7CR-1%7C%7C'

# prefix below $dir | Exec line expected
cases=(
  "opt/kyreport|Exec=$dir/opt/kyreport/bin/kylisclient -- %u"
  "opt/Ky \$Report's 100%|Exec=\"$dir/opt/Ky \\\\\$Report's 100%%/bin/kylisclient\" -- %u"
)
for case in "${cases[@]}"; do
  below=${case%%|*} exec_line=${case#*|}
  prefix=$dir/$below
  sh "$source/tools/install.sh" "$build" "$prefix" >"$dir/install.out" 2>&1 ||
    { cat "$dir/install.out" >&2; fail "$below: the installation failed"; }
  [ -x "$prefix/bin/kylisclient" ] || fail "$below: kylisclient is not installed"
  [ -f "$desktop" ] || fail "$below: no $desktop"
  grep -qxF "$exec_line" "$desktop" || fail "$below: the Exec line is '$(grep '^Exec=' "$desktop")', not '$exec_line'"
  for line in '[Desktop Entry]' 'Type=Application' 'NoDisplay=true' 'MimeType=x-scheme-handler/kylisclient;'; do
    grep -qxF "$line" "$desktop" || fail "$below: the desktop file has no line '$line'"
  done
  tr -d '\r' <"$prefix/Setup.log" | grep -qxF "$desktop" || fail "$below: Setup.log does not list the desktop file"

  # xdg-utils without a desktop environment takes Exec's first word as it
  # stands, so only a plain path is looked up and started through it.
  if [ "$below" = opt/kyreport ]; then
    for scheme in kylisclient KyLISClient; do
      handler=$(xdg-mime query default "x-scheme-handler/$scheme")
      [ "$handler" = kylisclient.desktop ] || fail "$below: the handler of $scheme is '$handler'"
    done
    # xdg-open without a desktop environment starts the program the desktop
    # file names with "--" and the link; a stand-in notes its arguments.
    printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done >"%s"\n' "$dir/arguments" >"$prefix/bin/kylisclient"
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u DISPLAY WAYLAND_DISPLAY=test timeout 30 xdg-open "$link" >/dev/null 2>&1 ||
      fail "xdg-open did not start the handler"
    [ "$(cat "$dir/arguments" 2>/dev/null)" = "$(printf '[--]\n[%s]' "$link")" ] ||
      fail "xdg-open started the handler with: $(cat "$dir/arguments" 2>/dev/null)"
  fi

  set +e; "$prefix/unsetup" --yes --quiet 2>"$dir/unsetup.err"; code=$?; set -e
  [ "$code" -eq 0 ] || { cat "$dir/unsetup.err" >&2; fail "$below: unsetup exits with $code"; }
  [ ! -e "$desktop" ] || fail "$below: the uninstaller left the desktop file"
  [ ! -e "$prefix" ] || fail "$below: the uninstaller left the prefix"
done
echo "${#cases[@]} desktop files installed, registered and removed"
