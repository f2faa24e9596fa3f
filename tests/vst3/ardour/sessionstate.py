# SPDX-License-Identifier: GPL-3.0-or-later
"""The Grombler plug-in's state in an Ardour session. For the VST 2.x build
(lxvst) and the VST3 (vst3) it is in the session file, in the processor's
<chunk>, base64: for the VST 2.x build the chunk itself; for the VST3 a
preset-file container: "VST3", a version, the class id, the offset of a list
naming each part (the component's state "Comp", the controller's "Cont") by
offset and size. For the LV2 (lv2) it is the chunk under the plug-in's chunk
key in plugins/<processor id>/<state folder>/state.ttl beside the session
file, base64. Only the standard library, so it runs under Debian's python3.

  sessionstate.py put FORMAT SESSION.ardour STATE  replace the plug-in's state
  sessionstate.py get FORMAT SESSION.ardour STATE  write the plug-in's state
                                                   (FORMAT: vst3, lxvst, lv2)
  sessionstate.py fxp TEMPLATE.fxp STATE OUT       a VST 2.x program file:
                                                   TEMPLATE's header (a chunk
                                                   program of the same plug-in)
                                                   with STATE as its chunk
"""
import base64
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

HEADER = 4 + 4 + 32 + 8


LV2_CHUNK = re.compile(r'<urn:vornak:grombler#chunk>\s*"""(.*?)"""\^\^xsd:base64Binary', re.S)


def processor(tree, format):
    found = [p for p in tree.iter("Processor")
             if p.get("type") == format and p.get("name", "").startswith("Grombler")]
    if len(found) != 1:
        sys.exit(f"expected one Grombler {format}, found {len(found)}")
    return found[0]


def chunk_element(tree, format):
    element = processor(tree, format).find(f"{format}/chunk")
    if element is None:
        sys.exit(f"the Grombler {format} has no state")
    return element


def lv2_state(command, session, path):
    plugin = processor(ElementTree.parse(session), "lv2")
    folder = plugin.find("lv2").get("state-dir")
    if folder is None:
        sys.exit("the Grombler lv2 has no state")
    ttl = os.path.join(os.path.dirname(session), "plugins", plugin.get("id"), folder, "state.ttl")
    text = open(ttl).read()
    found = LV2_CHUNK.search(text)
    if found is None:
        sys.exit(f"{ttl}: no chunk")
    if command == "get":
        open(path, "wb").write(base64.b64decode("".join(found.group(1).split())))
        return
    encoded = base64.b64encode(open(path, "rb").read()).decode()
    open(ttl, "w").write(text[:found.start(1)] + encoded + text[found.end(1):])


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


def session_state(command, format, session, path):
    tree = ElementTree.parse(session)
    element = chunk_element(tree, format)
    stored = base64.b64decode(element.text)
    if format == "vst3":
        named = parts(stored)
        state = component(named)
    else:
        state = stored
    if command == "get":
        open(path, "wb").write(state)
        return
    state = open(path, "rb").read()
    if format == "vst3":
        state = joined(stored, [(name, state if name == b"Comp" else data) for name, data in named])
    element.text = base64.b64encode(state).decode()
    tree.write(session, encoding="UTF-8", xml_declaration=True)


def main():
    command = sys.argv[1]
    if command in ("put", "get") and sys.argv[2] in ("vst3", "lxvst"):
        session_state(command, *sys.argv[2:5])
    elif command in ("put", "get") and sys.argv[2] == "lv2":
        lv2_state(command, *sys.argv[3:5])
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
