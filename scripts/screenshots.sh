#!/usr/bin/env bash
# Takes the user manual's screenshots: runs the real program on a virtual X
# display with a small window manager, drives it with xdotool the way a user
# does, and saves the pictures into docs/images/.
#
#   bash scripts/screenshots.sh            # builds build/release and uses its Kelvo
#   KELVO_APP=path/to/Kelvo bash scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
images="$root/docs/images"
mkdir -p "$images"

app=${KELVO_APP:-}
if [ -z "$app" ]; then
    bash scripts/deps.sh
    cmake --preset release > /dev/null
    cmake --build --preset release --target Kelvo kelvo-cli -j "$(nproc)"
    app="$root/build/release/app/Kelvo"
fi
# The command-line tool of the same build makes the project of two channels.
cli=${KELVO_CLI:-$(dirname "$app")/../cli/kelvo-cli}

work=$(mktemp -d)
# Settings of this run only: the pictures show the program as it first starts.
export XDG_CONFIG_HOME="$work/config"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2> /dev/null || true
    done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, with openbox to give the windows their title bars.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
done

# Position and size of a window's client area: X, Y, WIDTH, HEIGHT (from
# xwininfo, since xdotool counts a window manager's frame twice).
geometry() {
    X=0 Y=0 WIDTH=0 HEIGHT=0
    eval "$(xwininfo -id "$1" 2> /dev/null | awk -F: '
        /Absolute upper-left X/ { gsub(/ /, "", $2); print "X=" $2 }
        /Absolute upper-left Y/ { gsub(/ /, "", $2); print "Y=" $2 }
        /Width/ { gsub(/ /, "", $2); print "WIDTH=" $2 }
        /Height/ { gsub(/ /, "", $2); print "HEIGHT=" $2 }')"
}

# The visible window titled exactly $1, once it shows and stops moving.
window() {
    local id="" last="" now="" same=0
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window '$1'" >&2; exit 1; }
    for _ in $(seq 100); do
        now=$(xwininfo -id "$id" 2> /dev/null | grep -E "Absolute|Width|Height" | tr -d ' \n' || true)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        [ $same -ge 5 ] && break
        sleep 0.2
    done
    echo "$id"
}

gone() {
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "." 2> /dev/null | grep -qx "$1" || { sleep 1; return 0; }
        sleep 0.1
    done
    echo "window $1 did not close" >&2
    exit 1
}

# The program's main window titled $1: the program replaces its first window
# while it starts, so the one that has the main window's size.
main_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(window "$1")
        geometry "$id"
        [ "$WIDTH" = 1024 ] && break
        sleep 0.2
    done
    echo "$id"
}

# Clicks at a position inside a window's client area.
click() {
    geometry "$1"
    xdotool mousemove --sync $((X + $2)) $((Y + $3))
    xdotool click 1
}

# The program may have read the X events of the last step into its queue
# and gone to sleep before handling them; a change of a property of its
# window that nothing reads wakes it, as a user's mouse would.
wake() {
    for i in $(seq 6); do
        xprop -id "$1" -f KELVO_SCREENSHOT_WAKE 32c -set KELVO_SCREENSHOT_WAKE "$i" 2> /dev/null || true
        sleep 0.25
    done
}

shoot() {
    xdotool mousemove 0 0
    wake "$1"
    sleep 1.5   # let the window finish painting
    wake "$1"
    import -window "$1" "$images/$2"
    echo "wrote docs/images/$2"
}

# Types a path into the file name box of the program's file chooser and
# confirms it (Return takes the folder and name, Return again chooses).
answer_chooser() {
    local id
    id=$(window "$1")
    geometry "$id"
    click "$id" $((WIDTH / 2)) $((HEIGHT - 64))
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    sleep 0.3
    xdotool key Return
    gone "$id"
}

# Centres of the design panel's controls in the 1024 x 768 main window; the
# panel's "Input Data" group, WIDTHxHEIGHT+X+Y.
input_file=(814 74)
smoothing=(877 202)
fdw_cycles=(765 234)
measurements=(945 234)
define_target_magnitude=(970 304)
define_target_phase=(970 336)
define_filter=(970 410)
input_data_group=344x232+674+30
# In the Measurements dialog.
measurements_add=(62 234)
measurements_ok=(378 300)
# The second channel's tab, the View menu and Export.
right_tab=(746 12)
view_menu=(130 12)
export_button=(765 651)

# With KELVO_SCREENSHOT_CHECKS=<folder>, the whole window with the room
# settings in both schemes goes there too, to be looked at.
checks=${KELVO_SCREENSHOT_CHECKS:-}

(cd "$root" && exec "$app" > /dev/null 2>&1) &
app_pid=$!
pids+=($app_pid)
main=$(main_window "Untitled - Kelvo")
xdotool windowactivate --sync "$main"
sleep 1

