#pragma once

#include "ui/library/propertydialog.h"

class QLineEdit;

// Properties of an audio file of the file list; its performer can be edited.
struct FileTags;

class frmPropFile : public PropertyDialog {
    Q_OBJECT
public:
    // sound: the file list's entry; its path names the file and its
    // performer follows an accepted edit.
    frmPropFile(HitSoundPtr sound, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtInterpret = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *lblTags = nullptr; // the tags the file holds, one field a line

    void OKButton_Click();

private:
    void Form_Load();
    void showTags(const FileTags &tags);

    HitSoundPtr m_sound;
};

// The file list's properties command for an audio file.
void ShowFileProperties();
