# Sourced: start_xvfb [WIDTHxHEIGHT] starts a private Xvfb on a free display whose one mode is that size
# (1280x1024 by default, the GL tests' screen) and exports DISPLAY; stop_xvfb ends it.
start_xvfb() {
  local size=${1:-1280x1024}
  if [[ ! "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "xvfb: not a size: $size" >&2
    return 1
  fi
  local file
  file=$(mktemp)
  # No reset when the last client leaves: a test's connection made meanwhile would be closed.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
  QLX_XVFB_PID=$!
  for _ in $(seq 1 100); do
    [[ -s "$file" ]] && break
    sleep 0.1
  done
  local display
  display=$(tr -d '[:space:]' <"$file")
  rm -f "$file"
  if [[ -z "$display" ]]; then
    echo "xvfb: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$display"
}

stop_xvfb() {
  if [[ -n "${QLX_XVFB_PID:-}" ]]; then
    kill "$QLX_XVFB_PID" 2>/dev/null || true
    wait "$QLX_XVFB_PID" 2>/dev/null || true
    QLX_XVFB_PID=""
  fi
}
