/*
 * Fills one set of Mp3Facts for any encoded file. Files that libsndfile reads are measured from
 * their header, with their samples grouped into frames of SndfileFrameSamples; all other files go
 * to the MP3 reader. The facts are reset first, so a failed read leaves defaults.
 */
#include "audio/encodedfacts.h"

#include "audio/soundfile.h"
#include "core/fileroutines.h"
#include "core/soundkinds.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace {

Mp3FactsResult readSndfileFacts(const QString &path, Mp3Facts &facts)
{
    if (!FileExists(path))
        return FactsCannotOpen;
    SF_INFO info;
    SNDFILE *file = OpenSoundFile(path, info);
    if (!file)
        return FactsNoStream;
    sf_close(file);
    if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0)
        return FactsNoStream;
    constexpr qint64 Largest = std::numeric_limits<qint32>::max();
    const double seconds = double(info.frames) / double(info.samplerate);
    facts.samples = info.frames;
    facts.sampleRate = info.samplerate;
    // Mono is marked with channel mode 3 and everything else with 0.
    facts.channelMode = info.channels == 1 ? 3 : 0;
    // The frame count rounds up, so a partial frame still counts: 44100 samples give 39 frames.
    facts.totalFrames = qint32(qMin((info.frames + SndfileFrameSamples - 1) / SndfileFrameSamples, Largest));
    facts.msPerFrame = float(SndfileFrameSamples * 1000.0 / double(info.samplerate));
    facts.lengthMs = qint32(qMin(std::llround(seconds * 1000.0), Largest));
    // The bit rate is the average over the whole file, counting headers and metadata, and is
    // capped at the qint32 maximum like the other values.
    facts.bitRate = qint32(qMin(std::llround(double(QFileInfo(path).size()) * 8.0 / seconds), Largest));
    return FactsOk;
}

} // namespace

Mp3FactsResult ReadEncodedFacts(const QString &path, Mp3Facts &facts)
{
    facts = Mp3Facts();
    return IsSndfileEncoded(path) ? readSndfileFacts(path, facts) : ReadMp3Facts(path, facts);
}
