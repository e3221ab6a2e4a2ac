#pragma once

#include <QString>
#include <QStringView>

// The kinds of sound file the library keeps. A file's kind follows from its
// name alone: the library stores only whether a file is a WAV file or an
// encoded one (its MP3 flag), so MP3, FLAC, Ogg Vorbis and Opus files are all
// "MP3" there and take the MP3 rules (minimum size, picture, conversion).
enum class SoundKind { None, Wav, Mp3, Flac, Ogg, Opus };

SoundKind SoundKindOf(QStringView fileName);
// The same for a file name as the file system gives it (bytes).
SoundKind SoundKindOf(const char *name, size_t length);

inline bool IsSoundFile(QStringView fileName)
{
    return SoundKindOf(fileName) != SoundKind::None;
}

// MP3, FLAC, Ogg and Opus: decoded before they go on a CD.
inline bool IsEncodedSound(QStringView fileName)
{
    const SoundKind kind = SoundKindOf(fileName);
    return kind != SoundKind::None && kind != SoundKind::Wav;
}

// Read through libsndfile rather than libmpg123.
inline bool IsSndfileEncoded(QStringView fileName)
{
    const SoundKind kind = SoundKindOf(fileName);
    return kind == SoundKind::Flac || kind == SoundKind::Ogg || kind == SoundKind::Opus;
}

// The name without its FLAC, Ogg or Opus extension; any other name without
// its last four characters (".mp3", ".wav"), as it always was.
QString SoundFileStem(const QString &fileName);

// The kind's short name: "wav", "mp3", "flac", "ogg", "opus"; empty for
// anything else.
QString SoundKindName(QStringView fileName);

// The number of the kind's name in the text table ("Archivo MP3"…).
qint16 SoundKindTextNumber(QStringView fileName);

// The clipboard's and the lists' type word: "mp3" for every encoded kind,
// "wav" for WAV, empty for anything else.
QString SoundTypeWord(QStringView fileName);
