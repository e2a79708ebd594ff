# Step headers and wall times for the CI scripts (sourced by setup.sh and test.sh).
#   step NAME...   closes the running step, prints "=== NAME" and starts its clock
#   steps_end      closes the running step
#   steps_table    prints every closed step's wall time, and their sum, under a title
# A step's time is printed when it closes ("--- NAME: 3 min 12 s"), so a run cut short still shows
# where its time went.

_step_names=()
_step_seconds=()
_step_name=""
_step_start=0

_step_format() {
  local s="$1"
  if [ "$s" -ge 60 ]; then
    printf '%d min %02d s' $((s / 60)) $((s % 60))
  else
    printf '%d s' "$s"
  fi
}

steps_end() {
  [ -n "$_step_name" ] || return 0
  local took=$((SECONDS - _step_start))
  _step_names+=("$_step_name")
  _step_seconds+=("$took")
  echo "--- $_step_name: $(_step_format "$took")"
  _step_name=""
}

step() {
  steps_end
  _step_name="$*"
  _step_start=$SECONDS
  echo
  echo "=== $*"
}

steps_table() {
  steps_end
  local i total=0
  echo
  echo "$1"
  for i in "${!_step_names[@]}"; do
    printf '  %-56s %12s\n' "${_step_names[$i]}" "$(_step_format "${_step_seconds[$i]}")"
    total=$((total + _step_seconds[i]))
  done
  printf '  %-56s %12s\n' "total" "$(_step_format "$total")"
}
