#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when dpkg reports them missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libexpat1-dev zlib1g-dev libminizip-dev libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libgl1-mesa-dri libegl-mesa0 libglx-mesa0)
# The loopback peer's HTTPS listener (tests only).
packages+=(libssl-dev)
# The driven runs' private display is checked with xprop (tests only).
packages+=(x11-utils)
# The format check.
packages+=(clang-format)
# The compiler, sanitizer runtimes and linker of the CI build.
packages+=(clang libclang-rt-14-dev lld)
# The font generator (tools/fontgen) and the faces it reads.
packages+=(libfreetype-dev fonts-dejavu-core)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
