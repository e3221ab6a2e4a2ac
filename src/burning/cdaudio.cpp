/*
 * Converts sample frames to sectors and sectors to CUE times. Checks that a sound file is 16-bit
 * 44100 Hz stereo with an intact data chunk. Also cleans text for use as CD-TEXT fields and as
 * image file names.
 */
#include "burning/cdaudio.h"

#include "audio/soundfile.h"
#include "burning/recordingengine.h"

#include <QFile>
#include <QStringList>

qint64 sectorsForFrames(qint64 frames)
{
    // Rounds up: 589 frames need (589 + 587) / 588 = 2 sectors. Zero or negative gives 0.
    return frames <= 0 ? 0 : (frames + CdFramesPerSector - 1) / CdFramesPerSector;
}

QString msfText(qint64 sectors)
{
    // Example: 4500 sectors is 4500 / 4500 = 1 minute, 4500 / 75 % 60 = 0 seconds and 0 frames, so
    // "01:00:00". Minutes are not wrapped and can take three digits.
    const qint64 minutes = sectors / (60 * CdSectorsPerSecond);
    const qint64 seconds = sectors / CdSectorsPerSecond % 60;
    const qint64 frames = sectors % CdSectorsPerSecond;
    return QStringLiteral("%1:%2:%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(frames, 2, 10, QLatin1Char('0'));
}

// libsndfile sizes a cut-off data chunk by what is really there and notes the
// header's claim in its log as "data : <claimed> (should be <real>)".
static bool dataChunkCutOff(SNDFILE *file)
{
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const QStringList lines = QString::fromLatin1(log).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("data")) && line.contains(QLatin1String("(should be")))
            return true;
    }
    return false;
}

CdAudioInfo inspectCdAudio(const QString &path)
{
    CdAudioInfo info;
    SF_INFO format = {};
    SNDFILE *file = OpenSoundFile(path, format);
    if (!file) {
        info.error = RecCannotOpen;
        return info;
    }
    // The checks run in order and only the first failing one is reported. The frame count is still
    // filled in when there is an error.
    if ((format.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16 || format.samplerate != 44100 || format.channels != 2)
        info.error = RecWrongFormat;
    else if (dataChunkCutOff(file))
        info.error = RecTruncated;
    else if (format.frames <= 0)
        info.error = RecEmptyTrack;
    info.frames = format.frames;
    sf_close(file);
    return info;
}

QByteArray cdTextField(const QString &text)
{
    QString clean;
    for (const QChar c : text) {
        // Control characters and line or paragraph separators are dropped. Double quotes become
        // single quotes because the CUE sheet quotes the field.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            continue;
        clean.append(c == QLatin1Char('"') ? QLatin1Char('\'') : c);
    }
    // Trimming comes before the 80-character cut. Any character outside Latin-1 becomes "?", so
    // each character is one byte.
    clean = clean.trimmed().left(CdTextMaxChars);
    QByteArray latin;
    latin.reserve(clean.size());
    for (const QChar c : clean)
        latin.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
    return latin;
}

QString safeImageName(const QString &name)
{
    QString safe;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"')
            || c.category() == QChar::Other_Control)
            safe.append(QLatin1Char('_'));
        else
            safe.append(c);
    }
    safe = safe.trimmed();
    // Leading dots become underscores, so the name can neither be hidden nor be "." or "..".
    while (safe.startsWith(QLatin1Char('.')))
        safe.replace(0, 1, QLatin1Char('_'));
    // Leave room for " (nn).cue" and the temporary suffixes within NAME_MAX.
    // Cut whole characters: half a surrogate pair would become a "?" on disk.
    while (QFile::encodeName(safe).size() > 200)
        safe.chop(safe.size() > 1 && safe.back().isLowSurrogate() ? 2 : 1);
    // A name with nothing left after cleaning falls back to "CD".
    return safe.isEmpty() ? QStringLiteral("CD") : safe;
}
