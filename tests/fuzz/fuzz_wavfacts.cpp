// WAV files as the library, the players and the recorders read them: the
// 30-byte header routine, the format facts, the scan's playing time and the
// recorder's check of a track.
#include "fuzzinput.h"

#include "audio/preparation.h"
#include "audio/wavfacts.h"
#include "burning/cdaudio.h"

#include <QtEndian>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("input.wav"));
    WriteScratchFile(path, data, size);

    WavHeader header;
    const bool isRiffWave = ReadWavHeader(path, header);
    const char *bytes = reinterpret_cast<const char *>(data);
    FUZZ_CHECK(isRiffWave
               == (size >= 30 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0
                   && std::memcmp(bytes + 12, "fmt ", 4) == 0));
    if (size >= 30) {
        FUZZ_CHECK(header.riffSize == qFromLittleEndian<quint32>(bytes + 4));
        FUZZ_CHECK(header.sampleRate == qFromLittleEndian<qint32>(bytes + 24));
    }

    WavFacts facts;
    const bool readable = ReadWavFacts(path, facts);
    FUZZ_CHECK(facts.frames >= 0 && facts.lengthMs >= 0);
    FUZZ_CHECK(!IsCdFormat(facts) || readable);
    FUZZ_CHECK(GetTrackLength(path) == facts.lengthMs);

    const CdAudioInfo track = inspectCdAudio(path);
    if (track.error == 0) {
        FUZZ_CHECK(readable && facts.isPcm16 && facts.channels == 2 && facts.sampleRate == 44100);
        FUZZ_CHECK(track.frames > 0 && track.frames == facts.frames);
    }
    return 0;
}
