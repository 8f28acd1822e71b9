#!/bin/sh
# Runs one fuzz target for a bounded time: new inputs go to a scratch corpus
# in the build tree, the committed seeds are only read.
# usage: run-fuzzer.sh TARGET SCRATCH SEEDS [libFuzzer options...]
set -eu
target=$1 scratch=$2 seeds=$3
shift 3
mkdir -p "$scratch"
exec "$target" "$scratch" "$seeds" "$@"
