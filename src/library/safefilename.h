#pragma once

#include <QString>

// A name that stays a single entry of the folder it is put in: "/" and NUL
// become "-", an empty name, "." or ".." becomes fallback, and the result is
// cut to maxBytes of UTF-8 on a character boundary.
QString SafeFileName(const QString &name, const QString &fallback, int maxBytes = 255);
