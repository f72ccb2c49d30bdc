// replaced by the hotkey module
