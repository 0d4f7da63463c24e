# Named steps of a check driven from a script, and the one way it fails:
#   FAILED at step: <step>: <what went wrong>
# followed by indented details. Sourced by the end-to-end checks; bash only.

step_name="start"
failure_reported=false

fail() {
  failure_reported=true
  echo "FAILED at step: $step_name: $1" >&2
  shift
  local detail
  for detail in "$@"; do printf '%s\n' "$detail" | sed 's/^/  /' >&2; done
  exit 1
}
