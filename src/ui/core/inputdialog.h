#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The text input dialog of ShowInput: a prompt, one name box, OK and Cancel.
class frmInput : public QDialog {
    Q_OBJECT
public:
    explicit frmInput(QWidget *parent = nullptr);

    QLabel *lblPrompt = nullptr;
    QLineEdit *txtInput = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The sanitised text confirmed with OK (empty until then).
    QString enteredText() const { return m_enteredText; }

    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape and the window's close button cancel like cmdCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateOkEnabled();
    void fitToTitleAndText();

    // Room for the frame's icon and buttons beside the title; the box shows
    // this many average characters at least and at most.
    static constexpr int FrameButtonsWidth = 150;
    static constexpr int MinBoxChars = 20;
    static constexpr int MaxBoxChars = 50;

    QString m_enteredText;
};
