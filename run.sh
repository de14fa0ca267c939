#!/usr/bin/env bash
# Runs the game. The desktop runner is not built yet.
echo "run.sh: the desktop runner is not available yet" >&2
exit 1
