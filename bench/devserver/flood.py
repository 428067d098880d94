#!/usr/bin/env python3
"""A login flood: CONNECTIONS kept-alive connections from 127.0.0.2 post BODY (a login for an
unknown user) one after another as fast as the server answers, for DURATION seconds.

  flood.py PORT PATH BODY CONNECTIONS DURATION
Prints: RESULT replies=N busy_503=N
"""
import asyncio
import sys
import time


async def flood(port, request, deadline, stats):
    while time.monotonic() < deadline:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=("127.0.0.2", 0))
            while time.monotonic() < deadline:
                writer.write(request)
                head = await reader.readuntil(b"\r\n\r\n")
                length = 0
                for line in head.split(b"\r\n"):
                    if line.lower().startswith(b"content-length:"):
                        length = int(line.split(b":")[1])
                await reader.readexactly(length)
                stats["replies"] += 1
                stats["busy_503"] += head.startswith(b"HTTP/1.1 503")
                if b"connection: close" in head.lower():
                    break
            writer.close()
        except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError):
            await asyncio.sleep(0.1)


async def main():
    port, path, body, connections, duration = (int(sys.argv[1]), sys.argv[2], sys.argv[3].encode(),
                                               int(sys.argv[4]), float(sys.argv[5]))
    request = (f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               f"Content-Type: application/x-www-form-urlencoded\r\n"
               f"Content-Length: {len(body)}\r\n\r\n").encode() + body
    deadline = time.monotonic() + duration
    stats = {"replies": 0, "busy_503": 0}
    await asyncio.gather(*(flood(port, request, deadline, stats) for _ in range(connections)))
    print(f"RESULT replies={stats['replies']} busy_503={stats['busy_503']}")


asyncio.run(main())
