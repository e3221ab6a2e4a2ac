#pragma once

// Dialog windows opened from the main window's menus, modal.
void ShowSettingsDialog();
void ShowAboutWindow();
