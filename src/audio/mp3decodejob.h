#pragma once

#include "audio/audiojob.h"
#include "audio/mp3facts.h"

#include <QString>
#include <atomic>

// Decodes one encoded file (MP3, FLAC, Ogg, Opus) on a worker thread, either to our sound output (for
// listening) or, at full speed, into a WAV file in CD format (44.1 kHz,
// 16-bit, stereo). The file is written under a temporary name in the target's
// folder and renamed into place only when complete, so a stopped or failed
// run leaves neither a partial file nor a damaged older one. A stream at
// another rate is decoded at its own rate and resampled (CdResampler); a
// 44.1 kHz stream is written as the decoder gives it.
class StreamDecoder;

class Mp3DecodeJob : public AudioJob {
    Q_OBJECT
public:
    // The facts are the source's, as ReadEncodedFacts gave them.
    Mp3DecodeJob(const QString &source, const QString &destination, const Mp3Facts &facts, QObject *parent = nullptr);

    // Safe from any thread while the job runs.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    void seekTo(qint32 frame) { m_seek = frame; }

Q_SIGNALS:
    void position(qint32 frame); // a few times per second

protected:
    bool work() override;

private:
    bool listen(StreamDecoder &decoder);
    bool convert(StreamDecoder &decoder);
    void reportPosition(qint32 frame, bool force);

    QString m_source;
    QString m_destination;
    Mp3Facts m_facts;
    std::atomic<bool> m_paused{false};
    std::atomic<qint32> m_seek{-1};
    qint64 m_lastPositionMs = -1000;
};
