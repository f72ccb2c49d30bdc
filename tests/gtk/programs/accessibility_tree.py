# Prints the accessible objects of a program's window as a screen reader reads them over AT-SPI.
#
# usage: accessibility_tree.py CAPTION SECONDS
# Waits up to SECONDS for a frame whose name starts with CAPTION, then prints one line for each
# object inside it: role, name, the names it is labelled by, the names it labels and whether it
# is focusable, separated by tabs; "END" after the last. Prints nothing when no such frame came.
import sys
import time

import pyatspi


def frame_named(caption):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is not None and frame.name.startswith(caption):
                return frame
    return None


def targets(accessible, relation_type):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return "|".join(names)


def show(accessible):
    focusable = accessible.getState().contains(pyatspi.STATE_FOCUSABLE)
    print("\t".join([accessible.getRoleName(), accessible.name,
                     targets(accessible, pyatspi.RELATION_LABELLED_BY),
                     targets(accessible, pyatspi.RELATION_LABEL_FOR),
                     "focusable" if focusable else ""]))
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            show(child)


def main():
    caption, seconds = sys.argv[1], float(sys.argv[2])
    end = time.monotonic() + seconds
    frame = frame_named(caption)
    while frame is None and time.monotonic() < end:
        time.sleep(0.1)
        frame = frame_named(caption)
    if frame is None:
        return 1
    for i in range(frame.childCount):
        show(frame.getChildAtIndex(i))
    print("END", flush=True)
    return 0


sys.exit(main())
