#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# apt-get update runs only when something is missing, and a package that cannot be
# had stops the script with its name.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  nlohmann-json3-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev
  qt6-base-dev qt6-declarative-dev qt6-networkauth-dev qt6-tools-dev qt6-l10n-tools qt6-svg-dev
  # The X window system's client library: the configuration program's window shows its colour
  # from the moment it appears (platform/desktop/WindowBackground.cpp).
  libxcb1-dev
  # The QML cache compiler (qmlcachegen), which compiles the views into the program ahead of time,
  # and the private headers its generated loader is built with.
  qt6-declarative-dev-tools qt6-declarative-private-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qtquick-templates
  qml6-module-qtqml-workerscript qml6-module-qtcore qml6-module-qttest
  qml6-module-qt5compat-graphicaleffects
  # Gradients and shapes the views draw with any scene graph back-end, the software one included.
  qml6-module-qtquick-shapes
  xvfb
  # The configuration program's screenshot test: a virtual X display with its authority file, Qt's
  # X platform, software OpenGL for the graphical effects, and xwininfo to find the window.
  xauth qt6-qpa-plugins libgl1-mesa-dri x11-utils
  # The screenshot test presses Escape on the virtual display (the account window a program
  # without a signed-in user opens 3 s after its start).
  xdotool
  # Remaking the committed interface fonts (ui/tools/make_fonts.py) from the DejaVu fonts.
  fonts-dejavu-core python3-fonttools
  # The fuzz targets (scripts/fuzz.sh): clang with its sanitizer and libFuzzer runtimes.
  clang libclang-rt-14-dev
  # The language window writes each language's name in that language: Japanese needs a font with
  # its characters (the interface fonts have none; the system's font lookup finds this one).
  fonts-vlgothic
  # The file dialog of the views' "Browse" buttons lists folders with this module.
  qml6-module-qt-labs-folderlistmodel
  # pkill, with which the README's resume line signals the executive (its test runs the line).
  procps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# Another package manager run (a second set-up, the system's own updates) may hold apt's locks:
# wait for it, up to ten minutes, instead of failing at once. apt-get waits for the dpkg lock
# itself (its lock timeout); a lock it does not wait for (the package lists' of "update") is
# tried again here every 5 seconds until the same deadline.
lock_wait=600
apt_get() {
  local deadline=$((SECONDS + lock_wait)) errors
  errors=$(mktemp)
  while :; do
    if "${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait" "$@" 2>"$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return 0
    fi
    cat "$errors" >&2
    if grep -q -e 'Could not get lock' -e 'Unable to lock' -e 'Unable to acquire the dpkg frontend lock' "$errors" &&
      [ "$SECONDS" -lt "$deadline" ]; then
      echo "Another package manager run holds apt's lock; waiting for it..." >&2
      sleep 5
      continue
    fi
    rm -f "$errors"
    return 1
  done
}

apt_get update -qq

for p in "${missing[@]}"; do
  if ! apt-cache show "$p" >/dev/null 2>&1; then
    echo "error: package '$p' is not available from the configured apt sources" >&2
    exit 1
  fi
done

if ! apt_get install -y -qq --no-install-recommends "${missing[@]}"; then
  for p in "${missing[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "error: package '$p' could not be installed" >&2
    fi
  done
  exit 1
fi
