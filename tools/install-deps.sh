#!/usr/bin/env bash
# Installs every system package the build, the tests and the tools need.
# Idempotent: packages already present are not touched, and nothing is fetched when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libglm-dev libbullet-dev libpugixml-dev libcli11-dev
  libsdl2-dev libimgui-dev libstb-dev fonts-dejavu-core libgl-dev libgl1-mesa-dri
  xvfb xauth libmsgpack-cxx-dev libboost-dev redis-server clang libclang-rt-14-dev
  locales espeak-ng
)

# The room server runs on Node.js (20 or later); a machine with its own Node.js (with npm inside)
# keeps it, a bare one gets Debian's.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so that the tests prove numbers are read the same in every language.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "install-deps: could not make the de_DE.UTF-8 locale"
fi

# The room server's packages, exactly as its lockfile has them; again only when they changed.
server_dir="$(cd "$(dirname "$0")/.." && pwd)/server"
if [ -f "$server_dir/package-lock.json" ]; then
  if [ ! -f "$server_dir/node_modules/.package-lock.json" ] ||
     [ "$server_dir/package-lock.json" -nt "$server_dir/node_modules/.package-lock.json" ]; then
    echo "install-deps: npm ci in server/"
    (cd "$server_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
