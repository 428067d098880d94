#!/usr/bin/env python3
"""A normal client beside a load: every PROBE_EVERY seconds for DURATION seconds, one request on a
new connection from 127.0.0.1, timed to its full reply. A reply counts as answered when it is a 200
holding EXPECT (default: any 200).

  probe.py PORT PATH BODY DURATION [EXPECT]
Prints: RESULT probes=N answered=N max_ms=X p50_ms=X p99_ms=X
"""
import socket
import sys
import time

PROBE_EVERY = 0.1


def probe(port, path, body):
    start = time.monotonic()
    reply = b""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall((f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                       f"Content-Type: application/x-www-form-urlencoded\r\n"
                       f"Content-Length: {len(body)}\r\n\r\n").encode() + body)
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                reply += chunk
    except OSError:
        pass
    return (time.monotonic() - start) * 1000, reply


def main():
    port, path, body, duration = int(sys.argv[1]), sys.argv[2], sys.argv[3].encode(), float(sys.argv[4])
    expect = sys.argv[5].encode() if len(sys.argv) > 5 else b""
    deadline = time.monotonic() + duration
    times, answered = [], 0
    while time.monotonic() < deadline:
        ms, reply = probe(port, path, body)
        times.append(ms)
        answered += reply.startswith(b"HTTP/1.1 200") and expect in reply
        time.sleep(PROBE_EVERY)
    times.sort()
    print(f"RESULT probes={len(times)} answered={answered} max_ms={times[-1]:.1f} "
          f"p50_ms={times[len(times) // 2]:.1f} p99_ms={times[min(len(times) - 1, len(times) * 99 // 100)]:.1f}")


main()
