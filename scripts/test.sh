#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. With --sanitize the tests run
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer, which stop a test
# at the first fault they find.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
timeout=120
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  timeout=600  # the checks slow every test down several times
fi
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$@"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout "$timeout"
