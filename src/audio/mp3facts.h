#pragma once

#include <QString>
#include <QtGlobal>

struct mpg123_handle_struct;

// What the program needs to know about an MP3 stream. Lengths are exact:
// from the Xing/Info header when its counts fit the file, else from a scan of
// every frame header (a cut-off download, a header without counts or with
// impossible ones, no header at all). Encoder delay and padding are not
// counted when the header gives them and fits. No figure is ever negative.
struct Mp3Facts {
    qint32 totalFrames = 0;
    qint32 sampleRate = 0;
    qint32 bitRate = 0;     // bits per second; the average for VBR and ABR
    qint16 channelMode = 0; // 0: two channels (any stereo mode), 3: mono
    float msPerFrame = 0;
    qint32 lengthMs = 0;
    qint64 samples = 0; // per channel
    // The stream's Xing/Info header counts fewer frames than its bytes need:
    // it is read as a frame of sound like any other, by the facts and by every
    // decoder of the file, which would otherwise end the sound early.
    bool infoFrameIgnored = false;
};

enum Mp3FactsResult { FactsOk, FactsCannotOpen, FactsNoStream };

Mp3FactsResult ReadMp3Facts(const QString &path, Mp3Facts &facts);

// A decoder handle with the settings every use shares: quiet, gapless, one
// stream format per file, and (when asked) the Xing/Info header taken for
// sound. Null on failure.
mpg123_handle_struct *newMp3Decoder(bool ignoreInfoFrame = false);

// Opens the file on such a decoder and finds its first frame, searching up
// to 256 kB of junk for it. After that the decoder searches through little
// junk only, so that a tag or other data after the sound is not taken for
// frames. False when the file cannot be opened or holds no frame.
bool OpenMp3Stream(mpg123_handle_struct *decoder, const QString &path);
