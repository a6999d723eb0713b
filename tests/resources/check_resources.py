#!/usr/bin/env python3
"""Every picture path of the app names one picture.

Each feature registers its own resource file, and Qt serves a path from whichever file was
registered last: two files that list the same path with different contents make a screen show
the other feature's picture, depending on which feature the user opened first. The same file
listed by two features is fine.

    check_resources.py RESOURCES_DIR     checks every .qrc there
    check_resources.py --self-test
"""
import os
import re
import sys
import tempfile
from collections import defaultdict

BLOCK = re.compile(r'<qresource(?:\s+prefix="([^"]*)")?\s*>(.*?)</qresource>', re.S)
FILE = re.compile(r'<file(?:\s+alias="([^"]*)")?\s*>([^<]*)</file>')


def entries(qrc):
    text = open(qrc, encoding="utf-8").read()
    base = os.path.dirname(qrc)
    for block in BLOCK.finditer(text):
        prefix = block.group(1) or "/"
        for f in FILE.finditer(block.group(2)):
            source = f.group(2).strip()
            name = f.group(1) or source
            yield os.path.normpath(os.path.join(prefix, name)), os.path.join(base, source)


def clashes(folder):
    seen = defaultdict(list)
    for qrc in sorted(os.listdir(folder)):
        if qrc.endswith(".qrc"):
            for path, source in entries(os.path.join(folder, qrc)):
                seen[path].append((qrc, source))
    found = []
    for path, users in sorted(seen.items()):
        contents = set()
        for _, source in users:
            with open(source, "rb") as f:
                contents.add(f.read())
        if len(contents) > 1:
            found.append((path, users))
    return found


def self_test():
    with tempfile.TemporaryDirectory() as d:
        for name, data in [("a.svg", b"<a/>"), ("b.svg", b"<b/>"), ("a2.svg", b"<a/>")]:
            open(os.path.join(d, name), "wb").write(data)
        qrc = '<RCC><qresource prefix="/images"><file alias="x.svg">{}</file></qresource></RCC>'
        open(os.path.join(d, "one.qrc"), "w").write(qrc.format("a.svg"))
        open(os.path.join(d, "two.qrc"), "w").write(qrc.format("a2.svg"))
        assert clashes(d) == [], "the same picture twice is no clash"
        open(os.path.join(d, "three.qrc"), "w").write(qrc.format("b.svg"))
        found = clashes(d)
        assert [p for p, _ in found] == ["/images/x.svg"], found
    print("self-test passed")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    found = clashes(argv[1])
    for path, users in found:
        print(f"{path} names different pictures: " + ", ".join(f"{q} ({os.path.relpath(s, argv[1])})" for q, s in users))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
