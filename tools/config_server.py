#!/usr/bin/env python3
"""Local HTTPS stand-in for the configuration service, for tests.

Listens on 127.0.0.1 with an ephemeral port and prints "PORT <n>" once it is ready. Its folder
(--dir) holds the run's certificates (made with the openssl CLI when missing: a test authority
ca.pem, a server certificate it signed, and stranger-ca.pem, an authority that signed nothing),
plan.json (what to answer, re-read on every request) and requests.jsonl (one line per request
received, written before it is answered). Exits by itself after --timeout seconds. With
--allow-origin ORIGIN its answers carry the CORS header a browser page on ORIGIN needs.

plan.json maps a path to one answer or a list of answers used in turn (the last one repeats):
  {"/nbappeverytime": [{"mode": "close"}, {"status": 200, "fixture": "basic.json"}]}
An answer has "status" (200), "body" (text) or "fixture" (a file under --fixtures), "delay"
(seconds before answering), "until" (a path: the answer waits until a request for that path
arrives, and that request is answered only after this answer is sent, so whoever has the second
answer has had the first) and "mode": "answer" (the default), "silence" (hold the connection and
never answer), "close" (drop the connection unanswered) or "garbage" (bytes that are not HTTP).
"""
import argparse
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

SHUTDOWN = threading.Event()


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(folder, name, stem):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", stem + ".key", "-out", stem + ".pem", "-days", "2", "-subj", "/CN=" + name,
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            cwd=folder)


def make_certificates(folder):
    if os.path.exists(os.path.join(folder, "server.pem")):
        return
    make_authority(folder, "Plinkra Test Authority", "ca")
    make_authority(folder, "Plinkra Stranger Authority", "stranger-ca")
    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1", cwd=folder)
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext", cwd=folder)


class Plan:
    """The answers of plan.json, each path's list walked in turn; a changed file starts over."""

    def __init__(self, folder, fixtures):
        self.path = os.path.join(folder, "plan.json")
        self.fixtures = fixtures
        self.text = None
        self.answers = {}
        self.used = {}
        self.lock = threading.Lock()

    def next(self, path):
        with self.lock:
            try:
                with open(self.path) as f:
                    text = f.read()
            except OSError:
                text = "{}"
            if text != self.text:
                self.text, self.answers, self.used = text, json.loads(text), {}
            entry = self.answers.get(path)
            if entry is None:
                return {"status": 404, "body": "no such path"}
            if isinstance(entry, dict):
                return entry
            index = min(self.used.get(path, 0), len(entry) - 1)
            self.used[path] = self.used.get(path, 0) + 1
            return entry[index]

    def body(self, answer):
        if "fixture" in answer:
            with open(os.path.join(self.fixtures, answer["fixture"]), "rb") as f:
                return f.read()
        return answer.get("body", "").encode("utf-8")


class Holds:
    """Answers held back by "until": each waits for a request for its path, which waits for them."""

    def __init__(self):
        self.changed = threading.Condition()
        self.held = {}      # path -> answers waiting for it
        self.releases = {}  # path -> requests for it so far

    def hold(self, until):
        """Counts an answer as held, before its request is recorded; returns what wait() needs."""
        with self.changed:
            self.held[until] = self.held.get(until, 0) + 1
            return self.releases.get(until, 0)

    def wait(self, until, seen):
        with self.changed:
            self.changed.wait_for(lambda: self.releases.get(until, 0) > seen or SHUTDOWN.is_set())

    def sent(self, until):
        with self.changed:
            self.held[until] -= 1
            self.changed.notify_all()

    def release(self, path):
        with self.changed:
            self.releases[path] = self.releases.get(path, 0) + 1
            self.changed.notify_all()
            self.changed.wait_for(lambda: self.held.get(path, 0) == 0 or SHUTDOWN.is_set())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        answer = self.server.plan.next(parts.path)
        until = answer.get("until")
        seen = self.server.holds.hold(until) if until else 0
        record = {"path": parts.path, "query": parts.query,
                  "params": urllib.parse.parse_qsl(parts.query, keep_blank_values=True), "time": time.time()}
        with self.server.record_lock, open(self.server.record_path, "a") as f:
            f.write(json.dumps(record) + "\n")
        self.server.holds.release(parts.path)
        if not until:
            self.answer(answer)
            return
        self.server.holds.wait(until, seen)
        try:
            self.answer(answer)
        except OSError:
            pass  # the client hung up meanwhile
        finally:
            self.server.holds.sent(until)

    def answer(self, answer):
        mode = answer.get("mode", "answer")
        if mode == "silence":
            SHUTDOWN.wait()
            return
        if answer.get("delay"):
            time.sleep(float(answer["delay"]))
        if mode == "close":
            self.close_connection = True
            return
        if mode == "garbage":
            self.wfile.write(b"\x00\x17 this is not HTTP \xff\xfe\r\n\r\n")
            self.close_connection = True
            return
        body = self.server.plan.body(answer)
        self.send_response(int(answer.get("status", 200)))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        if self.server.allow_origin:  # what the service must send to a page on another origin
            self.send_header("Access-Control-Allow-Origin", self.server.allow_origin)
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--fixtures", default=".")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--allow-origin", default="", help="answer with this Access-Control-Allow-Origin")
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    make_certificates(args.dir)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.plan = Plan(args.dir, args.fixtures)
    server.record_path = os.path.join(args.dir, "requests.jsonl")
    server.record_lock = threading.Lock()
    server.holds = Holds()
    server.allow_origin = args.allow_origin
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.dir, "server.pem"), os.path.join(args.dir, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    SHUTDOWN.wait(args.timeout)
    SHUTDOWN.set()
    server.shutdown()
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
