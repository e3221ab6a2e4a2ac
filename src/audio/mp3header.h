#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// The longest Layer III frame: 320 kbit/s at 32 kHz, padded.
constexpr qint32 MaxMp3FrameBytes = 1441;

// One MPEG audio Layer III frame header, as its four bytes say.
struct Mp3FrameHeader {
    bool mpeg1 = false; // else MPEG-2 or 2.5: half the samples per frame
    bool mono = false;
    bool crc = false;   // two bytes of checksum follow the header
    qint32 bitRate = 0; // bits per second
    qint32 sampleRate = 0;
    qint32 frameBytes = 0; // header included

    qint32 sideInfoBytes() const { return mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17); }
    // The smallest and largest frame any bit rate of this stream's version gives.
    qint32 smallestFrameBytes() const;
    qint32 largestFrameBytes() const;
};

// A Layer III header at `data` (at least four bytes); none for anything else,
// free-format frames (no bit rate) among them.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const char *data);

// The counts of a Xing or Info header (the first frame of a LAME or Xing
// encoded stream), each when the header carries it.
struct Mp3InfoCounts {
    std::optional<quint32> frames; // audio frames after the header frame
    std::optional<quint32> bytes;  // the stream's bytes, the header frame included
    Mp3FrameHeader frame;          // of the header frame
};

// The Xing/Info header of the frame that ends where `tail` ends: `tail` holds
// the bytes just before the stream's first audio frame. None when no such
// frame is there.
std::optional<Mp3InfoCounts> FindMp3InfoCounts(const QByteArray &tail);
