#pragma once

#include "audio/streamdecoder.h"

// An MP3 file through libmpg123, gapless.
std::unique_ptr<StreamDecoder> OpenMpg123Decoder(const QString &path, const Mp3Facts &facts, DecodeFor use);
