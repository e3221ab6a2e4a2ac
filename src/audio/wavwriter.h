#pragma once

#include <QString>
#include <QtGlobal>

struct sf_private_tag;

// Writes a 16-bit PCM WAV file through libsndfile under a temporary name in
// the target's folder; commit() renames it into place. Without commit (a
// stop, an error) the temporary file is removed and the target is untouched.
class WavWriter {
public:
    explicit WavWriter(const QString &target);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    bool open(int rate, int channels);
    bool write(const qint16 *samples, size_t count); // interleaved
    bool commit();

private:
    void discard();
    void releaseLock();

    QString m_target;
    QString m_temporary;
    int m_lock = -1; // held on the temporary until it has its name
    sf_private_tag *m_file = nullptr;
    int m_channels = 0;
};
