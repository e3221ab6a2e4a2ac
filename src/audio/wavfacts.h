#pragma once

#include "audio/cdformat.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The facts of a sound file as libsndfile reads them from its real format
// chunk, wherever it sits among the other chunks.
struct WavFacts {
    bool isWav = false;   // a RIFF WAVE file (plain or extensible)
    bool isPcm16 = false; // 16-bit integer PCM
    qint32 channels = 0;
    qint32 sampleRate = 0;
    qint64 frames = 0;
    qint32 lengthMs = 0;
};

bool ReadWavFacts(const QString &path, WavFacts &facts); // false: not readable as sound

// Whether a WAV file can be written to a CD as it is: PCM, 16 bits, two
// channels, 44,100 Hz; and where it differs when it cannot.
bool IsCdFormat(const WavFacts &facts);
QList<CdFormatIssue> CdFormatIssues(const WavFacts &facts);

// The first 30 bytes of a WAV file as the suitability routines read them.
struct WavHeader {
    char riff[4] = {};
    quint32 riffSize = 0;
    char wave[4] = {};
    char fmt[4] = {};
    quint16 fmtLengthLow = 0;
    quint16 fmtLengthHigh = 0;
    qint32 formatAndChannels = 0; // format tag low, channel count high
    qint32 sampleRate = 0;
    quint16 byteRateLow = 0;
};

// True when offsets 0, 8 and 12 hold "RIFF", "WAVE" and "fmt ".
bool ReadWavHeader(const QString &path, WavHeader &header);
