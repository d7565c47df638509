#!/usr/bin/python3
"""Prints what screen readers see of the running program over AT-SPI: one line per object,
indented by depth, with its role, its name in quotes and, after a bar, its description.

    accessibility_tree.py [APPLICATION_NAME] [SECONDS]

Waits up to SECONDS (10) for the application (Marrowind) to appear on the accessibility bus.
Run it in the program's desktop session (its D-Bus session bus), with the program started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
"""
import sys
import time

import pyatspi


def application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    try:
        role = node.getRoleName()
        name = node.name
        description = node.description
        count = node.childCount
    except Exception:  # an object that went away meanwhile
        return
    line = "  " * depth + f'{role} "{name}"'
    if description:
        line += " | " + description.replace("\n", "\\n")
    print(line)
    for index in range(count):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "Marrowind"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    app = application(name, seconds)
    if app is None:
        print(f"accessibility_tree: no application {name} on the bus", file=sys.stderr)
        return 1
    walk(app)
    return 0


if __name__ == "__main__":
    sys.exit(main())
