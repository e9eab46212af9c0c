#!/usr/bin/env bash
# Takes the pictures of the manual (app/manual/) and of the README (docs/)
# from the real window on the offscreen platform, on a laptop's screen of
# 1366 x 768 pixels, so they always show what the program shows. Run it
# after `make build`, then look at every picture:
#
#   scripts/screenshot.sh            every picture of the table below
#   scripts/screenshot.sh field      only the pictures whose path contains "field"
#
# Every picture starts the window afresh with its own settings file, on a
# folder "slide1" of six real fields of view (from STRANDEX_FIELDS, by
# default the hicomet fields beside the repository; synthetic ones when
# that folder is missing), scored at cutoff 40, with the first selected.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
cli=$repo/build/cli/strandex-cli
app=$repo/build/app/strandex
[ -x "$cli" ] && [ -x "$app" ] || { echo "screenshot: build first (make build)" >&2; exit 1; }

# The pictures, one per line, fields separated by '|':
#   output path (from the repository root)
#   part of the window: "window", or the object name of a child widget or
#     dialog (FieldOfViewDisplayImage, ToolBar, ReviewArea, PreferencesForm, ...)
#   width in pixels the picture is scaled down to (0: as taken)
#   settings for [main] of strandex.ini, key=value separated by spaces
#   what to select: an image of slide1 (default the first), "slide1" for the
#     folder's summary; and after a space the grid's comet to select (a cell
#     number, or "outsized" for the first outsized object)
# Lines starting with '#' are skipped. Add a line when the window gains
# something worth showing, and its <img> to app/strandex.html; the manual's
# check (ctest -R UserManual) fails when the manual names a picture that is
# missing.
PICTURES="
docs/main-window.png             | window                  | 0   | ThresholdBar=40 FullSpectrumButton=1 | slide1 5
app/manual/main-window.png       | window                  | 680 | ThresholdBar=40                      | - 2
app/manual/toolbar.png           | ToolBar                 | 0   |                                      |
app/manual/toolbar-view.png      | ViewToolBar             | 0   |                                      |
app/manual/field-single-hue.png  | FieldOfViewDisplayImage | 480 | ThresholdBar=40 FullSpectrumButton=0 ReviewSplitter=520,110 |
app/manual/field-full-spectrum.png | FieldOfViewDisplayImage | 480 | ThresholdBar=40 FullSpectrumButton=1 ReviewSplitter=520,110 |
app/manual/preferences.png       | PreferencesForm         | 0   |                                      |
app/manual/review.png            | ReviewArea              | 0   | ThresholdBar=40 MetricComboBox=15    | slide1
app/manual/grid-profiled.png     | CometGridScrollBox      | 560 | MetricComboBox=16 ImageModeComboBox=1 |
app/manual/inspector.png         | CometInspector          | 0   | ThresholdBar=40                      | slide1 outsized
"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fields=${STRANDEX_FIELDS:-$repo/../shared/data/real/hicomet/images}
mkdir -p "$work/slide1"
if [ -d "$fields" ]; then
  # Four fields with a scale bar burnt in, one with a clump, one plain.
  for name in 1-0mM-SYBR_4-10X-60-1 0mM-50mA_15min-1.5e6-dry-etoh-dry-10x-70-5 \
      1-0.2mM-SYBR_4-10X-60-4 1-0mM-SYBR_4-10X-60-2 1-0mM-SYBR_4-10X-60-3 \
      2-20mM-35mA-15min-10X-100-4; do
    cp "$fields/$name.jpg" "$work/slide1/"
  done
else
  "$cli" synth --out "$work/slide1" --fields 6 --seed 3 >/dev/null
fi
first=$(cd "$work" && ls slide1/* | head -n 1)
STRANDEX_HOME="$work" "$cli" score "$work/slide1" --cutoff 40 --yes >/dev/null
screen="$work/screen.json"
echo '{"screens":[{"name":"laptop","x":0,"y":0,"width":1366,"height":768,"logicalDpiX":96,"logicalDpiY":96}]}' >"$screen"

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

while IFS='|' read -r out part width settings select; do
  out=$(trim "$out")
  [ -n "$out" ] && [[ "$out" != "#"* ]] || continue
  if [ $# -gt 0 ] && [[ "$out" != *"$1"* ]]; then continue; fi
  part=$(trim "$part")
  width=$(trim "$width")
  settings=$(trim "$settings")
  select=$(trim "$select")
  image=${select%% *}
  comet=""
  [[ "$select" == *" "* ]] && comet=${select#* }
  { [ -z "$image" ] || [ "$image" = "-" ]; } && image=$first
  home="$work/home-$(basename "$out" .png)"
  mkdir -p "$home" "$(dirname "$repo/$out")"
  { echo "[main]"; tr ' ' '\n' <<<"$settings" | sed '/^$/d'; } >"$home/strandex.ini"
  [ "$part" = window ] && part=""
  (cd "$work" && STRANDEX_HOME="$home" STRANDEX_NO_ABOUT=1 \
    QT_QPA_PLATFORM="offscreen:configfile=$screen" \
    STRANDEX_SCREENSHOT="$repo/$out" STRANDEX_SCREENSHOT_IMAGE="$image" \
    STRANDEX_SCREENSHOT_COMET="$comet" \
    STRANDEX_SCREENSHOT_WIDGET="$part" STRANDEX_SCREENSHOT_WIDTH="$width" \
    "$app" "$first")
  if [ ! -s "$repo/$out" ]; then
    echo "screenshot: no picture for $out; the end of the event log:" >&2
    tail -n 5 "$home"/strandex.log >&2
    exit 1
  fi
  echo "$out $(stat -c %s "$repo/$out") bytes"
done <<<"$PICTURES"
