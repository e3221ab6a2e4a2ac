#pragma once

#include <QString>

// Reads a typed number the way the input checks expect: surrounding spaces
// allowed, a sign, decimals with "." or (as Spanish users type them) ",".
// Thousands separators, exponents, infinities and NaN are not numbers here.
bool ParseNumericText(const QString &text, double *value);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);
