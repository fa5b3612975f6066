#!/usr/bin/env python3
"""Stands between a host and one device of the virtual HID bus and keeps
what passes: for the n-th connection, OUT/n.out holds the host's output
reports (65 bytes each) and OUT/n.in the device's input reports (64 bytes
each). The device's presence is mirrored, so a device that restarts (its
files gone for a while) does so for the host as well.

    record_bus.py DEVICE_DIR HOST_DIR ID OUT

Runs until it is sent SIGTERM."""
import os
import select
import shutil
import signal
import socket
import sys
import time

device_dir, host_dir, dev_id, out_dir = sys.argv[1:5]
device_json = os.path.join(device_dir, dev_id + ".json")
device_sock = os.path.join(device_dir, dev_id + ".sock")
host_json = os.path.join(host_dir, dev_id + ".json")
host_sock = os.path.join(host_dir, dev_id + ".sock")
os.makedirs(out_dir, exist_ok=True)

stopping = False


def stop(*_):
    global stopping
    stopping = True


signal.signal(signal.SIGTERM, stop)

listener = None
sessions = 0


def take_down():
    global listener
    if listener:
        listener.close()
        listener = None
    for p in (host_json, host_sock):
        if os.path.exists(p):
            os.remove(p)


def bring_up():
    global listener
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(host_sock)
    listener.listen(1)
    # As the bus asks: listening before the identity is there.
    shutil.copyfile(device_json, host_json + ".tmp")
    os.replace(host_json + ".tmp", host_json)


def relay(host):
    global sessions
    sessions += 1
    device = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        device.connect(device_sock)
    except OSError:
        host.close()
        return
    with open(os.path.join(out_dir, "%d.out" % sessions), "wb") as out, \
            open(os.path.join(out_dir, "%d.in" % sessions), "wb") as into:
        while not stopping:
            ready, _, _ = select.select([host, device], [], [], 0.2)
            done = False
            for s in ready:
                data = s.recv(4096)
                if not data:
                    done = True
                    break
                if s is host:
                    out.write(data)
                    device.sendall(data)
                else:
                    into.write(data)
                    host.sendall(data)
            if done:
                break
    device.close()
    host.close()


while not stopping:
    present = os.path.exists(device_json)
    if present and not listener:
        bring_up()
    elif not present and listener:
        take_down()
    if listener:
        ready, _, _ = select.select([listener], [], [], 0.05)
        if ready:
            host, _ = listener.accept()
            relay(host)
            # The device may have restarted meanwhile: look again.
            if not os.path.exists(device_json):
                take_down()
    else:
        time.sleep(0.05)
take_down()
