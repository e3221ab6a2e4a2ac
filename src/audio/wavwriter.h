#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

struct sf_private_tag;
class BlockQueue;

// Writes a 16-bit PCM WAV file through libsndfile under a temporary name in
// the target's folder; commit() renames it into place. Without commit (a
// stop, an error) the temporary file is removed and the target is untouched.
// The samples are gathered into large blocks that a thread of the writer's
// own puts on disk while the caller makes the next ones, and the disk is
// asked to take each block at once, so commit's wait for the disk is short.
class WavWriter {
public:
    explicit WavWriter(const QString &target);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    bool open(int rate, int channels);
    bool write(const qint16 *samples, size_t count); // interleaved; false once any block failed
    bool commit();

private:
    bool finishWriting(); // hands over the last block and waits for the thread
    void discard();
    void releaseLock();

    QString m_target;
    QString m_temporary;
    int m_lock = -1; // held on the temporary until it has its name
    sf_private_tag *m_file = nullptr;
    int m_channels = 0;
    std::vector<qint16> m_block;
    std::unique_ptr<BlockQueue> m_queue;
};
