#!/bin/bash
# Prints the report on a real CUPS printer and checks what came out: starts
# the scheduler when none runs, adds the CUPS-PDF queue "VarnethPDF" when the
# machine has none, runs the print test against it and waits for the printed
# file, which must hold the report's three A4 pages.
#
#   tools/check-printing.sh [BUILD]      (root, or a member of lpadmin)
set -euo pipefail

BUILD=${1:-build}
QUEUE=VarnethPDF
OUT=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF # cups-pdf.conf: Out ${HOME}/PDF

fail() {
    printf 'FAILED: %s\n' "$*" >&2
    exit 1
}

running() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
if ! running; then
    echo "== Starting the CUPS scheduler"
    /usr/sbin/cupsd
    for _ in $(seq 50); do running && break || sleep 0.1; done
    running || fail "the CUPS scheduler does not answer"
fi
if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    echo "== Adding the CUPS-PDF queue $QUEUE"
    ppd=$(lpinfo -m | awk '/CUPS-PDF/ { print $1; exit }')
    [ -n "$ppd" ] || fail "no CUPS-PDF driver (Debian package printer-driver-cups-pdf)"
    lpadmin -p "$QUEUE" -v cups-pdf:/ -m "$ppd" -E 2>/dev/null
fi

echo "== Printing the report on $QUEUE"
mkdir -p "$OUT"
marker=$(mktemp)
VARNETH_TEST_PRINTER=$QUEUE QT_QPA_PLATFORM=offscreen \
    "$BUILD/bin/report_tests" --gtest_filter='ReportTest.PrintsOnASystemPrinter' |
    grep -q '\[  PASSED  \] 1 test' || fail "the print test did not pass"

printed=""
for _ in $(seq 120); do
    printed=$(find "$OUT" -maxdepth 1 -name 'varneth_report_test*.pdf' -newer "$marker" | head -n 1)
    [ -n "$printed" ] && [ -s "$printed" ] && break
    sleep 0.5
done
rm -f "$marker"
[ -n "$printed" ] || fail "no printed file appeared in $OUT"
sleep 1 # cups-pdf writes the file before it closes it
pages=$(pdfinfo "$printed" 2>/dev/null | awk '/^Pages:/ { print $2 }')
size=$(pdfinfo "$printed" 2>/dev/null | awk -F': *' '/^Page size:/ { print $2 }')
[ "$pages" = 3 ] || fail "$printed holds $pages pages, not 3"
case "$size" in *A4*) ;; *) fail "$printed is not A4 ($size)" ;; esac
echo "The report printed through CUPS: $printed ($pages pages, $size)"
