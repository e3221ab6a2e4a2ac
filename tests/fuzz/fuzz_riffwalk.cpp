// The walk over a WAV file's RIFF chunks that every libsndfile open goes
// through: whatever it passes, libsndfile opens and reads at once (a file it
// would spin on shows as the fuzzer's timeout), and it passes nothing but a
// RIFF or RIFX WAVE file.
#include "fuzzinput.h"

#include "audio/riffwalk.h"

#include <QFile>
#include <cstring>
#include <sndfile.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("input.wav"));
    WriteScratchFile(path, data, size);

    if (!RiffChunksSound(path))
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    FUZZ_CHECK(size >= 12 && (std::memcmp(bytes, "RIFF", 4) == 0 || std::memcmp(bytes, "RIFX", 4) == 0)
               && std::memcmp(bytes + 8, "WAVE", 4) == 0);
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file) {
        constexpr sf_count_t Frames = 1024;
        if (info.channels > 0 && info.channels <= 1024) {
            std::vector<short> samples(size_t(Frames) * size_t(info.channels));
            while (sf_readf_short(file, samples.data(), Frames) > 0) { }
        }
        sf_close(file);
    }
    return 0;
}
