"""Writes the game's sounds to assets/sounds, synthesised here as 16-bit mono WAV: the click, the
cheer of a finished picture and the game's own background music, a short loop that joins its end
to its start without a seam.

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


def note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def pluck(mix, start, seconds, midi, level, decay):
    """A soft plucked tone added into `mix` from sample `start`; what runs past the end wraps
    round to the start, so the loop's last notes ring on into its first bar."""
    hz = note_hz(midi)
    for i in range(int(seconds * RATE)):
        t = i / RATE
        envelope = min(1.0, t / 0.008) * math.exp(-t * decay)
        phase = 2 * math.pi * hz * t
        value = math.sin(phase) + 0.2 * math.sin(2 * phase) + 0.05 * math.sin(3 * phase)
        mix[(start + i) % len(mix)] += level * envelope * value


def music_loop(bpm=88, chords=((60, 64, 67, 72), (57, 60, 64, 69), (53, 57, 60, 65), (55, 59, 62, 67)),
               pattern=(0, 2, 1, 2, 3, 2, 1, 2), volume=0.5):
    """Four bars of a gentle arpeggio over a bass note per bar, in C major: C, Am, F, G."""
    eighth = 30.0 / bpm
    bar = int(round(8 * eighth * RATE))
    mix = [0.0] * (bar * len(chords))
    for b, chord in enumerate(chords):
        pluck(mix, b * bar, 8 * eighth, chord[0] - 12, 0.5, 0.9)
        for n, tone in enumerate(pattern):
            pluck(mix, b * bar + int(round(n * eighth * RATE)), 3 * eighth, chord[tone], 0.28, 3.0)
    peak = max(abs(v) for v in mix) or 1.0
    return [int(round(v / peak * volume * 32767)) for v in mix]


def cheer(notes=(72, 76, 79, 84), step=0.11, ring=0.9, volume=0.55):
    """A bright rising arpeggio, C E G C, its last note ringing on with a sparkle an octave up."""
    last = (len(notes) - 1) * step
    mix = [0.0] * int(RATE * (last + ring))
    for n, midi in enumerate(notes):
        final = n == len(notes) - 1
        start = int(round(n * step * RATE))
        seconds = min(ring if final else 2.5 * step, len(mix) / RATE - n * step)
        pluck(mix, start, seconds, midi, 0.5, 3.5 if final else 9.0)
        if final:
            pluck(mix, start, seconds, midi + 12, 0.18, 5.0)
    fade = int(0.05 * RATE)  # the tail ends in silence rather than a click
    for i in range(fade):
        mix[len(mix) - 1 - i] *= i / fade
    peak = max(abs(v) for v in mix) or 1.0
    return [int(round(v / peak * volume * 32767)) for v in mix]


def write(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    with wave.open(os.path.join(SOUNDS, name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    write("click.wav", pop())
    write("cheer.wav", cheer())
    write("music_bk.wav", music_loop())
