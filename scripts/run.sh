#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillora from the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec ./build/bin/quillora "$@"
