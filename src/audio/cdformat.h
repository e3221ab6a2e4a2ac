#pragma once

// The ways a sound file can fall short of what an audio CD takes as it is:
// 44,100 Hz, two channels, 16-bit PCM (for WAV) or at least 128 kbit/s (for
// MP3).
enum class CdFormatIssue { Unreadable, SampleRate, Channels, Encoding, BitRate };
