"""Writes the game's sounds to assets/sounds: short tones synthesised here, as 16-bit mono WAV.

Run from anywhere: python3 assets/tools/sounds.py
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "sounds")
RATE = 22050


def pop(seconds=0.06, start_hz=1400.0, end_hz=700.0, volume=0.45):
    """A soft 'pop': a falling tone with a quick attack and an exponential fade."""
    frames = []
    phase = 0.0
    count = int(RATE * seconds)
    for i in range(count):
        t = i / count
        hz = start_hz + (end_hz - start_hz) * t
        phase += 2 * math.pi * hz / RATE
        envelope = min(1.0, i / (RATE * 0.003)) * math.exp(-5.0 * t)
        frames.append(int(32767 * volume * envelope * math.sin(phase)))
    return frames


def write(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    with wave.open(os.path.join(SOUNDS, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    write("click.wav", pop())
