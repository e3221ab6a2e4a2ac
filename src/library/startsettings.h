#pragma once

#include "core/messagebox.h"

// Start-up steps 17-19. The stored settings are read. A first start or a
// version change writes the defaults and moves the library aside. A store
// this program cannot read is no version change: it is moved aside (dated),
// the start goes on with the defaults and the library is kept. Returns what
// the user must be told (no text when nothing); the caller shows it.
MessageBoxCall InitSettings();
