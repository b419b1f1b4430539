#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds
# the platform layer's tests once more with AddressSanitizer and UBSan and
# runs them so that any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh poppler-utils   # the print test renders its PDF
bash scripts/build.sh -DQUILLORA_TESTS=ON
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_ASAN=ON -DQUILLORA_TESTS=ON \
      -DQUILLORA_TEST_LEVELS=platform >/dev/null
cmake --build build-asan -j"$(nproc)" --target quillora_tests
cd build-asan
ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j"$(nproc)"
