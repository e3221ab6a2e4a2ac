// MP3 streams as the library and the player read their facts: frames,
// rate, mode, bit rate and exact length.
#include "fuzzinput.h"

#include "audio/mp3facts.h"
#include "audio/preparation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("input.mp3"));
    WriteScratchFile(path, data, size);

    Mp3Facts facts;
    const Mp3FactsResult result = ReadMp3Facts(path, facts);
    FUZZ_CHECK(result != FactsCannotOpen);
    if (result == FactsOk) {
        FUZZ_CHECK(facts.sampleRate >= 8000 && facts.sampleRate <= 48000);
        FUZZ_CHECK(facts.channelMode == 0 || facts.channelMode == 3);
        FUZZ_CHECK(facts.totalFrames >= 0 && facts.samples >= 0 && facts.lengthMs >= 0 && facts.bitRate >= 0);
        // Nothing absurd: every frame takes bytes of the file, holds at most
        // 1152 samples, and no MP3 stream runs faster than 640 kbit/s.
        FUZZ_CHECK(qint64(facts.totalFrames) <= qint64(size) / 4);
        FUZZ_CHECK(facts.samples <= qint64(facts.totalFrames) * 1152);
        FUZZ_CHECK(facts.bitRate <= 640000);
    } else {
        FUZZ_CHECK(facts.lengthMs == 0 && facts.totalFrames == 0);
    }
    FUZZ_CHECK(GetTrackLength(path) == facts.lengthMs);
    return 0;
}
