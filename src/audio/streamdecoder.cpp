/*
 * Chooses the decoder by IsSndfileEncoded: libsndfile when true, otherwise mpg123, which alone
 * receives the facts.
 */
#include "audio/streamdecoder.h"

#include "audio/mpg123streamdecoder.h"
#include "audio/sndfilestreamdecoder.h"
#include "core/soundkinds.h"

std::unique_ptr<StreamDecoder> OpenStreamDecoder(const QString &path, const Mp3Facts &facts, DecodeFor use)
{
    return IsSndfileEncoded(path) ? OpenSndfileDecoder(path, use) : OpenMpg123Decoder(path, facts, use);
}
