#!/usr/bin/env bash
# Drives the real stringsearch program the way a user does: in its own X server
# with a window manager, only through pointer moves, clicks, typed keys and a
# paste with the middle button. It types a message, types the start of the
# pattern and pastes the rest, runs the three searches for all instances
# from the keyboard (Tab and Ctrl+Tab in the window's order), opens the
# results label's tool tip, saves the report through the real save dialog and
# closes the window, then checks the window's fixed size, the standard-error
# log character for character (times as numbers), the report against the log
# and the exit status. Last, Escape closes each dialog: the progress of a load
# that waits, the open dialog and the warning after it.
#
# Usage: tests/e2e/run.sh path/to/stringsearch
# STRINGSEARCH_RESULTS_PNG=path  also saves a screenshot of the window after the
#                                three searches to path (docs/results.png)
set -euo pipefail

binary=${1:?usage: $0 path/to/stringsearch}
binary=$(realpath "$binary")
[ -x "$binary" ] || { echo "e2e: not an executable: $binary" >&2; exit 1; }
screenshot=${STRINGSEARCH_RESULTS_PNG:-}
[ -z "$screenshot" ] || screenshot=$(realpath -m "$screenshot")

# The inputs: several matches, the first well inside the message, two of them
# overlapping ("abrabra").
message="Hocus pocus, said the magician, and then abracadabra! The crowd replied abrabra, \
a word half made of abra, and cried abracadabra again (twice: abracadabra)."
pattern="abra"

# Where the widgets are, in window coordinates: x y width height.
message_box=(30 255 200 200)
pattern_box=(260 255 200 200)
# Of the check box (100 152 400 50) only its indicator and label take a click:
# its left end, where the indicator sits.
search_all_box=(100 152 30 50)
naive_button=(10 475 150 60)
knuth_button=(170 475 150 60)
boyer_button=(330 475 150 60)
save_button=(378 552 100 40)
results_label=(20 560 400 20)
# In the 30-pixel gap between the two boxes, inside neither.
between_boxes=(230 255 30 200)

# ---------------------------------------------------------------------------
# Tools

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/install-missing.sh"
packages=(xvfb xdotool x11-utils openbox wmctrl xclip)
[ -z "$screenshot" ] || packages+=(imagemagick)
install_missing e2e "${packages[@]}"

# ---------------------------------------------------------------------------
# Everything this script starts, stopped on every way out

tmp=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
xclip_pid=

stop() {
    local pid=$1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

finish() {
    local status=$?
    set +e
    stop "$app_pid"
    stop "$xclip_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    if [ "$status" -ne 0 ]; then
        for log in stderr stdout report.txt wm.log xvfb.log; do
            [ -s "$tmp/$log" ] || continue
            echo "----- $log -----" >&2
            cat -A "$tmp/$log" >&2
            echo >&2
        done
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
        sleep 0.1
    done
}

# ---------------------------------------------------------------------------
# The desktop: a fresh X server, a window manager, a home of our own

unset QT_QPA_PLATFORM
mkdir -m 700 "$tmp/home" "$tmp/runtime"
mkdir "$tmp/work"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP SESSION_MANAGER

# The server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" \
    >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb stopped"
    grep -q '^[0-9]' "$tmp/display"
}
wait_for 30 "Xvfb" display_ready
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY

# The window manager enforces the size hints, as on a real desktop, and turns
# a close request into the WM_DELETE_WINDOW message a user's close button sends.
openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || fail "the window manager stopped"
    wmctrl -m >/dev/null 2>&1
}
wait_for 30 "the window manager" wm_ready

(cd "$tmp/work" && exec "$binary" >"$tmp/stdout" 2>"$tmp/stderr") &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) \
    || fail "the program's window did not appear"
echo "e2e: window $window on display $DISPLAY"

