/*
 * Keeps one installed time reader in a function-local static; SoundFileTime calls it, or returns 0
 * while none is set.
 */
#include "library/soundfiletime.h"

namespace {

std::function<qint32(const QString &)> &reader()
{
    static std::function<qint32(const QString &)> function;
    return function;
}

} // namespace

qint32 SoundFileTime(const QString &path)
{
    return reader() ? reader()(path) : 0;
}

void SetSoundFileTimeReader(std::function<qint32(const QString &path)> timeReader)
{
    reader() = std::move(timeReader);
}
