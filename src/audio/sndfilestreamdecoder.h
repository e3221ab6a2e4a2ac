#pragma once

#include "audio/streamdecoder.h"

// A FLAC, Ogg Vorbis or Opus file through libsndfile. Files of more than two
// channels give their first two (front left and right); a mono file gives
// both channels alike for a CD.
std::unique_ptr<StreamDecoder> OpenSndfileDecoder(const QString &path, DecodeFor use);
