#pragma once

#include "audio/mp3facts.h"

#include <QString>
#include <memory>

// What a decoder is asked for: the stream's own format for listening (16-bit
// samples, its rate, one or two channels), or two channels for a CD at the
// stream's own rate, as 16-bit samples at 44.1 kHz and as floating point at
// any other rate, for the resampler.
enum class DecodeFor { Listening, Cd };

// One encoded file being decoded, block by block, on one thread.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;

    virtual long rate() const = 0;
    virtual int channels() const = 0;
    virtual bool floatSamples() const = 0;

    // The next block of interleaved samples, valid until the next call; it
    // may be empty, and may be changed in place. False at the end or when the stream cannot go on.
    virtual bool next(unsigned char *&audio, size_t &bytes) = 0;
    // The frame (see encodedfacts.h) the last block belongs to.
    virtual qint64 frame() const = 0;
    virtual void seekFrame(qint64 frame) = 0;
};

// A decoder of the file's kind (soundkinds.h), its stream found; null when
// the file cannot be read as one. The facts are the file's (ReadEncodedFacts).
std::unique_ptr<StreamDecoder> OpenStreamDecoder(const QString &path, const Mp3Facts &facts, DecodeFor use);
