#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What a sound file's tags say (ID3v1/v2, APE, Vorbis comments, FLAC, RIFF
// INFO), read through TagLib. Texts are single lines of at most
// MaxTagText characters, whatever the tag held; a file without tags, or one
// TagLib cannot read, gives empty tags. Safe on any thread.
struct FileTags {
    QString title;
    QString performer;
    // Every tag field found, as name and text, in TagLib's order.
    QList<QPair<QString, QString>> fields;
};

constexpr int MaxTagText = 255;

FileTags ReadFileTags(const QString &path);
