#!/usr/bin/env bash
# Re-records the replay of every level (tests/replays/*.input) and the shop's road
# (tests/shop_road/run1.input) after a change that alters play on
# purpose: the bot flies each level again, and each file keeps the seed, the final score and the
# checksum of the final dump that the replay test checks. Commit them with the change, saying why.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh" kestrava kestrava_tests
cd "$here"
KESTRAVA_RECORD_REPLAYS=1 build/release/tests/kestrava_tests --gtest_filter='EveryLevel/Replay.*' --gtest_brief=1
# The shop's road flies level 1-1 on its way to the shop, so it is recorded again with the levels.
KESTRAVA_RECORD_SHOP_ROAD=1 build/release/tests/kestrava_tests --gtest_filter='ShopRoad.*' --gtest_brief=1
git -C "$here" status --short tests/replays tests/shop_road
