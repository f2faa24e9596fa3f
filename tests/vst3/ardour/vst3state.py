# SPDX-License-Identifier: GPL-3.0-or-later
"""The Grombler VST3's state in an Ardour session file. Ardour keeps it in
the processor's <chunk>, base64, as a preset-file container: "VST3", a
version, the class id, the offset of a list naming each part (the
component's state "Comp", the controller's "Cont") by offset and size. Only
the standard library, so it runs under Debian's python3.

  vst3state.py put SESSION.ardour STATE   replace the component's state
  vst3state.py get SESSION.ardour STATE   write the component's state
  vst3state.py fxp TEMPLATE.fxp STATE OUT a VST 2.x program file: TEMPLATE's
                                          header (a chunk program of the same
                                          plug-in) with STATE as its chunk
"""
import base64
import struct
import sys
import xml.etree.ElementTree as ElementTree

HEADER = 4 + 4 + 32 + 8


def chunk_element(tree):
    found = [p.find("vst3/chunk") for p in tree.iter("Processor")
             if p.get("type") == "vst3" and p.get("name") == "Grombler"]
    if len(found) != 1 or found[0] is None:
        sys.exit(f"expected one Grombler VST3 with a state, found {len(found)}")
    return found[0]


def parts(container):
    if container[:4] != b"VST3":
        sys.exit("the state is not a VST3 preset container")
    offset = struct.unpack("<q", container[40:48])[0]
    if container[offset:offset + 4] != b"List":
        sys.exit("the state's part list is missing")
    count = struct.unpack("<i", container[offset + 4:offset + 8])[0]
    result = []
    for k in range(count):
        entry = container[offset + 8 + 20 * k:offset + 28 + 20 * k]
        start, size = struct.unpack("<qq", entry[4:])
        result.append((entry[:4], container[start:start + size]))
    return result


def joined(head, named):
    body, entries = b"", b""
    for name, data in named:
        entries += name + struct.pack("<qq", HEADER + len(body), len(data))
        body += data
    listed = b"List" + struct.pack("<i", len(named)) + entries
    return head[:40] + struct.pack("<q", HEADER + len(body)) + body + listed


def component(named):
    found = [data for name, data in named if name == b"Comp"]
    if len(found) != 1:
        sys.exit("the state has no component part")
    return found[0]


def main():
    command = sys.argv[1]
    if command in ("put", "get"):
        tree = ElementTree.parse(sys.argv[2])
        element = chunk_element(tree)
        container = base64.b64decode(element.text)
        named = parts(container)
        if command == "get":
            open(sys.argv[3], "wb").write(component(named))
            return
        component(named)
        state = open(sys.argv[3], "rb").read()
        named = [(name, state if name == b"Comp" else data) for name, data in named]
        element.text = base64.b64encode(joined(container, named)).decode()
        tree.write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
    elif command == "fxp":
        template = open(sys.argv[2], "rb").read()
        if template[:4] != b"CcnK" or template[8:12] != b"FPCh":
            sys.exit(f"{sys.argv[2]}: not a chunk program file")
        state = open(sys.argv[3], "rb").read()
        head = bytearray(template[:60])
        head[4:8] = struct.pack(">I", len(head) - 8 + len(state))
        head[56:60] = struct.pack(">I", len(state))
        open(sys.argv[4], "wb").write(bytes(head) + state)
    else:
        sys.exit(__doc__)


main()
