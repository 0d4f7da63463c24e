#!/usr/bin/env bash
# Sets up the machine (as root: through sudo when run as another user),
# builds the application and starts it as the user who ran this. Run as root
# through sudo, the window is the invoking user's (SUDO_USER), never root's:
# the rosters it saves and the files it may replace are that user's. Root
# itself runs it only where no other user is known.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target Tolvaro
user=${SUDO_USER:-}
if [ "$(id -u)" -eq 0 ] && [ -n "$user" ] && [ "$user" != root ]; then
  exec runuser -u "$user" -- ./build/release/ui/Tolvaro "$@"
fi
exec ./build/release/ui/Tolvaro "$@"
