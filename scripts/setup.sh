#!/usr/bin/env bash
# Installs what the build, the tests and the program need on a Debian machine.
# Does nothing when everything is there already. With --no-install-recommends
# first, the packages asked for come without their recommended ones.
set -euo pipefail

apt_flags=()
if [ "${1:-}" = --no-install-recommends ]; then
  apt_flags+=(--no-install-recommends)
  shift
fi

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
          libwxgtk3.2-dev wx3.2-i18n xvfb xauth x11-utils imagemagick fonts-dejavu-core xdotool twm "$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}; run as root or install them with apt-get" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another install under way (a build in the background) is waited for.
apt-get update -q -o DPkg::Lock::Timeout=600
apt-get install -y -q -o DPkg::Lock::Timeout=600 "${apt_flags[@]}" "${missing[@]}"
