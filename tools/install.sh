#!/bin/sh
# install.sh BUILD_DIR PREFIX: installs a build into PREFIX, registers the
# installed component in the registry store (KY_REGISTRY) and writes
# PREFIX/Setup.log, from which PREFIX/unsetup removes all of it again.
set -eu
build=${1:?usage: install.sh BUILD_DIR PREFIX}
prefix=${2:?usage: install.sh BUILD_DIR PREFIX}
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
writer=$build/bin/setup_log_writer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$writer" before "$work" "$prefix"
cmake --install "$build" --prefix "$prefix"
# Copied at once: the next installation from this build overwrites it.
cp "$build/install_manifest.txt" "$work/manifest.txt"

installed() { grep -m1 "/$1\$" "$work/manifest.txt"; }
library=$(installed libKy_Report.so)
"$(installed kyreport)" register --library "$library"

# The program as the desktop file's Exec names it. Quoted only when it holds
# a character the format reserves (xdg-open without a desktop environment
# reads the first word as it stands); within the quotes a backslash, double
# quote, backquote and dollar are escaped, and the file's string escapes
# double the backslash again; a percent sign is doubled so it is no field code.
exec_program() {
  case $1 in
    *[[:space:]\"\'\\\<\>~\|\&\;\$\*\?\#\(\)\`]*)
      printf '"%s"' "$(printf '%s' "$1" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')" ;;
    *) printf '%s' "$1" | sed -e 's/%/%%/g' ;;
  esac
}

# KyLISClient:// links start the installed client, for the installing user:
# a desktop file in the user's applications folder, made the default
# handler of the scheme. The log lists it, so the uninstaller removes it.
client=$(installed kylisclient || true)
if [ -n "$client" ]; then
  applications=${XDG_DATA_HOME:-$HOME/.local/share}/applications
  desktop=$applications/kylisclient.desktop
  mkdir -p "$applications"
  # "--": a link that begins with "-" is still the link, never an option.
  cat >"$desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=KyLIS Client
Name[zh_CN]=检验报告客户端
Comment=Opens laboratory reports from KyLISClient:// links
Exec=$(exec_program "$client") -- %u
Terminal=false
NoDisplay=true
MimeType=x-scheme-handler/kylisclient;
DESKTOP
  if command -v xdg-mime >/dev/null; then
    # Without a desktop environment xdg-open looks the scheme up as the link
    # spells it, so that spelling is registered too.
    { xdg-mime default kylisclient.desktop x-scheme-handler/kylisclient &&
      xdg-mime default kylisclient.desktop x-scheme-handler/KyLISClient; } ||
      echo "warning: xdg-mime could not make kylisclient the handler of KyLISClient:// links" >&2
  else
    echo "warning: xdg-mime (xdg-utils) is not installed; KyLISClient:// links are not registered" >&2
  fi
  # The manifest's last line has no line end.
  printf '\n%s\n' "$desktop" >>"$work/manifest.txt"
fi
"$writer" after "$work" "$prefix" "$work/manifest.txt" "$library"
echo "Installed into $prefix; $prefix/unsetup removes it as $prefix/Setup.log lists it."
