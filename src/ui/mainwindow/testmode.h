#pragma once

// The CD menu's test mode (and toolbar button 10): toggles the check mark
// and whether the next burn is a test write.
void mnuTestMode_Click();
