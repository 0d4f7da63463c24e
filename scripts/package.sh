#!/usr/bin/env bash
# Sets up the machine and builds the Debian package from the release build
# into build/package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset package
ls build/package/*.deb
