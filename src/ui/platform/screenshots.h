#pragma once

// With QUILLORA_SHOTS set to a folder, every top-level window saves a picture
// of itself there when it is shown ("<objectName>.png", then "-2", "-3" ...).
// Used to document the program and to look at headless runs.
void installScreenshotRecorder();

// Saves a picture of a window into the QUILLORA_SHOTS folder now (nothing when unset).
class QWidget;
void saveScreenshot(QWidget *window, const char *suffix = nullptr);
