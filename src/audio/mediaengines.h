#pragma once

#include <QObject>

class Mp3Play;
class Normalizer;
class RecordingEngine;
class WavPlay;

// The engines of the run: recording, MP3 and WAV play, normalizing. They are
// made once per session (the program's start-up, a command-line session)
// and owned here, by no window; every part reaches them through Engines().
class MediaEngines : public QObject {
    Q_OBJECT
public:
    MediaEngines();
    ~MediaEngines() override;

    RecordingEngine *mcdBurner = nullptr;
    Mp3Play *mp3Play = nullptr;
    WavPlay *wavPlay = nullptr;
    Normalizer *normalizer = nullptr;
};

MediaEngines *Engines();     // null until loaded and again after unloading
MediaEngines *LoadEngines(); // makes them unless they are there
void UnloadEngines();        // stops whatever plays or runs, then deletes them
