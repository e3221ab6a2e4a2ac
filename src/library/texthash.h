#pragma once

#include <QtGlobal>
#include <cstddef>

// FNV-1a over the code units of a short text: for tables that hash a million
// keys, where Qt's own hash costs more than the rest of a lookup.
template<typename Unit>
std::size_t TextHash(const Unit *units, qsizetype count)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (qsizetype i = 0; i < count; ++i)
        hash = (hash ^ quint64(units[i])) * 0x100000001b3ULL;
    return std::size_t(hash ^ (hash >> 32));
}
