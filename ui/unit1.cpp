// The main window module (being built).
