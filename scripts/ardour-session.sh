# SPDX-License-Identifier: GPL-3.0-or-later
# Ardour 7 headless (ardour7-lua on the dummy backend) for the checks that
# play the plug-ins in it, scripts/check-ardour-vst3,
# scripts/check-ardour-cabinet and scripts/check-ardour-editor (which opens
# the sessions in Ardour's GUI) (sourced, not run, from the repository's
# root): a scratch folder and HOME whose ~/.vst3 holds only our bundle, and
# Ardour's search paths for VST 2.x and LV2 (~/.lxvst, ~/.lv2) only our
# builds; the Lua templates and the tools. Needs the linux preset built.
build="$PWD/build/linux"
lua="$PWD/tests/vst3/ardour"
wav() { /usr/bin/python3 "$lua/wavfloats.py" "$@"; }
render="$build/grombler-render"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.vst3"
ln -s "$build/Grombler.vst3" "$HOME/.vst3/Grombler.vst3"
mkdir -p "$HOME/.lxvst"
ln -s "$build/Grombler.so" "$HOME/.lxvst/Grombler.so"
export LXVST_PATH="$HOME/.lxvst"
mkdir -p "$HOME/.lv2"
ln -s "$build/Grombler.lv2" "$HOME/.lv2/Grombler.lv2"
export LV2_PATH="$HOME/.lv2"

# Runs a Lua template with SESSION, SETTINGS and FORMAT (vst3 unless given)
# filled in, in an Ardour of its own.
run_lua() {
  local template="$1" session="$2" settings="${3:-{\}}" format="${4:-vst3}"
  sed -e "s|SESSION|\"$session\"|" -e "s|SETTINGS|$settings|" -e "s|FORMAT|\"$format\"|g" "$lua/$template" \
    > "$work/run.lua"
  timeout 300 ardour7-lua "$work/run.lua" > "$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
  grep -E "^(recorded|restored|latency|bounced|preset|loaded)" "$work/run.log" || true
}

# Ardour's scanners list the plug-in (and cache it, so that the sessions
# find it).
scan_vst3() {
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/Grombler.vst3" \
    | grep -E "Found Plugin|VST3Info"
}
scan_vst2() {
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst-scanner -f "$HOME/.lxvst/Grombler.so" \
    | grep -E "Found Plugin"
}

# Every session is a folder s1 (Ardour names its files after the folder) in
# a folder of its own.
copy_session() { mkdir -p "$work/$2" && cp -r "$work/$1/s1" "$work/$2/s1"; }

# A session "recorded" with 3 s of the dummy backend's sine sweep on the
# stereo track Gtr, and the recording as the stereo file $work/in.wav.
record_session() {
  mkdir -p "$work/recorded"
  run_lua record.lua "$work/recorded/s1"
  local audio="$work/recorded/s1/interchange/s1/audiofiles"
  wav merge "$audio/Take1_Gtr-1%L.wav" "$audio/Take1_Gtr-1%R.wav" "$work/in.wav"
}
