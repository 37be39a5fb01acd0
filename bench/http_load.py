#!/usr/bin/env python3
"""Load on the local web server (yubHttpServer), on the loopback address only.

    bench/http_load.py SERVER [--seconds S] [--clients N]

Starts SERVER (a built yubHttpServer) on a free port of 127.0.0.1 over a web root made in a
temporary folder, and while it serves, keeps up what a hostile or careless client does:
48 idle connections, 8 clients trickling a request head a byte a second, and two clients
asking again and again for a page that loops for ever (then once more without that page);
in the last rounds 500 connections, half idle and half trickling, each opened again as soon as
the server closes it (more than the server serves at once: it closes one that has waited
longest for a request to make room for a new one), once alone and once with the two looping
clients.
Then, for keep-alive connections and for a new connection per request, N client processes
ask for a small static file and then for a small page for S seconds each (every client at
most 100,000 requests), and it
prints requests per second, errors (an answer other than 200), requests closed with no
answer at all, the median and 99th-percentile latency of the answered ones, and the server's
memory (resident now and at its peak). At the end it sends
SIGTERM and reports how long the server took to end. Not a test: nothing here fails.
"""
import argparse
import http.client
import multiprocessing
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HOST = "127.0.0.1"
MAX_REQUESTS = 100_000  # per client and run: the load is bounded in count as well as in time
HELD = 500  # connections held open in the last round


def make_root(folder):
    with open(os.path.join(folder, "a.txt"), "wb") as f:
        f.write(b"x" * 1024)
    with open(os.path.join(folder, "page.yubx"), "wb") as f:
        f.write(b"<% setSep ''; $i = 0; while ($i < 10) { print $i; $i++; } %>")
    with open(os.path.join(folder, "loop.yubx"), "wb") as f:
        f.write(b"<% while (1) { } %>")


def memory_of(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0]) // 1024
    return fields.get("VmRSS", 0), fields.get("VmHWM", 0)


def client(port, path, keep_alive, seconds, results):
    latencies, errors, unanswered = [], 0, 0
    end = time.monotonic() + seconds
    conn = None
    headers = {} if keep_alive else {"Connection": "close"}
    while time.monotonic() < end and len(latencies) + errors + unanswered < MAX_REQUESTS:
        start = time.perf_counter()
        answered = False
        try:
            if conn is None:
                conn = http.client.HTTPConnection(HOST, port, timeout=30)
            conn.request("GET", path, headers=headers)
            answer = conn.getresponse()
            answered = True
            answer.read()
            ok = answer.status == 200
            if not keep_alive or answer.getheader("Connection", "") == "close":
                conn.close()
                conn = None
        except OSError:
            ok = False
            if conn is not None:
                conn.close()
            conn = None
        if ok:
            latencies.append(time.perf_counter() - start)
        elif answered:
            errors += 1
        else:
            unanswered += 1
    if conn is not None:
        conn.close()
    results.put((latencies, errors, unanswered))


def run(port, server_pid, path, keep_alive, seconds, clients):
    results = multiprocessing.Queue()
    workers = [multiprocessing.Process(target=client, args=(port, path, keep_alive, seconds, results))
               for _ in range(clients)]
    start = time.monotonic()
    for w in workers:
        w.start()
    collected = [results.get() for _ in workers]
    for w in workers:
        w.join()
    elapsed = time.monotonic() - start
    latencies = sorted(l for got, _, _ in collected for l in got)
    errors = sum(e for _, e, _ in collected)
    unanswered = sum(u for _, _, u in collected)
    rss, peak = memory_of(server_pid)
    def pick(q):
        return latencies[min(len(latencies) - 1, int(q * len(latencies)))] * 1000 if latencies else float("nan")
    print(f"{path:<11} {'keep-alive' if keep_alive else 'close':<10} {len(latencies) / elapsed:>9.0f} "
          f"{errors:>7} {unanswered:>10} {pick(0.5):>8.2f} {pick(0.99):>8.2f} {rss:>7} {peak:>7}",
          flush=True)


LOOPERS = 2  # clients asking for the looping page, each again as soon as it is answered


def looping_clients(port, stop):
    """LOOPERS clients asking for a page that loops for ever until stop is set; the threads."""
    def loop_page():
        while not stop.is_set():
            try:
                conn = http.client.HTTPConnection(HOST, port, timeout=60)
                conn.request("GET", "/loop.yubx")
                conn.getresponse().read()
                conn.close()
            except OSError:
                pass
    loopers = [threading.Thread(target=loop_page, daemon=True) for _ in range(LOOPERS)]
    for looper in loopers:
        looper.start()
    return loopers


