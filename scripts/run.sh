#!/usr/bin/env bash
# Installs what is missing, builds and starts Kolvarent.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "$root/build/bundle/bin/Kolvarent" "$@"
