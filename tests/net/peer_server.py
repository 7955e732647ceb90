#!/usr/bin/env python3
"""A server that is not the engine, for the network tests: peer_server.py PORT_FILE

Listens on the loopback address at a free port and writes the port to PORT_FILE. Takes one
connection, greets it with a framed message, expects one framed message back and answers it
with the payload reversed, then closes. Messages are framed as the engine expects: a 4-byte
little-endian length that counts itself, then the payload. Exits 0 when the engine answered,
1 otherwise; never waits more than TIMEOUT seconds for anything."""
import os
import socket
import sys

# The tests run this from a temporary folder: the shared framing is found beside the script,
# and no bytecode cache is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_framing import HOST, TIMEOUT, frame, receive_message  # noqa: E402


def main():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as listener:
        listener.bind((HOST, 0))
        listener.listen(1)
        listener.settimeout(TIMEOUT)
        # Written whole under another name first, so the reader never sees half a line.
        temporary = sys.argv[1] + ".part"
        with open(temporary, "w") as out:
            out.write("%d\n" % listener.getsockname()[1])
        os.rename(temporary, sys.argv[1])
        connection, _ = listener.accept()
        with connection:
            connection.settimeout(TIMEOUT)
            connection.sendall(frame(b"hello from python"))
            payload = receive_message(connection)[4:]
            connection.sendall(frame(payload[::-1]))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ConnectionError) as error:
        print("peer_server:", error, file=sys.stderr)
        sys.exit(1)