size_of() {
    xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

# ---------------------------------------------------------------------------
# The window: 500 by 700, and the window manager will not resize it

[ "$(size_of "$window")" = 500x700 ] || fail "window is $(size_of "$window"), expected 500x700"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 500 by 700' <<<"$hints" || fail "minimum size hint: $hints"
grep -q 'program specified maximum size: 500 by 700' <<<"$hints" || fail "maximum size hint: $hints"
# Its own icon, for task bars and window switchers. Openbox puts a lone 48 by
# 48 icon of its own on a window that sets none; ours comes in several sizes.
icon_sizes=$(xprop -id "$window" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | tr '\n' ' ') || true
[ -n "$icon_sizes" ] && [ "$icon_sizes" != 'Icon (48 x 48) ' ] \
    || fail "the window sets no icon of its own: _NET_WM_ICON holds ${icon_sizes:-nothing}"

xdotool windowsize "$window" 800 400
wmctrl -i -r "$window" -e 0,-1,-1,900,300
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
# The window manager handles requests in order: once it shows the state asked
# for last, it has answered the resize requests above.
wmctrl -i -r "$window" -b add,above
kept_above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_for 10 "the window manager to answer" kept_above
wmctrl -i -r "$window" -b remove,above
[ "$(size_of "$window")" = 500x700 ] || fail "window was resized to $(size_of "$window")"

# ---------------------------------------------------------------------------
# The user's session

# point X Y W H: moves the pointer to the middle of that rectangle of the window.
point() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program stopped"
    xdotool mousemove --sync --window "$window" $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
click() { # click X Y W H
    point "$@"
    xdotool click 1
}
stderr_has() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program stopped"
    grep -qF -- "$1" "$tmp/stderr"
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_for 30 "the window to get the keyboard focus" has_focus "$window"

# The message box has the keyboard focus from the start: entering it with the
# pointer alone must clear its placeholder, or the typed text would join it.
point "${message_box[@]}"
xdotool type --delay 20 "$message"
point "${between_boxes[@]}"
# The pattern box gets the focus by a click. Its first two letters are typed,
# the rest pasted from the PRIMARY selection with the middle button, which
# puts it where the pointer is: below the text, at its end. The search must
# look for the whole pattern, pasted part included.
click "${pattern_box[@]}"
xdotool type --delay 20 "${pattern:0:2}"
printf '%s' "${pattern:2}" | xclip -quiet -selection primary >/dev/null 2>&1 &
xclip_pid=$!
primary_holds() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }
wait_for 10 "the PRIMARY selection" primary_holds "${pattern:2}"
xdotool click 2
point "${between_boxes[@]}"
stop "$xclip_pid"
xclip_pid=
click "${search_all_box[@]}"

# From the tick box on, the keyboard alone, in the order the window reads:
# MBrowse, the message box, PBrowse, the pattern box, the three searches. Tab
# goes on from a button and Ctrl+Tab out of a box; a Tab typed into a box
# instead would show in the log's message or pattern below.
xdotool key --delay 50 Tab Tab ctrl+Tab Tab ctrl+Tab space
wait_for 30 "the naive search, reached by the keyboard" stderr_has "Naive: First match took"
xdotool key --delay 50 Tab space
wait_for 30 "the Knuth-Morris-Pratt search, reached by the keyboard" stderr_has "KNP: First match took"
xdotool key --delay 50 Tab space
wait_for 30 "the Horspool search, reached by the keyboard" stderr_has "Horspool: First match took"

if [ -n "$screenshot" ]; then
    # Let the window repaint its result labels; only for the picture, not a check.
    sleep 1
    mkdir -p "$(dirname "$screenshot")"
    import -window "$window" "png:$screenshot"
    echo "e2e: screenshot saved to $screenshot"
fi

# The results label's tool tip compares the three searches: resting the
# pointer on the label opens it as a window of its own, which goes again once
# the pointer has moved on.
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }
before_tip=$(visible_windows)
new_windows() { comm -13 <(printf '%s\n' "$before_tip") <(visible_windows) | grep .; }
point "${results_label[@]}"
xdotool mousemove_relative --sync 3 0
has_new_window() { new_windows >/dev/null; }
wait_for 15 "the results label's tool tip" has_new_window
tip=$(new_windows | head -n 1)
xprop -id "$tip" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP \
    || fail "the window that opened over the results label is no tool tip: $(xprop -id "$tip" _NET_WM_WINDOW_TYPE)"
point "${between_boxes[@]}"
tip_gone() { ! new_windows >/dev/null; }
wait_for 15 "the tool tip to close" tip_gone

report=$tmp/work/report.txt
click "${save_button[@]}"
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save File$' | head -n 1) \
    || fail "the save dialog did not appear"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 20 "$report"
xdotool key Return
report_written() {
    [ -f "$report" ] && [ "$(tail -c 8 "$tmp/stderr")" = "got here" ]
}
wait_for 30 "the report" report_written

