#pragma once

#include <QString>
#include <QtGlobal>

// The numbered text table (texts 8000 and up are the ones added to the
// original table). Never fails: a missing number gives
// "<MISSING: n>".
QString LoadText(qint16 number);
