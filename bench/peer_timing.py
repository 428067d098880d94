"""Timing for the Pillow sides of the side-by-side benchmarks, as Google Benchmark times ours.

A sample is the mean processor time of a batch of calls that together take at least MIN_SECONDS,
the batch grown as Google Benchmark grows its iterations; the median is over REPETITIONS samples.
Processor time, so that other programs sharing the core do not count.
"""

import statistics
import time


def median_ms(call, repetitions, min_seconds):
    call()  # warm-up
    batch = 1
    while True:
        start = time.process_time()
        for _ in range(batch):
            call()
        total = time.process_time() - start
        if total >= min_seconds:
            break
        grown = int(batch * 1.4 * min_seconds / total) + 1 if total > 0 else batch * 10
        batch = min(grown, batch * 10)
    samples = []
    for _ in range(repetitions):
        start = time.process_time()
        for _ in range(batch):
            call()
        samples.append((time.process_time() - start) / batch)
    return statistics.median(samples) * 1e3
