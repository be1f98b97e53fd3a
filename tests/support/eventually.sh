# Sourced by the test scripts. eventually COMMAND...: polls COMMAND until it
# succeeds; fails after $deadline seconds (90 unless the script sets another).
eventually() {
  local end=$((SECONDS + ${deadline:-90}))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.05
  done
}
