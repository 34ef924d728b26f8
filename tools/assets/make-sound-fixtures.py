#!/usr/bin/env python3
"""Writes the Ogg Vorbis fixture of the sound tests: tests/fixtures/sounds/tone.ogg.

A 440 Hz sine, mono, 22,050 Hz, 1.5 s (33,075 samples) at half scale, encoded at the lowest
quality so the file stays a few kilobytes. The encoder is Debian's vorbis-tools (`oggenc`),
needed only to run this script (`apt-get install vorbis-tools`); the build and CI read the
committed file and need no encoder. A fixed serial number keeps the output the same run to run.
WAV files the tests write themselves. The other .ogg files beside it are not made here: they are
inputs that fuzzing the length reader found, kept byte for byte.

Usage: python3 tools/assets/make-sound-fixtures.py
"""

import math
import pathlib
import struct
import subprocess
import tempfile
import wave

RATE = 22050  # Hz
SAMPLES = 33075  # 1.5 s
PITCH = 440.0  # Hz

root = pathlib.Path(__file__).resolve().parents[2]
out = root / "tests" / "fixtures" / "sounds" / "tone.ogg"

with tempfile.TemporaryDirectory() as tmp:
    source = pathlib.Path(tmp) / "tone.wav"
    with wave.open(str(source), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", round(16383 * math.sin(2 * math.pi * PITCH * i / RATE))) for i in range(SAMPLES)))
    out.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["oggenc", "--quiet", "--quality", "0", "--serial", "1", "--discard-comments",
                    "--output", str(out), str(source)], check=True)

print(f"{out.relative_to(root)}: {out.stat().st_size} bytes")
