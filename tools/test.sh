#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: logic, drawing and end-to-end (each end-to-end test starts its own Xvfb).
# Extra arguments go to ctest, e.g. "bash tools/test.sh -R Minotaur".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/deps.sh" test
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNGEON_SANITIZE=ON >/dev/null
cmake --build "$root/build-test" -j"$(nproc)"

# Sound runs for real on OpenAL Soft's silent backend; no sound card is needed.
export ALSOFT_DRIVERS=null
cd "$root/build-test"
ctest --output-on-failure -j"$(nproc)" "$@"
