#pragma once

#include <QString>

// Answers the windows the program opens modally, for the command line: the
// text input dialog gets the text given by AnswerNextInput (or is
// cancelled); the CD-full window reports its warning and total line and is
// left with the tracks kept, as its button leaves it; any other window is
// closed unanswered.
void InstallWindowAnswers();
void AnswerNextInput(const QString &text);
