#!/usr/bin/env python3
"""Hostile connections for DURATION seconds, from addresses of the loopback network other than
127.0.0.1 (at most PER_ADDRESS connections each, under the server's per-client cap):
  IDLE connections that send nothing;
  SLOW_HEADERS connections that send a request line and then one header line every 2 s;
  SLOW_BODIES connections that announce a body of 8,000,000 bytes, send all of it but the last
  byte as fast as the server reads, and then wait.
A connection that the server closes or answers is opened again at once, as an attacker would. Every second the connections open are counted.

  hostile.py PORT PATH IDLE SLOW_HEADERS SLOW_BODIES DURATION
Prints: RESULT idle_min=N slow_headers_min=N slow_bodies_min=N opened=N refused_503=N slow_bodies_cut=N
(slow_bodies_cut: slow-body connections that the server closed without a reply while the body
was still coming; one that paused for its last byte longer than the server's 5 s is cut by design)
"""
import asyncio
import sys
import time

PER_ADDRESS = 200
BODY_BYTES = 8_000_000
CHUNK = b"a" * 65536
# The server cuts a body that pauses for longer than this (its grace, 5 s), by design.
PAUSE_ALLOWED = 4.5


class Sources:
    """Hands out source addresses 127.0.0.2, 127.0.0.3, ..., PER_ADDRESS connections each."""
    def __init__(self):
        self.made = 0

    def next(self):
        index = self.made // PER_ADDRESS
        self.made += 1
        return f"127.0.{2 + index // 250}.{2 + index % 250}"


async def hold(kind, port, path, source, deadline, stats):
    while time.monotonic() < deadline:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0))
        except OSError:
            await asyncio.sleep(1)
            continue
        stats["opened"] += 1
        stats[kind] += 1
        last_sent = time.monotonic()
        answered = asyncio.ensure_future(reader.read(4096))
        try:
            if kind == "slow_headers":
                writer.write(f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n".encode())
                line = 0
                while not answered.done() and time.monotonic() < deadline:
                    await asyncio.wait([answered], timeout=2)
                    line += 1
                    writer.write(f"X-Slow-{line}: yes\r\n".encode())
            elif kind == "slow_bodies":
                writer.write((f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              f"Content-Type: application/x-www-form-urlencoded\r\n"
                              f"Content-Length: {BODY_BYTES}\r\n\r\n").encode())
                sent = 0
                while not answered.done() and sent < BODY_BYTES - 1 and time.monotonic() < deadline:
                    part = CHUNK[:min(len(CHUNK), BODY_BYTES - 1 - sent)]
                    writer.write(part)
                    sent += len(part)
                    await asyncio.wait_for(writer.drain(), timeout=max(0.1, deadline - time.monotonic()))
                    last_sent = time.monotonic()
            await asyncio.wait([answered], timeout=max(0.0, deadline - time.monotonic()))
            if answered.done() and not answered.cancelled():
                reply = answered.result()
                if reply.startswith(b"HTTP/1.1 503"):
                    stats["refused_503"] += 1
                elif kind == "slow_bodies" and not reply and time.monotonic() - last_sent < PAUSE_ALLOWED:
                    stats["slow_bodies_cut"] += 1
        except (OSError, asyncio.TimeoutError):
            pass
        finally:
            stats[kind] -= 1
            answered.cancel()
            writer.close()


async def main():
    port, path = int(sys.argv[1]), sys.argv[2]
    idle, slow_headers, slow_bodies, duration = (int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]),
                                                  float(sys.argv[6]))
    deadline = time.monotonic() + duration
    stats = {"opened": 0, "refused_503": 0, "slow_bodies_cut": 0, "idle": 0, "slow_headers": 0, "slow_bodies": 0}
    sources = Sources()
    tasks = []
    for kind, count in (("idle", idle), ("slow_headers", slow_headers), ("slow_bodies", slow_bodies)):
        tasks += [asyncio.ensure_future(hold(kind, port, path, sources.next(), deadline, stats))
                  for _ in range(count)]
    await asyncio.sleep(3)  # all are open
    lows = {kind: stats[kind] for kind in ("idle", "slow_headers", "slow_bodies")}
    print("READY", flush=True)
    while time.monotonic() < deadline - 1:
        await asyncio.sleep(1)
        for kind in lows:
            lows[kind] = min(lows[kind], stats[kind])
    await asyncio.gather(*tasks, return_exceptions=True)
    print(f"RESULT idle_min={lows['idle']} slow_headers_min={lows['slow_headers']} "
          f"slow_bodies_min={lows['slow_bodies']} opened={stats['opened']} refused_503={stats['refused_503']} "
          f"slow_bodies_cut={stats['slow_bodies_cut']}",
          flush=True)


asyncio.run(main())
