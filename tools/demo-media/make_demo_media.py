#!/usr/bin/env python3
"""Writes the demo media of the welcome playlist into resources/data/demo/.

Everything is synthesised here from arithmetic: no recording, sample or
score of anyone else is used, so the files may be shipped freely. The MP3 is
encoded by the `lame` program from a tone rendered here (started with an
argument vector). Run it again to rebuild the files; the output is the same
each time.

    python3 tools/demo-media/make_demo_media.py [output folder]
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "data", "demo"))


def note_hz(midi_key):
    return 440.0 * 2.0 ** ((midi_key - 69) / 12.0)


def write_wave(path, samples, rate):
    """Mono 16-bit PCM from floats in -1..1."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for s in samples:
            v = max(-1.0, min(1.0, s))
            frames += struct.pack("<h", int(round(v * 32000)))
        w.writeframes(bytes(frames))


def bell(rate, hz, seconds, start, out, level=0.35):
    """Adds a decaying bell-like tone (a sine with two soft partials)."""
    first = int(start * rate)
    count = int(seconds * rate)
    for i in range(count):
        if first + i >= len(out):
            break
        t = i / rate
        env = math.exp(-3.2 * t) * min(1.0, t * 200.0)
        v = (math.sin(2 * math.pi * hz * t)
             + 0.35 * math.sin(2 * math.pi * 2.0 * hz * t)
             + 0.12 * math.sin(2 * math.pi * 3.01 * hz * t))
        out[first + i] += level * env * v / 1.47


def make_jingle(path):
    # A rising C major arpeggio ending on a held chord: the "welcome" chime.
    rate = 11025
    total = 2.0
    out = [0.0] * int(total * rate)
    for k, key in enumerate([72, 76, 79]):
        bell(rate, note_hz(key), 1.8 - 0.15 * k, 0.15 * k, out, 0.3)
    for key in (72, 76, 79, 84):
        bell(rate, note_hz(key), 1.5, 0.45, out, 0.18)
    write_wave(path, out, rate)


def make_mp3(path):
    # A slow two-voice tune rendered here, then encoded by lame.
    rate = 22050
    melody = [(67, 0.5), (72, 0.5), (74, 0.5), (76, 1.0), (74, 0.5), (72, 0.5),
              (71, 0.5), (72, 1.5), (69, 0.5), (71, 0.5), (72, 0.5), (74, 1.0),
              (72, 0.5), (71, 0.5), (67, 0.5), (72, 2.0)]
    total = sum(d for _, d in melody) + 1.5
    out = [0.0] * int(total * rate)
    t = 0.0
    for key, dur in melody:
        bell(rate, note_hz(key), dur + 1.0, t, out, 0.32)
        bell(rate, note_hz(key - 24), dur + 0.6, t, out, 0.12)
        t += dur
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "tune.wav")
        write_wave(source, out, rate)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "48", "--resample", "22.05",
                        "--tt", "Petite valse", "--ta", "Sonolux", "--tl", "Sonolux demo",
                        "--ty", "2026", "--add-id3v2", "--pad-id3v2",
                        source, path], check=True)
        # lame adds an ID3v1 tag too (title, artist, album, year).


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def midi_track(events):
    """events: (tick, bytes) in any order; an end-of-track is added."""
    data = bytearray()
    last = 0
    for tick, body in sorted(events, key=lambda e: e[0]):
        data += vlq(tick - last) + body
        last = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def make_midi(path):
    # "Au clair de la lune", a traditional French song in the public domain,
    # with a plain bass line.
    tpq = 480
    melody = [60, 60, 60, 62, 64, 62, 60, 64, 62, 62, 60,
              60, 60, 60, 62, 64, 62, 60, 64, 62, 62, 60]
    lengths = [1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 4,
               1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 4]
    meta = [(0, b"\xff\x03" + vlq(len(b"Au clair de la lune")) + b"Au clair de la lune"),
            (0, b"\xff\x02" + vlq(len(b"Traditional, arranged for Sonolux"))
             + b"Traditional, arranged for Sonolux"),
            (0, b"\xff\x51\x03" + (500000).to_bytes(3, "big"))]  # 120 BPM
    tune = [(0, b"\xc0\x0b")]  # vibraphone
    bass = [(0, b"\xc1\x20")]  # acoustic bass
    tick = 0
    for key, beats in zip(melody, lengths):
        dur = beats * tpq
        tune.append((tick, bytes([0x90, key + 12, 96])))
        tune.append((tick + dur - 30, bytes([0x80, key + 12, 0])))
        tick += dur
    for bar in range(tick // (tpq * 4)):
        root = [48, 48, 43, 48, 48, 48, 43, 48][bar % 8]
        start = bar * tpq * 4
        for beat in (0, 2):
            b = start + beat * tpq
            bass.append((b, bytes([0x91, root, 80])))
            bass.append((b + tpq * 2 - 40, bytes([0x81, root, 0])))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, tpq)
    with open(path, "wb") as f:
        f.write(header + midi_track(meta) + midi_track(tune) + midi_track(bass))


