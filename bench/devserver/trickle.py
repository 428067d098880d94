#!/usr/bin/env python3
"""Slow-header load: COUNT connections each send a request line and then one header line every
INTERVAL seconds, never finishing the header; a connection that the server closes is opened again.
Meanwhile a normal request goes out every PROBE_EVERY seconds on a new connection and its time to
the full reply is measured. Loopback only; stops by itself after DURATION seconds.

  trickle.py PORT PATH BODY [COUNT=64] [DURATION=12] [INTERVAL=2]
Prints: RESULT probes=N answered=N max_ms=X p50_ms=X trickling=N cut_by_server=N
"""
import asyncio
import sys
import time

HOST = "127.0.0.1"
PROBE_EVERY = 0.25


async def trickler(port, path, interval, deadline, stats):
    while time.monotonic() < deadline:
        try:
            reader, writer = await asyncio.open_connection(HOST, port)
        except OSError:
            await asyncio.sleep(0.1)
            continue
        stats["open"] += 1
        try:
            writer.write(f"POST {path} HTTP/1.1\r\nHost: {HOST}\r\n".encode())
            await writer.drain()
            line = 0
            while time.monotonic() < deadline:
                try:
                    data = await asyncio.wait_for(reader.read(4096), timeout=interval)
                    if not data:  # the server gave up on us
                        stats["cut"] += 1
                        break
                except asyncio.TimeoutError:
                    line += 1
                    writer.write(f"X-Trickle-{line}: slow\r\n".encode())
                    await writer.drain()
        except (ConnectionError, OSError):
            stats["cut"] += 1
        finally:
            stats["open"] -= 1
            writer.close()


async def probe(port, path, body):
    start = time.monotonic()
    reader, writer = await asyncio.open_connection(HOST, port)
    writer.write((f"POST {path} HTTP/1.1\r\nHost: {HOST}\r\nConnection: close\r\n"
                  f"Content-Type: application/x-www-form-urlencoded\r\n"
                  f"Content-Length: {len(body)}\r\n\r\n").encode() + body)
    await writer.drain()
    reply = await reader.read()
    writer.close()
    ok = reply.startswith(b"HTTP/1.1 200")
    return (time.monotonic() - start) * 1000, ok


async def main():
    port, path, body = int(sys.argv[1]), sys.argv[2], sys.argv[3].encode()
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 64
    duration = float(sys.argv[5]) if len(sys.argv) > 5 else 12
    interval = float(sys.argv[6]) if len(sys.argv) > 6 else 2
    deadline = time.monotonic() + duration
    stats = {"open": 0, "cut": 0}
    tricklers = [asyncio.create_task(trickler(port, path, interval, deadline, stats)) for _ in range(count)]
    await asyncio.sleep(1)  # every trickler is connected and has begun its header
    times, answered, trickling = [], 0, []
    while time.monotonic() < deadline - 0.5:
        trickling.append(stats["open"])
        try:
            ms, ok = await asyncio.wait_for(probe(port, path, body), timeout=5)
        except (asyncio.TimeoutError, OSError):
            ms, ok = 5000.0, False
        times.append(ms)
        answered += ok
        await asyncio.sleep(PROBE_EVERY)
    await asyncio.gather(*tricklers)
    times.sort()
    print(f"RESULT probes={len(times)} answered={answered} max_ms={times[-1]:.1f} "
          f"p50_ms={times[len(times) // 2]:.1f} trickling={min(trickling)} cut_by_server={stats['cut']}")


asyncio.run(main())
