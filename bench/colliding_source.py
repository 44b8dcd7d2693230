#!/usr/bin/env python3
"""Writes two string source files of 16,381 distinct 64-byte lines for the
benchmark: colliding.txt, whose lines all shared one value of the tool set's
former, unkeyed text hash (its rounds can be undone, so anyone could aim
texts at one value), and random.txt, random printable lines of the same
shape. The programs must take about as long on each.

  bench/colliding_source.py FOLDER
"""
import random
import struct
import sys

P1 = 0x9E3779B185EBCA87
P2 = 0xC2B2AE3D27D4EB4F
MASK = (1 << 64) - 1
COUNT = 16381


def lane_round(lane, word):
    x = (lane + word * P2) & MASK
    return ((((x << 31) | (x >> 33)) & MASK) * P1) & MASK


def usable(c):
    return 32 < c < 127 and chr(c) not in '"\\%'


ALPHABET = bytes(c for c in range(128) if usable(c))


def word(text, at):
    return struct.unpack("<Q", bytes(text[at:at + 8]))[0]


def main():
    folder = sys.argv[1]
    rng = random.Random(7)
    first = bytearray(rng.choice(ALPHABET) for _ in range(64))
    inverse = pow(P2, -1, 1 << 64)
    ways = 1
    while ways * ways < COUNT:
        ways += 1
    # Lane k takes bytes 8k to 8k + 7 of each 32-byte block; n ways for
    # lane 0 and n for lane 1 give n * n texts.
    lanes = []
    for lane, start in ((0, (P1 + P2) & MASK), (1, P2)):
        state = lane_round(start, word(first, 8 * lane))
        second = word(first, 32 + 8 * lane)
        found = {bytes(first[8 * lane:8 * lane + 8]): bytes(first[32 + 8 * lane:40 + 8 * lane])}
        while len(found) < ways:
            head = bytes(rng.choice(ALPHABET) for _ in range(8))
            tail = struct.pack("<Q", (second + (state - lane_round(start, word(head, 0))) * inverse) & MASK)
            if all(usable(c) for c in tail) and head not in found:
                found[head] = tail
        lanes.append(list(found.items()))
    texts = []
    for a_head, a_tail in lanes[0]:
        for b_head, b_tail in lanes[1]:
            if len(texts) == COUNT:
                break
            text = bytearray(first)
            text[0:8], text[32:40], text[8:16], text[40:48] = a_head, a_tail, b_head, b_tail
            texts.append(bytes(text))
    shuffled = [bytes(rng.choice(ALPHABET) for _ in range(64)) for _ in range(COUNT)]
    for name, lines in (("colliding", texts), ("random", shuffled)):
        with open(f"{folder}/{name}.txt", "wb") as out:
            out.write(f"{name}.tbl\r\n{COUNT}\r\n".encode())
            out.write(b"".join(line + b"\r\n" for line in lines))


main()
