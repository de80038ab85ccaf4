#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and runs the suite on simulated devices: the
# driver host with the example devices (drivers/host/tests/data/devices.json; VELMORA_RUN_DEVICES
# names another file), the background executive in the foreground (its log on this terminal) and
# the configuration program (offscreen when there is no display). Ctrl+C stops all of it.
# Benchmarks: scripts/bench.sh.
#
# While it runs, in another terminal:
#   build/tools/devicesim/velmora-sim press mouse 6; build/tools/devicesim/velmora-sim release mouse 6
#   build/tools/devicesim/velmora-sim click tarnel 5
#   build/tools/devicesim/velmora-sim foreground 7 /usr/bin/editor notes.txt - Editor
#   tail -f "${XDG_RUNTIME_DIR:-/tmp/velmora-$(id -u)}/injected-input.log"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

bin="$root/build/bin"
host="$root/build/drivers/host/velmora-driver-host"
devices="${VELMORA_RUN_DEVICES:-$root/drivers/host/tests/data/devices.json}"

pids=()
# The programs end in the reverse order of their start, each before the one it uses: the
# configuration program, then the executive (which closes its devices), then the driver host.
stop() {
  trap - INT TERM EXIT
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap stop INT TERM EXIT

"$host" --devices "$devices" &
pids+=($!)
# The executive finds the devices at its first scan once the host has published them; later
# ones arrive through the bus's notices either way.
for _ in $(seq 50); do
  "$root/build/tools/devicesim/velmora-sim" list >/dev/null 2>&1 && break
  sleep 0.1
done

"$bin/VelmoraLabsExecutive2" "$@" &
executive=$!
pids+=($executive)

if [ -x "$bin/velmoraUi" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    QT_QPA_PLATFORM=offscreen "$bin/velmoraUi" &
  else
    "$bin/velmoraUi" &
  fi
  pids+=($!)
fi

status=0
wait "$executive" || status=$?
stop
exit "$status"
