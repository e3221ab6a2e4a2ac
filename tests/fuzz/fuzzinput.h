#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

// Helpers the fuzz targets share.

// A path in this process's scratch folder (created on first use in the
// temporary folder, removed when the process ends normally).
QString ScratchPath(const QString &name);

// Writes the fuzz input to a scratch file, replacing what was there.
void WriteScratchFile(const QString &path, const uint8_t *data, size_t size);

// The input cut at NUL bytes (argument lists, name lists).
QList<QByteArray> SplitAtNul(const uint8_t *data, size_t size);

// Stops the run with a message when a property of the result does not hold;
// the fuzzer reports the abort as a crash and keeps the input.
#define FUZZ_CHECK(condition) FuzzCheck(condition, #condition, __FILE__, __LINE__)
void FuzzCheck(bool holds, const char *condition, const char *file, int line);
