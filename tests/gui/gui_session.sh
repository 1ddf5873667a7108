#!/usr/bin/env bash
# Runs a command in a desktop session of its own, as a person's would be: an
# X server (Xvfb), a window manager (openbox), a D-Bus session bus and the
# accessibility bus, then stops all of it, whatever the command did. Every
# wait is bounded.
# usage: gui_session.sh COMMAND [ARGS...]   (exit status: the command's)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: gui_session.sh COMMAND [ARGS...]" >&2; exit 2; }
for tool in Xvfb openbox dbus-run-session; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

# Xvfb takes a display number no other server holds and names it once it
# accepts connections; it never resets, so a client ending (the accessibility
# bus launcher) cannot take the display away from one connecting.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$work/display")
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Qt speaks to the accessibility bus even without a desktop asking for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0

inner=$work/inner.sh
cat > "$inner" << 'INNER'
set -euo pipefail
# Windows shown before the window manager runs stay at their first size:
# wait until openbox runs its startup command.
openbox --startup "touch $KY_WM_READY" > "$KY_WM_READY.log" 2>&1 &
wm=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
bus=$!
for _ in $(seq 100); do [ -e "$KY_WM_READY" ] && break; sleep 0.1; done
if [ ! -e "$KY_WM_READY" ]; then
  cat "$KY_WM_READY.log" >&2
  echo "openbox did not start" >&2
  kill "$wm" "$bus" 2> /dev/null || true
  exit 1
fi
sleep 0.5  # the accessibility bus
status=0
"$@" || status=$?
kill "$wm" "$bus" 2> /dev/null || true
wait 2> /dev/null || true
exit "$status"
INNER
KY_WM_READY=$work/wm-ready timeout --kill-after=10 600 dbus-run-session -- bash "$inner" "$@"
