#!/usr/bin/env bash
# Installs what is missing, builds the program (without the tests), and
# starts Quillora from the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh -DQUILLORA_TESTS=OFF
exec ./build/bin/quillora "$@"
