#!/usr/bin/env bash
# Builds, starts the test servers of the whole game (`testpeer --scenario play`) on ports the system picks and
# runs the client against them in the source tree: in a window on this desktop (log in as "tester01" /
# "Pa55-fixture", join the listed game and be ready, or create one and start it, play the battle, then the
# shop and the unit storage), or, without DISPLAY, on its own Xvfb with a fresh storage folder under build/run/,
# driven by tools/run/demo.txt along the same path (a screenshot of each screen into build/artifacts/run/). The
# exit code is the program's (the script's without DISPLAY).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target marlek-client testpeer

source tools/xvfb.sh
peer_pid=""
cleanup() {
  if [[ -n "$peer_pid" ]]; then
    kill "$peer_pid" 2>/dev/null || true
    wait "$peer_pid" 2>/dev/null || true
  fi
  stop_xvfb
}
trap cleanup EXIT

mkdir -p build/run
peer_log=build/run/testpeer.txt
build/tools/testpeer/testpeer --scenario play >"$peer_log" &
peer_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^testpeer: auth listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$peer_log")
  [[ -n "$port" ]] && break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "run: the test servers did not start" >&2
  exit 1
fi

client=build/client/marlek-client
if [[ -n "${DISPLAY:-}" ]]; then
  status=0
  "$client" -am "" "" 127.0.0.1 "$port" || status=$?
  exit "$status"
fi

# The display offers the configured window size, so the window opens at it.
width=1024
height=768
start_xvfb "${width}x${height}"
home="$root/build/run/home"
artifacts="$root/build/artifacts/run"
rm -rf "$home" "$artifacts"
mkdir -p "$home/config/Pelwin/Marlek" "$home/data" "$home/runtime"
chmod -R 700 "$home"
cat >"$home/config/Pelwin/Marlek/config.xml" <<CONFIG
<config>
	<language>English</language>
	<soundvolume>0.000000</soundvolume>
	<musicvolume>0.000000</musicvolume>
	<maxfps>60</maxfps>
	<fullscreen>0</fullscreen>
	<windowwidth>$width</windowwidth>
	<windowheight>$height</windowheight>
	<languagedetected>1</languagedetected>
	<resolutiondetected>1</resolutiondetected>
</config>
CONFIG
status=0
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 QLX_MESSAGEBOX=log \
  "$client" -am "" "" 127.0.0.1 "$port" --qlx-driver=tools/run/demo.txt --qlx-artifacts="$artifacts" ||
  status=$?
echo "run: the script ended with $status; screenshots in $artifacts"
exit "$status"
