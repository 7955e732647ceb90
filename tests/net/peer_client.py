#!/usr/bin/env python3
"""A client that is not the engine, for the network tests: peer_client.py PORT MODE [COUNT]

Messages are framed as the engine expects: a 4-byte little-endian length that counts itself,
then the payload. Modes:
  echo N   sends N messages (the first in pieces, two at once), expects each one back unchanged
           from the game, then disconnects
  flood N  sends N small numbered messages as fast as it can, then expects the game's count back
Exits 0 when the game answered as expected, 1 otherwise; never waits more than TIMEOUT seconds
for anything."""
import os
import socket
import struct
import sys
import time

# The tests run this from a temporary folder: the shared framing is found beside the script,
# and no bytecode cache is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_framing import HOST, TIMEOUT, frame, receive_message  # noqa: E402


def echo(sock, count):
    messages = [frame(("message %d " % i).encode() + bytes(range(i % 200))) for i in range(count)]
    first = messages[0]
    # The first arrives in pieces: the prefix split, then the payload a byte at a time.
    for piece in [first[:2], first[2:5]] + [first[i:i + 1] for i in range(5, len(first))]:
        sock.sendall(piece)
        time.sleep(0.002)
    if receive_message(sock) != first:
        return 1
    rest = messages[1:]
    # Two at once in one send.
    if len(rest) >= 2:
        sock.sendall(rest[0] + rest[1])
        if receive_message(sock) != rest[0] or receive_message(sock) != rest[1]:
            return 1
        rest = rest[2:]
    for m in rest:
        sock.sendall(m)
        if receive_message(sock) != m:
            return 1
    return 0


def flood(sock, count):
    batch = []
    for i in range(count):
        batch.append(frame(struct.pack("<Q", i)))
        if len(batch) == 1000:
            sock.sendall(b"".join(batch))
            batch = []
    sock.sendall(b"".join(batch))
    reply = receive_message(sock)
    return 0 if reply == frame(struct.pack("<Q", count)) else 1


def main():
    port, mode = int(sys.argv[1]), sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with socket.create_connection((HOST, port), timeout=TIMEOUT) as sock:
        status = {"echo": echo, "flood": flood}[mode](sock, count)
    return status


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ConnectionError) as error:
        print("peer_client:", error, file=sys.stderr)
        sys.exit(1)
