/*
 * Shared fuzz helpers: a scratch folder for each process, writing an input into it, splitting an
 * input at NUL bytes, and property checks. A setup failure or a failed check prints to stderr and
 * aborts, which the fuzzer keeps as a crash.
 */
#include "fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

QString ScratchPath(const QString &name)
{
    // Made on the first call and shared by all later calls; without it no target can write its
    // input.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    return folder.filePath(name);
}

void WriteScratchFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QList<QByteArray> SplitAtNul(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
}

void FuzzCheck(bool holds, const char *condition, const char *file, int line)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}
