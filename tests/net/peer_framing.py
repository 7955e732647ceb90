"""Framing shared by the peer scripts beside this file: a 4-byte little-endian length that
counts itself, then the payload, as the engine expects."""
import struct

HOST = "127.0.0.1"
TIMEOUT = 20


def frame(payload):
    return struct.pack("<i", len(payload) + 4) + payload


def receive_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ConnectionError("closed after %d of %d bytes" % (len(data), count))
        data += chunk
    return data


def receive_message(sock):
    prefix = receive_exactly(sock, 4)
    (length,) = struct.unpack("<i", prefix)
    return prefix + receive_exactly(sock, length - 4)
