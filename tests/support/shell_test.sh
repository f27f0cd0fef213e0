# Sourced by the shell tests: strict mode, $tmp, a scratch folder removed when the test ends, and
# fail, which names what went wrong and ends the test.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
