#!/usr/bin/env python3
"""A yardstick of the start-up benchmark on Linux, where Qt WebEngine's
Python binding is installed: a window of the main window's client size with
an edit box at the edit box's place and a web view below the panel's 121
pixels. Enter in the edit box loads the address given on the command line;
once loaded, "load_ms <milliseconds>" goes to standard output (the time from
the load request to loadFinished).

Usage: bare_qt_webengine_window.py ADDRESS
"""
import sys
import time

try:
    from PyQt5.QtCore import QUrl
    from PyQt5.QtWebEngineWidgets import QWebEngineView
    from PyQt5.QtWidgets import QApplication, QLineEdit, QWidget
except ImportError:
    from PyQt6.QtCore import QUrl
    from PyQt6.QtWebEngineWidgets import QWebEngineView
    from PyQt6.QtWidgets import QApplication, QLineEdit, QWidget


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    app = QApplication(sys.argv[:1])
    window = QWidget()
    window.setWindowTitle("Bare Qt WebEngine window")
    window.resize(598, 446)
    edit = QLineEdit(window)
    edit.setGeometry(112, 40, 217, 21)
    view = QWebEngineView(window)
    view.setGeometry(0, 121, 598, 325)
    requested = []

    def load():
        requested.append(time.monotonic())
        view.load(QUrl(sys.argv[1]))

    def finished(ok):
        if requested:
            print("load_ms %.1f" % ((time.monotonic() - requested.pop()) * 1000.0) if ok
                  else "load_failed", flush=True)

    edit.returnPressed.connect(load)
    view.loadFinished.connect(finished)
    window.show()
    sys.exit(app.exec() if hasattr(app, "exec") else app.exec_())


if __name__ == "__main__":
    main()
