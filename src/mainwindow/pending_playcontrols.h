#pragma once

// The player buttons' enabling rule, run by every main timer tick.
void UpdatePlayControls();
