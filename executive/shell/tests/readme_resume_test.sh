#!/usr/bin/env bash
# Runs the README's resume line, as written, against running executives: it must reach the
# executive of the user's runtime folder, which drops its devices and finds them again, and no
# other (an executive of a second runtime folder keeps its session throughout).
#   readme_resume_test.sh <README.md> <driver host> <executive> <velmora-sim> <devices.json>
set -euo pipefail
readme=$1 host=$2 executive=$3 sim=$4 devices=$5

line=$(grep -E '#[[:space:]]+as if the machine woke from sleep$' "$readme" |
  sed -E 's/^[[:space:]]+//; s/[[:space:]]+#[^#]*$//')
if [ -z "$line" ]; then
  echo "The README has no resume line" >&2
  exit 1
fi
echo "The README's resume line: $line"

work=$(mktemp -d "${TMPDIR:-/tmp}/readme-resume.XXXXXX")
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# A user's set-up in a folder of its own: the driver host, then the executive once the host's
# devices are on the bus.
start() {
  local user=$1
  mkdir -p "$work/$user/home/.local/share"
  mkdir -m 0700 "$work/$user/runtime"
  (
    export HOME="$work/$user/home" XDG_DATA_HOME="$work/$user/home/.local/share" XDG_RUNTIME_DIR="$work/$user/runtime"
    exec "$host" --devices "$devices" >"$work/$user/host.log" 2>&1
  ) &
  pids+=($!)
  until_true 60 sim_in "$user" list
  (
    export HOME="$work/$user/home" XDG_DATA_HOME="$work/$user/home/.local/share" XDG_RUNTIME_DIR="$work/$user/runtime"
    exec "$executive" >"$work/$user/executive.log" 2>&1
  ) &
  pids+=($!)
}
sim_in() {
  local user=$1
  shift
  XDG_RUNTIME_DIR="$work/$user/runtime" "$sim" "$@" >/dev/null 2>&1
}
# Whether the executive of `user` holds the mouse's session: "active" or "inactive".
session_is() {
  XDG_RUNTIME_DIR="$work/$1/runtime" "$sim" config mouse 2>/dev/null | grep -qx "client $2"
}
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Not within $1 s: ${*:2}" >&2
      return 1
    fi
    sleep 0.1
  done
}

start user
start other
until_true 120 session_is user active
until_true 120 session_is other active

# The line as a user types it in a second terminal of the set-up, from the checkout.
(
  cd "$(dirname "$readme")"
  export HOME="$work/user/home" XDG_RUNTIME_DIR="$work/user/runtime"
  bash -euo pipefail -c "$line"
)

# The resume drops every device at once and finds them again 5 s later; meanwhile the other
# executive keeps its session.
until_true 5 session_is user inactive
if ! session_is other active; then
  echo "The line reached the executive of another runtime folder" >&2
  exit 1
fi
until_true 120 session_is user active
echo "The executive resumed; the other one kept its session"