def hostile_clients(port, stop, with_loop):
    """Idle and trickling connections, and with_loop the looping clients, until stop is set."""
    idle = [socket.create_connection((HOST, port)) for _ in range(48)]
    slow = [socket.create_connection((HOST, port)) for _ in range(8)]
    for s in slow:
        s.sendall(b"GET /a.txt HTTP/1.1\r\n")
    loopers = looping_clients(port, stop) if with_loop else []
    while not stop.wait(1.0):
        for i, s in enumerate(slow):
            try:
                s.sendall(b"X")
            except OSError:  # cut off by the server's read timeout: come back
                s.close()
                slow[i] = socket.create_connection((HOST, port))
                slow[i].sendall(b"GET /a.txt HTTP/1.1\r\n")
    for s in idle + slow:
        s.close()
    for looper in loopers:
        looper.join()  # its page ends within the server's page time


def held_connections(port, stop, count, counts):
    """count connections, half idle and half trickling a request head a byte a second, each
    opened again as soon as the server closes it, until stop is set; counts["reopened"]
    tells how often."""
    import selectors
    begun = b"GET /a.txt HTTP/1.1\r\nHost: loc"
    chooser = selectors.DefaultSelector()

    def open_one(i):
        while not stop.is_set():
            try:
                s = socket.create_connection((HOST, port), timeout=30)
                if i % 2:
                    s.sendall(begun)
                s.setblocking(False)
                chooser.register(s, selectors.EVENT_READ, i)
                return s
            except OSError:
                time.sleep(0.01)
        return None

    held = [open_one(i) for i in range(count)]
    next_trickle = time.monotonic() + 1.0
    while not stop.is_set():
        for key, _ in chooser.select(timeout=0.05):
            i = key.data
            try:
                data = key.fileobj.recv(4096)
            except OSError:
                data = b""
            if not data:  # closed by the server: come back at once
                chooser.unregister(key.fileobj)
                key.fileobj.close()
                held[i] = open_one(i)
                counts["reopened"] += 1
        if time.monotonic() >= next_trickle:
            next_trickle += 1.0
            for i in range(1, count, 2):
                try:
                    if held[i] is not None:
                        held[i].send(b"X")
                except OSError:
                    pass  # the select above sees the close
    for s in held:
        if s is not None:
            s.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--clients", type=int, default=4)
    args = parser.parse_args()
    args.seconds = min(args.seconds, 60.0)
    args.clients = max(1, min(args.clients, 32))

    with tempfile.TemporaryDirectory() as root:
        make_root(root)
        server = subprocess.Popen([args.server, "--port", "0", "--root", root],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            line = server.stdout.readline().decode()
            port = int(line.rsplit(":", 1)[1].strip(" /\n"))
            print(f"{'path':<11} {'mode':<10} {'req/s':>9} {'errors':>7} {'unanswered':>10} {'p50 ms':>8} "
                  f"{'p99 ms':>8} {'RSS MB':>7} {'peak MB':>7}")
            for with_loop in (True, False):
                print("-- 48 idle and 8 trickling clients" +
                      (f", {LOOPERS} clients asking for a page looping for ever" if with_loop else ""))
                stop = threading.Event()
                hostile = threading.Thread(target=hostile_clients, args=(port, stop, with_loop), daemon=True)
                hostile.start()
                time.sleep(0.5)  # let the idle, slow and looping clients take their places
                for path in ("/a.txt", "/page.yubx"):
                    for keep_alive in (True, False):
                        run(port, server.pid, path, keep_alive, args.seconds, args.clients)
                stop.set()
                hostile.join()
            for with_loop in (False, True):
                print(f"-- {HELD} idle and trickling connections held, each opened again when closed" +
                      (f", {LOOPERS} clients asking for a page looping for ever" if with_loop else ""))
                stop = threading.Event()
                counts = {"reopened": 0}
                holder = threading.Thread(target=held_connections, args=(port, stop, HELD, counts),
                                          daemon=True)
                holder.start()
                loopers = looping_clients(port, stop) if with_loop else []
                time.sleep(2.0)  # let them take (and churn through) the server's places
                for path in ("/a.txt", "/page.yubx"):
                    for keep_alive in (True, False):
                        run(port, server.pid, path, keep_alive, args.seconds, args.clients)
                stop.set()
                holder.join()
                for looper in loopers:
                    looper.join()
                print(f"held connections closed by the server and opened again: {counts['reopened']}")
            began = time.monotonic()
            server.send_signal(signal.SIGTERM)
            code = server.wait(timeout=30)
            print(f"SIGTERM: ended in {time.monotonic() - began:.2f} s with status {code}")
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