PERIODS = {  # ProTracker periods, octaves 1-3
    "C-1": 856, "D-1": 762, "E-1": 678, "F-1": 640, "G-1": 570, "A-1": 508, "B-1": 453,
    "C-2": 428, "D-2": 381, "E-2": 339, "F-2": 320, "G-2": 285, "A-2": 254, "B-2": 226,
    "C-3": 214, "D-3": 190, "E-3": 170, "F-3": 160, "G-3": 143, "A-3": 127, "B-3": 113,
}


def mod_cell(note, sample, effect=0, param=0):
    if note is None:
        return b"\x00\x00\x00\x00"
    period = PERIODS[note]
    return bytes([(sample & 0xF0) | (period >> 8), period & 0xFF,
                  ((sample & 0x0F) << 4) | (effect & 0x0F), param & 0xFF])


def make_mod(path):
    # A 4-channel ProTracker module: a square lead, a triangle bass and a
    # noise hat, all made of a few hand-computed bytes.
    def sample_header(name, data, loop_start, loop_len, volume=48):
        return (name.encode("ascii")[:22].ljust(22, b"\x00")
                + struct.pack(">HBBHH", len(data) // 2, 0, volume,
                              loop_start // 2, max(1, loop_len // 2)))

    square = bytes([0x30] * 16 + [0xD0] * 16)
    triangle = bytes(((i * 16) if i < 8 else (256 - (i - 8) * 16)) & 0xFF
                     for i in range(16))
    triangle = bytes((b - 64) & 0xFF for b in triangle) * 2
    seed = 12345
    noise = bytearray()
    for i in range(512):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        level = int(70 * math.exp(-i / 90.0))
        noise.append(((seed >> 16) % (2 * level + 1) - level) & 0xFF if level else 0)
    samples = [("Sonolux lead", square, 0, len(square), 40),
               ("Sonolux bass", triangle, 0, len(triangle), 56),
               ("Sonolux hat", bytes(noise), 0, 2, 32)]

    header = b"Sonolux chip".ljust(20, b"\x00")
    for name, data, ls, ll, vol in samples:
        header += sample_header(name, data, ls, ll, vol)
    for i in range(31 - len(samples)):
        header += sample_header("made by Sonolux demo" if i == 0 else "", b"", 0, 0, 0)
    header += bytes([1, 127]) + bytes([0] + [0] * 127) + b"M.K."

    lead = ["C-3", None, "E-3", None, "G-3", None, "E-3", None,
            "F-3", None, "A-3", None, "G-3", None, None, None,
            "E-3", None, "G-3", None, "C-3", None, "E-3", None,
            "D-3", None, "F-3", None, "E-3", None, None, None]
    bass = ["C-1", None, None, None, "C-2", None, None, None,
            "F-1", None, None, None, "G-1", None, None, None]
    pattern = bytearray()
    for row in range(64):
        cells = [mod_cell(lead[row % 32], 1, 0xC, 40) if lead[row % 32] else mod_cell(None, 0),
                 mod_cell(bass[row % 16], 2) if bass[row % 16] else mod_cell(None, 0),
                 mod_cell("C-3", 3) if row % 4 == 2 else mod_cell(None, 0),
                 mod_cell(None, 0)]
        if row == 0:
            cells[3] = bytes([0, 0, 0x0F, 6])  # speed 6 (125 BPM: 7.68 s per pattern)
        pattern += b"".join(cells)
    body = header + bytes(pattern)
    for _, data, _, _, _ in samples:
        body += data
    with open(path, "wb") as f:
        f.write(body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    os.makedirs(out, exist_ok=True)
    make_jingle(os.path.join(out, "jingle.wav"))
    make_mp3(os.path.join(out, "petite-valse.mp3"))
    make_midi(os.path.join(out, "au-clair-de-la-lune.mid"))
    make_mod(os.path.join(out, "sonolux-chip.mod"))


if __name__ == "__main__":
    main()
