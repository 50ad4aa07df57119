#!/bin/bash
# Starts the real program on a display server, opens a scheme made from the
# bundled data, shows both drawings, the configuration list and the report
# preview (varneth --check), and expects it to end cleanly with no message.
#   start-on-desktop.sh x11|wayland PROGRAM DATA_FOLDER
set -u
session=$1 program=$2 data=$3
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
server=

# A scheme on the bundled floor plan and recommended scheme.
mkdir -p "$work/check"
cp "$data/templates/一室一厅.prj" "$work/check/check.wir"
cp "$data/templates/一室一厅.prj" "$work/check/check.gua"
printf '[customer]\r\nProjectName=check\r\nBackgroundPath=%s\r\nCustomerName=%s\r\n' \
    "$(printf '一室一厅.jpg' | iconv -f UTF-8 -t GBK)" "$(printf '王五' | iconv -f UTF-8 -t GBK)" \
    > "$work/check/check.ini"

export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

case $session in
x11)
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 2>"$work/server.log" &
    server=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/server.log"; exit 1; }
    export DISPLAY=:$(head -n1 "$work/display") QT_QPA_PLATFORM=xcb
    ;;
wayland)
    command -v weston >/dev/null || { echo "weston is not installed"; exit 1; }
    weston --backend=headless-backend.so --width=1366 --height=768 --socket=varneth-check --idle-time=0 \
        >"$work/server.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/varneth-check" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/varneth-check" ] ||
        { echo "weston did not start"; cat "$work/server.log"; exit 1; }
    export WAYLAND_DISPLAY=varneth-check QT_QPA_PLATFORM=wayland
    ;;
*)
    echo "usage: $0 x11|wayland PROGRAM DATA_FOLDER"; exit 2 ;;
esac

timeout 120 "$program" --check --appdir "$data" "$work/check/check.ini" >"$work/out.log" 2>&1
status=$?
# Qt's notes on the session (no session bus, a missing theme) are not failures;
# a crash, a sanitizer report or a message of the program is.
cat "$work/out.log"
if [ $status -ne 0 ]; then
    echo "varneth --check on $session ended with status $status"
    exit 1
fi
echo "varneth --check on $session: every page shown, ended cleanly"
