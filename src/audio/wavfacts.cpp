/*
 * Reads sound-file facts through the RIFF-checked libsndfile open and judges them against the CD
 * format. It can also pull the first 30 header bytes raw, with no walk and no libsndfile.
 * ReadWavFacts fills WavFacts, which CdFormatIssues and IsCdFormat then check; ReadWavHeader
 * stands apart.
 */
#include "audio/wavfacts.h"

#include "audio/soundfile.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

bool ReadWavFacts(const QString &path, WavFacts &facts)
{
    facts = WavFacts();
    SF_INFO info{};
    SNDFILE *file = OpenSoundFile(path, info);
    if (!file)
        return false;
    // Only SF_INFO is needed, so the handle is closed at once.
    sf_close(file);
    const int major = info.format & SF_FORMAT_TYPEMASK;
    facts.isWav = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
    facts.isPcm16 = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    facts.channels = info.channels;
    facts.sampleRate = info.samplerate;
    // libsndfile can report an unknown or negative count; clamping it to zero keeps the length at
    // zero.
    facts.frames = qMax<sf_count_t>(0, info.frames);
    if (info.samplerate > 0)
        facts.lengthMs = qint32(qMin(std::round(double(facts.frames) * 1000.0 / info.samplerate),
                                     double(std::numeric_limits<qint32>::max())));
    return true;
}

QList<CdFormatIssue> CdFormatIssues(const WavFacts &facts)
{
    QList<CdFormatIssue> issues;
    // Each check is independent, so a mono 22,050 Hz PCM-16 WAV yields SampleRate and then
    // Channels, in that order.
    if (facts.sampleRate != 44100)
        issues.append(CdFormatIssue::SampleRate);
    if (facts.channels != 2)
        issues.append(CdFormatIssue::Channels);
    // A single Encoding issue covers both a non-WAV container and a WAV that is not 16-bit PCM.
    if (!facts.isWav || !facts.isPcm16)
        issues.append(CdFormatIssue::Encoding);
    return issues;
}

bool IsCdFormat(const WavFacts &facts)
{
    return CdFormatIssues(facts).isEmpty();
}

bool ReadWavHeader(const QString &path, WavHeader &header)
{
    header = WavHeader();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(30);
    // A file shorter than 30 bytes fails before any field is set.
    if (bytes.size() < 30)
        return false;
    const char *data = bytes.constData();
    std::memcpy(header.riff, data, 4);
    header.riffSize = qFromLittleEndian<quint32>(data + 4);
    std::memcpy(header.wave, data + 8, 4);
    std::memcpy(header.fmt, data + 12, 4);
    header.fmtLengthLow = qFromLittleEndian<quint16>(data + 16);
    header.fmtLengthHigh = qFromLittleEndian<quint16>(data + 18);
    header.formatAndChannels = qFromLittleEndian<qint32>(data + 20);
    header.sampleRate = qFromLittleEndian<qint32>(data + 24);
    // Only the low 16 bits of the 32-bit byte rate fit in the 30 bytes.
    header.byteRateLow = qFromLittleEndian<quint16>(data + 28);
    // The fields are filled even when the tags do not match, so callers should check the return
    // value before trusting them.
    return std::memcmp(header.riff, "RIFF", 4) == 0 && std::memcmp(header.wave, "WAVE", 4) == 0
        && std::memcmp(header.fmt, "fmt ", 4) == 0;
}
