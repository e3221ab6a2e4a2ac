#pragma once

#include <QString>
#include <QtGlobal>

struct mpg123_handle_struct;

// What the program needs to know about an MP3 stream. Lengths are exact:
// from the Xing/Info/VBRI header when it gives the frame count, else from a
// scan of every frame header. Encoder delay and padding are not counted.
struct Mp3Facts {
    qint32 totalFrames = 0;
    qint32 sampleRate = 0;
    qint32 bitRate = 0;      // bits per second; the average for VBR and ABR
    qint16 channelMode = 0;  // 0: two channels (any stereo mode), 3: mono
    float msPerFrame = 0;
    qint32 lengthMs = 0;
    qint64 samples = 0;      // per channel
};

enum Mp3FactsResult { FactsOk, FactsCannotOpen, FactsNoStream };

Mp3FactsResult ReadMp3Facts(const QString &path, Mp3Facts &facts);

// A decoder handle with the settings every use shares: quiet, gapless, and
// searching past up to 256 kB of junk for the first frame. Null on failure.
mpg123_handle_struct *newMp3Decoder();
