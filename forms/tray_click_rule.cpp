// replaced by the tray component
