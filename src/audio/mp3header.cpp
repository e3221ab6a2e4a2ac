/*
 * Parses MPEG audio Layer III frame headers from their four bytes and finds a Xing or Info tag in
 * the frame that ends exactly where a byte buffer ends. ParseMp3FrameHeader checks the sync bits,
 * version, layer and table indexes, then derives the bit rate, sample rate and frame length
 * through layer3FrameBytes. FindMp3InfoCounts walks the buffer backwards, calling the parser at
 * each offset, and reads the optional frame and byte counts that follow the tag. The smallest and
 * largest frame sizes use the lowest and highest usable bit rate index of the header's version.
 */
#include "audio/mp3header.h"

#include <QtEndian>
#include <cstring>

namespace {

// Layer III bit rates in kbit/s by index; index 0 (free format) and 15 are not used.
constexpr qint32 Mpeg1Rates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr qint32 Mpeg2Rates[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr qint32 Mpeg1SampleRates[3] = {44100, 48000, 32000};

// The frame length is 144 (MPEG-1) or 72 times the bit rate over the sample rate, truncated, plus
// one byte when padded. For example, 128000 bit/s at 44100 Hz gives 417, or 418 when padded.
qint32 layer3FrameBytes(bool mpeg1, qint32 bitRate, qint32 sampleRate, bool padded)
{
    return qint32(qint64(mpeg1 ? 144 : 72) * bitRate / sampleRate) + (padded ? 1 : 0);
}

} // namespace

qint32 Mp3FrameHeader::smallestFrameBytes() const
{
    // Index 1 is the lowest usable bit rate, taken without padding.
    return layer3FrameBytes(mpeg1, (mpeg1 ? Mpeg1Rates[1] : Mpeg2Rates[1]) * 1000, sampleRate, false);
}

qint32 Mp3FrameHeader::largestFrameBytes() const
{
    // Index 14 is the highest, taken with padding. For MPEG-1 at 32000 Hz that is 144 * 320000 /
    // 32000 + 1 = 1441, which is MaxMp3FrameBytes.
    return layer3FrameBytes(mpeg1, (mpeg1 ? Mpeg1Rates[14] : Mpeg2Rates[14]) * 1000, sampleRate, true);
}

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const char *data)
{
    // Reads bytes as unsigned so that 0xFF compares equal even where char is signed. The caller
    // must supply four readable bytes.
    const auto byte = [data](int i) { return quint8(data[i]); };
    // The sync word is eleven set bits across the first two bytes.
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (byte(1) >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (byte(1) >> 1) & 3;   // 1: Layer III
    const int rateIndex = byte(2) >> 4;
    const int sampleRateIndex = (byte(2) >> 2) & 3;
    // Rejects the reserved version, any layer but III, free format (index 0), the unused index 15
    // and the reserved sample rate index 3.
    if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || sampleRateIndex == 3)
        return std::nullopt;
    Mp3FrameHeader header;
    header.mpeg1 = version == 3;
    // The protection bit is 0 when a CRC follows the header.
    header.crc = (byte(1) & 1) == 0;
    // Channel mode 3 is single channel.
    header.mono = (byte(3) >> 6) == 3;
    header.bitRate = (header.mpeg1 ? Mpeg1Rates : Mpeg2Rates)[rateIndex] * 1000;
    // Version 3 keeps the MPEG-1 rate, version 2 halves it and version 0 quarters it. Index 0
    // gives 44100, 22050 or 11025 Hz.
    header.sampleRate = Mpeg1SampleRates[sampleRateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    // Bit 1 of the third byte is the padding bit.
    header.frameBytes = layer3FrameBytes(header.mpeg1, header.bitRate, header.sampleRate, (byte(2) >> 1) & 1);
    return header;
}

std::optional<Mp3InfoCounts> FindMp3InfoCounts(const QByteArray &tail)
{
    const qsizetype end = tail.size();
    // Starts at the last offset that still leaves four header bytes. A candidate counts only if
    // its computed length reaches exactly the end of tail, so the frame starting latest is found
    // first.
    for (qsizetype start = end - 4; start >= 0; --start) {
        const std::optional<Mp3FrameHeader> header = ParseMp3FrameHeader(tail.constData() + start);
        if (!header || start + header->frameBytes != end)
            continue;
        // The tag follows the header, the optional CRC and the side info. For example, MPEG-1
        // stereo without CRC puts it at start + 36.
        qsizetype at = start + 4 + (header->crc ? 2 : 0) + header->sideInfoBytes();
        const char *tag = tail.constData() + at;
        // The bounds check runs before memcmp, so the four tag bytes and the four flag bytes are
        // read only when all eight are inside tail.
        if (at + 8 > end || (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0))
            continue; // a frame without the header, or bytes that only look like a frame
        // Flag bit 0 announces a frame count and bit 1 a byte count. They follow in that order,
        // each four bytes big-endian.
        const quint32 flags = qFromBigEndian<quint32>(tag + 4);
        at += 8;
        Mp3InfoCounts counts;
        counts.frame = *header;
        if (flags & 1) {
            // A truncated count field ends the search with nothing, rather than trying earlier
            // offsets.
            if (at + 4 > end)
                return std::nullopt;
            counts.frames = qFromBigEndian<quint32>(tail.constData() + at);
            at += 4;
        }
        if (flags & 2) {
            if (at + 4 > end)
                return std::nullopt;
            counts.bytes = qFromBigEndian<quint32>(tail.constData() + at);
        }
        return counts;
    }
    return std::nullopt;
}
