#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The audio module's reads of the library database (UI thread only).
std::optional<QString> filePathByNumber(qint32 nr); // "select Path from Files where Nr="
