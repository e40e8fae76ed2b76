"""Listens on host:port for a while so that a server cannot bind there.

Usage: hold_port.py <host> <port> <seconds>. Prints "ready" once listening; the test ends it early.
"""
import socket
import sys
import time

host, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
s = socket.socket(socket.AF_INET6 if ":" in host else socket.AF_INET, socket.SOCK_STREAM)
s.bind((host, port))
s.listen(1)
print("ready", flush=True)
time.sleep(seconds)