# The example project, opened through File > Open.
xdotool key ctrl+o
answer_chooser "Open..." "$root/examples/two_way_flat.firProj"
shoot "$main" main-window.png

xdotool windowactivate --sync "$main"
xdotool key ctrl+shift+d
shoot "$main" main-window-dark.png
xdotool key ctrl+shift+l
sleep 1

# The window takes the focus back after the scheme's change before a click.
xdotool windowactivate --sync "$main"
sleep 1
click "$main" "${define_target_magnitude[@]}"
dialog=$(window "Target Magnitude")
shoot "$dialog" target-magnitude.png
xdotool key Escape
gone "$dialog"

click "$main" "${define_target_phase[@]}"
dialog=$(window "Target Phase")
shoot "$dialog" target-phase.png
xdotool key Escape
gone "$dialog"

click "$main" "${define_filter[@]}"
dialog=$(window "Filter Response")
shoot "$dialog" filter-response.png
xdotool key Escape
gone "$dialog"

# The import setup dialog, as typing a measurement's path opens it.
click "$main" "${input_file[@]}"
xdotool key ctrl+a
xdotool type --delay 20 "$root/examples/two_way_measurement.txt"
xdotool key Return
dialog=$(window "Import Setup")
shoot "$dialog" import-setup.png
click "$dialog" 149 324
gone "$dialog"

# The room settings: 1/6 octave smoothing (four steps down from "None" in
# the list, whose pop-up Escape closes) and a 15-cycle FDW.
xdotool windowactivate --sync "$main"
click "$main" "${smoothing[@]}"
sleep 0.5
xdotool key Escape
for _ in 1 2 3 4; do
    xdotool key Down
    sleep 0.3
done
click "$main" "${fdw_cycles[@]}"
xdotool key ctrl+a
xdotool type --delay 20 "15"
xdotool key Return
shoot "$main" room-correction-panel.png
convert "$images/room-correction-panel.png" -crop "$input_data_group" +repage "$images/room-correction-panel.png"
if [ -n "$checks" ]; then
    shoot "$main" room-window.png
    mv "$images/room-window.png" "$checks/"
    xdotool key ctrl+shift+d
    shoot "$main" room-window-dark.png
    mv "$images/room-window-dark.png" "$checks/"
    xdotool key ctrl+shift+l
    sleep 1
fi

# The Measurements dialog with one more measurement added through it.
xdotool windowactivate --sync "$main"
sleep 1
click "$main" "${measurements[@]}"
dialog=$(window "Measurements")
click "$dialog" "${measurements_add[@]}"
answer_chooser "Select a measurement..." "$root/examples/two_way_magnitude_only.txt"
setup=$(window "Import Setup")
click "$setup" 149 324
gone "$setup"
shoot "$dialog" measurements-dialog.png
click "$dialog" "${measurements_ok[@]}"
gone "$dialog"
if [ -n "$checks" ]; then
    xdotool windowactivate --sync "$main"
    xdotool key ctrl+shift+d
    sleep 1
    xdotool windowactivate --sync "$main"
    sleep 1
    click "$main" "${measurements[@]}"
    dialog=$(window "Measurements")
    shoot "$dialog" measurements-dialog-dark.png
    mv "$images/measurements-dialog-dark.png" "$checks/"
    xdotool key Escape
    gone "$dialog"
fi

xdotool windowactivate --sync "$main"
# The program asks whether to save the changed design: it is not kept.
kill -KILL "$app_pid" 2> /dev/null || true
gone "$main"

# A project of two channels: the example as "Left", and as "Right" the same
# measurement imported at a level of 82 dB, opened in a program of its own
# with "Right" shown and the channels overlaid; then its export step.
pair="$work/pair.firProj"
"$cli" import "$pair" --project "$root/examples/two_way_flat.firProj" --rename-channel Main Left > /dev/null
"$cli" import "$root/examples/two_way_measurement.txt" "$pair" --project "$pair" --channel Right --level 82 > /dev/null
(cd "$root" && "$app" "$pair" > /dev/null 2>&1) &
pids+=($!)
main=$(main_window "pair - Kelvo")
xdotool windowactivate --sync "$main"
sleep 1
click "$main" "${right_tab[@]}"
# View > Overlay Channels: the fourth item of the View menu.
click "$main" "${view_menu[@]}"
sleep 0.5
for _ in 1 2 3 4; do
    xdotool key Down
    sleep 0.2
done
xdotool key Return
shoot "$main" channel-bar.png
click "$main" "${export_button[@]}"
answer_chooser "Export to file..." "$work/pair.wav"
dialog=$(window "Export Options")
shoot "$dialog" export-channels.png
xdotool key Escape
gone "$dialog"