wmctrl -i -c "$window"
app_exited() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 30 "the program to exit after its window was closed" app_exited
app_status=0
wait "$app_pid" || app_status=$?
app_pid=
[ "$app_status" -eq 0 ] || fail "exit status $app_status after the window was closed, expected 0"

# ---------------------------------------------------------------------------
# The log

# Reference positions by direct comparison at every offset, 1-based.
positions=()
for ((i = 0; i + ${#pattern} <= ${#message}; i++)); do
    [ "${message:i:${#pattern}}" != "$pattern" ] || positions+=($((i + 1)))
done
count=${#positions[@]}
first=${positions[0]}
[ "$count" -ge 2 ] || fail "the inputs should give several matches"

banner() { # two line feeds, then two rows of 69 copies of $1
    local row
    row=$(printf "%69s" "" | tr ' ' "$1")
    printf '\n\n%s\n%s\n' "$row" "$row"
}
sizes="Pattern size is ${#pattern} and message size is ${#message}"
{
    printf '%s\n' "$sizes"
    banner '='
    printf '\n\nNaive: Search String found %s times!\n' "$count"
    printf '\nNaive: Total Running Time: @ms@ milliseconds.\n'
    printf '\nNaive: First match took @ms@ milliseconds and as at position %s\n' "$first"
    printf '%s\n' "$sizes"
    printf '%s\n\nuhhhh%s\n' "$message" "$pattern"
    banner '+'
    printf '\n\nKNP: String found %s times!\n' "$count"
    printf '\nKNP: Total Running Time: @ms@ milliseconds.\n'
    printf '\nKNP: First match took @ms@ milliseconds and as at position %s\n' "$first"
    printf '%s\n' "$sizes"
    banner '-'
    printf '\n\nHorspool: Search String found %s times!\n' "$count"
    printf '\nHorspool: Total Running Time: @ms@ milliseconds.\n'
    printf '\nHorspool: First match took @ms@ milliseconds and as at position %s\n' "$first"
    printf 'got here'
} >"$tmp/expected-stderr"

# A time is a number: digits without a leading zero.
number='(0|[1-9][0-9]*)'
sed -E "s/(Total Running Time: |First match took )$number milliseconds/\1@ms@ milliseconds/" \
    "$tmp/stderr" >"$tmp/actual-stderr"
diff -u "$tmp/expected-stderr" "$tmp/actual-stderr" >&2 || fail "standard error differs from the expected log"
[ ! -s "$tmp/stdout" ] || fail "standard output should be empty"

times_of() { grep -oE "$1 $number" "$tmp/stderr" | grep -oE '[0-9]+$'; }
mapfile -t totals < <(times_of 'Total Running Time:')
mapfile -t firsts < <(times_of 'First match took')

# ---------------------------------------------------------------------------
# The report: the log's figures, columns Knuth-Morris-Pratt, Horspool, naive

hour='(1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9] (am|pm)'
head -n 1 "$report" | grep -qxE "SaveFile Produced At $hour" \
    || fail "report time line: $(head -n 1 "$report")"
{
    printf 'SaveFile Produced At @time@\n'
    printf '\nThe message searched was     %s characters.' "${#message}"
    printf '\nThe pattern searched for was %s characters.' "${#pattern}"
    printf '\n\nWe tested the following Algorithms: '
    printf '\n\n\t\t\tKnuth-Morris-Pratt\tBoyer-Moore-Horspool\tNaive/Brute Force\n'
    printf '\nTime Till Match (ms)\t\t\t%s\t\t%s\t\t%s' "${firsts[1]}" "${firsts[2]}" "${firsts[0]}"
    printf '\nPosition (from left):\t\t\t%s\t\t%s\t\t%s' "$first" "$first" "$first"
    printf '\nTotal Matches Found: \t\t\t%s\t\t%s\t\t%s' "$count" "$count" "$count"
    printf '\nTotal Time Taken (ms): \t\t\t%s\t\t%s\t\t%s' "${totals[1]}" "${totals[2]}" "${totals[0]}"
} >"$tmp/expected-report"
sed -E "1s/^SaveFile Produced At $hour\$/SaveFile Produced At @time@/" "$report" >"$tmp/actual-report"
# diff also tells a last line with a line end from one without.
diff -u "$tmp/expected-report" "$tmp/actual-report" >&2 || fail "the report differs from the log's figures"

# ---------------------------------------------------------------------------
# Once more with a log whose reader has gone (as after `stringsearch | head`):
# every write to standard error or output fails, and the program goes on.
# Three searches for the first match and a saved report show that it lived
# through each write.

exec {closed_log}> >(exit 0)
wait $! # the reader has gone before the program starts
(cd "$tmp/work" && exec "$binary" >&"$closed_log" 2>&"$closed_log") &
app_pid=$!
exec {closed_log}>&-
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) \
    || fail "the program's window did not appear with a closed log"
wait_for 30 "the window to get the keyboard focus" has_focus "$window"
point "${message_box[@]}"
xdotool type --delay 20 "abcab"
point "${between_boxes[@]}"
click "${pattern_box[@]}"
xdotool type --delay 20 "b"
point "${between_boxes[@]}"
for button in naive_button knuth_button boyer_button; do
    declare -n place=$button
    click "${place[@]}"
done
closed_report=$tmp/work/closed-log-report.txt
click "${save_button[@]}"
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save File$' | head -n 1) \
    || fail "the save dialog did not appear with a closed log"
xdotool windowactivate --sync "$dialog"
xdotool type --delay 20 "$closed_report"
xdotool key Return
closed_report_written() {
    kill -0 "$app_pid" 2>/dev/null || fail "the program stopped with a closed log"
    [ -f "$closed_report" ] && [ "$(wc -l <"$closed_report")" = 12 ]
}
wait_for 30 "the report with a closed log" closed_report_written
wmctrl -i -c "$window"
wait_for 30 "the program to exit after its window was closed" app_exited
app_status=0
wait "$app_pid" || app_status=$?
app_pid=
[ "$app_status" -eq 0 ] || fail "exit status $app_status with a closed log, expected 0"
grep -qxF "$(printf 'Position (from left):\t\t\t2\t\t2\t\t2')" "$closed_report" \
    || fail "the report with a closed log: $(cat "$closed_report")"
grep -qxF "$(printf 'Total Matches Found: \t\t\t1\t\t1\t\t1')" "$closed_report" \
    || fail "the report with a closed log: $(cat "$closed_report")"

# ---------------------------------------------------------------------------
# The dialogs answer the keyboard. A pipe that nothing writes to, named on the
# command line, keeps the load waiting: Escape cancels its progress dialog as
# Cancel does. Then Shift+Tab from the message box reaches MBrowse, Space
# opens the open dialog, Escape closes it, and Escape closes the warning that
# a cancelled dialog gives.

mkfifo "$tmp/pipe"
(cd "$tmp/work" && exec "$binary" "$tmp/pipe" >"$tmp/stdout" 2>"$tmp/stderr") &
app_pid=$!
# visible_named TITLE: the program's visible window of that title, if any.
visible_named() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n 1; }
shows() { kill -0 "$app_pid" 2>/dev/null || fail "the program stopped"; [ -n "$(visible_named "$1")" ]; }
gone() { kill -0 "$app_pid" 2>/dev/null || fail "the program stopped"; [ -z "$(visible_named "$1")" ]; }
# escape_closes TITLE: waits for that dialog to have the focus, presses Escape, waits for it to go.
escape_closes() {
    wait_for 30 "the \"$1\" dialog" shows "$1"
    local dialog
    dialog=$(visible_named "$1")
    wait_for 30 "the \"$1\" dialog to get the keyboard focus" has_focus "$dialog"
    xdotool key Escape
    wait_for 15 "Escape to close the \"$1\" dialog" gone "$1"
}
escape_closes "Reading file"
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) \
    || fail "the program's window did not appear after the cancelled load"
wait_for 30 "the window to get the keyboard focus back" has_focus "$window"
xdotool key shift+Tab space
escape_closes "Open File"
escape_closes "Unable to read"
wmctrl -i -c "$window"
wait_for 30 "the program to exit after its window was closed" app_exited
app_status=0
wait "$app_pid" || app_status=$?
app_pid=
[ "$app_status" -eq 0 ] || fail "exit status $app_status after the dialogs, expected 0"

echo "e2e: PASS: $count matches of \"$pattern\" at $first..., times ${firsts[*]} / ${totals[*]} ms;" \
    "with a closed log as well; the dialogs closed with Escape"
