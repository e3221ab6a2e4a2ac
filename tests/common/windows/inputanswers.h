#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a text input dialog showed.
struct InputAsked {
    QString prompt;
    QString title;
};

// Answers the next text input dialogs: types each text and presses OK; a
// null text presses Cancel. When asked is given, each dialog's prompt and
// title are appended to it (it must outlive the answers).
void answerInputs(const QStringList &texts, QList<InputAsked> *asked = nullptr);

// Answers the folder browse dialogs: the folder typed, OK pressed.
void answerFolderBrowse(const QString &folder);
