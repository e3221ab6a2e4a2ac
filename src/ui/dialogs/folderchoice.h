#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A typed folder as a full path: "\" read as "/", doubled separators and a
// trailing one dropped ("/" itself stays). Empty when the text is not a
// full path.
QString TypedFolder(const QString &typed);

// The question asked before a missing folder is created: the folder, ":",
// a line break, text 4002 and the joined "create folder?" texts.
QString CreateFolderQuestion(const QString &folder);

// True when the folder exists, or the user agreed to create it and it was
// created.
bool ConfirmFolder(const QString &folder);

// True when a file can be created in the folder.
bool FolderWritable(const QString &folder);

// The folder browse dialog for a path box: starts at the box's folder, else
// at the home folder; unless cancelled the box takes the choice.
void BrowseIntoBox(QLineEdit *box, QWidget *parent);
