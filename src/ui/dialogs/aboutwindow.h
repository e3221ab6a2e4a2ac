#pragma once

#include <QDialog>

// The about window: one picture filling a client area of exactly
// 320 × 240 logical pixels; any key or mouse press closes it.
class frmCredits : public QDialog {
    Q_OBJECT
public:
    explicit frmCredits(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 320;
    static constexpr int ClientHeight = 240;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Form_Load();
};

// The help menu's about command.
void ShowAboutWindow();
