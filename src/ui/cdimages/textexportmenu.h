#pragma once

// The CD menu's text export commands, for the image selected in the CD combo:
// the track list to a chosen text file or to the clipboard.
void mnuText2Datei_Click();
void mnuText2Clip_Click();
