#!/usr/bin/env bash
# Drives Ardour 7's headless tools as a real VST 2.4 host for one plug-in library.
#
# usage: ardour_harness.sh scan|params|session PLUGIN.so [options]
#   scan     ardour-vst-scanner finds the plug-in ("Found Plugin", no "[ERROR]")
#   params   ardour7-lua lists the parameters; compared line by line ("index<TAB>name") with
#            --expected FILE when that file exists, else only their count with --render-tool's num_params
#   session  parameters changed and saved in a session read back the same after loading it anew
# options:
#   --expected FILE      expected parameter list (params)
#   --render-tool PATH   tapestrine-render, for the parameter count (params)
#   --peer               a third-party plug-in: skip (exit 77) when it or Ardour is not installed
#
# Everything happens under a scratch HOME, so the user's Ardour cache and settings are never touched.
# Ardour only instantiates plug-ins found in its search path, so the plug-in is linked into a scratch
# folder that the scratch configuration names as the only Linux VST path.
set -u

readonly SKIP=77
mode=${1:-}
plugin=${2:-}
shift 2 2>/dev/null || true
expected=""
render_tool=""
peer=0
while [ $# -gt 0 ]; do
  case "$1" in
    --expected) expected=$2; shift 2 ;;
    --render-tool) render_tool=$2; shift 2 ;;
    --peer) peer=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst-scanner
lua=$(command -v ardour7-lua || true)

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit "$SKIP"; }

case "$mode" in scan|params|session) ;; *) echo "usage: $0 scan|params|session PLUGIN.so [options]" >&2; exit 2 ;; esac
if [ ! -f "$plugin" ]; then
  [ "$peer" = 1 ] && skip "$plugin is not installed"
  fail "no plug-in at $plugin"
fi
if [ ! -x "$scanner" ] || [ -z "$lua" ]; then
  [ "$peer" = 1 ] && skip "Ardour 7 is not installed"
  fail "Ardour 7 (ardour-vst-scanner, ardour7-lua) is not installed"
fi

scratch=$(mktemp -d /tmp/tapestrine-ardour-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset DISPLAY
mkdir -p "$HOME/.config/ardour7" "$scratch/vst"
# Ardour's lookup misses libraries whose file names hold spaces ("VEK 417 Tapestrine.so"), so the
# link gets a plain name.
linked="$scratch/vst/plugin-under-test.so"
ln -s "$(readlink -f "$plugin")" "$linked"
cat > "$HOME/.config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-lxvst" value="$scratch/vst"/>
  </Config>
</Ardour>
XML

# Runs an Ardour Lua script on the session folder $scratch/$2; its output lands in $scratch/$3.out.
# Ardour takes about 2 s per run. A script that finds no plug-in prints an "ERROR" line.
run_lua() {
  local script=$1 session=$2 out=$3
  TAPESTRINE_SESSION_DIR="$scratch/$session" timeout 120 "$lua" "$here/lua/$script" \
    >"$scratch/$out.out" 2>"$scratch/$out.err"
  local rc=$?
  grep '^ERROR' "$scratch/$out.out" >&2 && fail "ardour7-lua $script could not run"
  if [ $rc -ne 0 ]; then
    cat "$scratch/$out.out" "$scratch/$out.err" >&2
    fail "ardour7-lua $script exited with $rc"
  fi
}

# --- scan: the scanner exits 0 even when it fails, so its text decides.
scan_log="$scratch/scan.log"
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$linked" >"$scan_log" 2>&1
cat "$scan_log"
grep -q '\[ERROR\]' "$scan_log" && fail "the scanner reported an error"
found=$(sed -n "s/^.*Found Plugin: '[^']*' //p" "$scan_log" | head -n 1)
[ -n "$found" ] || fail "the scanner did not find a plug-in in $plugin"
ls "$HOME"/.cache/ardour7/vst/*.v2i >/dev/null 2>&1 || fail "the scanner wrote no cache entry"
echo "scanned: $found"
export TAPESTRINE_PLUGIN_NAME="$found"
[ "$mode" = scan ] && { echo "OK scan"; exit 0; }

if [ "$mode" = params ]; then
  run_lua list_parameters.lua list-session list
  sed -n 's/^P\t//p' "$scratch/list.out" > "$scratch/params.txt"
  count=$(wc -l < "$scratch/params.txt")
  echo "Ardour lists $count parameters"
  [ "$count" -gt 0 ] || fail "Ardour lists no parameters"
  if [ -n "$expected" ] && [ -f "$expected" ]; then
    diff -u "$expected" "$scratch/params.txt" || fail "parameter names differ from $expected"
  else
    [ -n "$expected" ] && echo "no file $expected: comparing the count only"
    [ -n "$render_tool" ] || fail "no expected file and no --render-tool to count with"
    want=$("$render_tool" --plugin "$plugin" --info | sed -n 's/^num_params: //p')
    [ "$count" = "$want" ] || fail "Ardour lists $count parameters, tapestrine-render $want"
  fi
  echo "OK params"
  exit 0
fi

# --- session: save with changed values, then load in a new process and compare.
run_lua save_session.lua session save
run_lua load_session.lua session load
awk -F'\t' '
  FNR == NR && $1 == "D" { def[$2] = $3; next }
  FNR == NR && $1 == "S" { set[$2] = $3; next }
  $1 == "L" { got[$2] = $3 }
  END {
    moved = 0; bad = 0
    for (i in set) {
      d = set[i] - def[i]; if (d < 0) d = -d; if (d > 1e-6) moved++
      e = got[i] - set[i]; if (e < 0) e = -e
      if (!(i in got) || e > 1e-5) { printf "parameter %s: saved %s, loaded %s\n", i, set[i], got[i]; bad++ }
      else printf "parameter %s: default %s, saved %s, loaded %s\n", i, def[i], set[i], got[i]
    }
    if (moved == 0) { print "no parameter moved away from its default: nothing was tested"; exit 1 }
    exit bad > 0
  }' "$scratch/save.out" "$scratch/load.out" || fail "the loaded session differs from the saved one"
echo "OK session"
