#pragma once

#include <QString>
#include <QtGlobal>

// Bytes as megabytes with three decimals in the user's number format, as
// the file list shows sizes.
QString MegabytesText(qint64 bytes);
