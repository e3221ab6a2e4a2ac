#pragma once

#include <QtGlobal>

// The numbers of the texts quillora-cli added to the text table; the rest of
// its words are the program's own texts.
enum CliText : qint16 {
    CliTextUnknownCommand = 8100,
    CliTextUnknownOption = 8101,
    CliTextMissingValue = 8102,
    CliTextUsage = 8103,
    CliTextExtraArguments = 8104,
    CliTextLibraryHeld = 8105,
    CliTextSettingsOfOtherVersion = 8106,
    CliTextNoCategory = 8107,
    CliTextAmbiguousCategory = 8108,
    CliTextNoImage = 8109,
    CliTextNoRecorder = 8110,
    CliTextCdReady = 8111,
    CliTextNotCdRate = 8112,
    CliTextNotStereo = 8113,
    CliTextLowBitRate = 8114,
    CliTextNotPcm16 = 8115,
    CliTextSampleRate = 8116,
    CliTextChannels = 8117,
    CliTextBitRate = 8118,
    CliTextTracksAdded = 8119,
    CliTextFilesAdded = 8120,
    CliTextDiscImage = 8121,
    CliTextImageCreated = 8122,
    CliTextNormalize = 8123,
    CliTextSeeHelp = 8124,
    CliTextNoName = 8125,
    CliTextNotAdded = 8126,
    CliTextSettingsDamaged = 8135,
};
