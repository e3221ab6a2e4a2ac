#pragma once

// Gives the library what it needs from the media layer: the player for its
// sounds (PlaybackHooks) and the reader of a new file's playing time. Every
// front end calls it once at start, before anything plays or scans.
void InstallMediaHooks();
