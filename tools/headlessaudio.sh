#!/usr/bin/env bash
# The program run headless on a copy of the sample world writes the sound it would play into the
# WAV file QV_HEADLESS_AUDIO names: from start-up on it holds the sample world's music.
# Usage: tools/headlessaudio.sh <quorvane binary> <data folder>
set -euo pipefail
binary=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data/." "$work/"
cd "$work"
QV_HEADLESS_FRAMES=120 QV_HEADLESS_AUDIO="$work/out.wav" QV_MESSAGEBOX_ANSWERS=ignore \
  timeout 60 "$binary" WINDOWED >out.log 2>&1 || { echo "headless audio: the program failed"; cat out.log; exit 1; }
python3 - "$work/out.wav" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
if len(d) < 44 or d[:4] != b'RIFF' or d[8:12] != b'WAVE':
    sys.exit('headless audio: no WAV file written')
rate, = struct.unpack('<I', d[24:28])
size = min(struct.unpack('<I', d[40:44])[0], len(d) - 44) // 2
samples = struct.unpack('<%dh' % size, d[44:44 + 2 * size])
loud = sum(1 for s in samples if abs(s) > 100)
print('headless audio: %d Hz, %.2f s, %d loud samples' % (rate, len(samples) / 2.0 / rate, loud))
sys.exit(0 if rate == 48000 and loud > rate // 10 else 1)
EOF
