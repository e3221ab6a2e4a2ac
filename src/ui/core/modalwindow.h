#pragma once

#include <functional>

class QWidget;

// Real message boxes for core/messagebox.h's MessageBox.
void InstallMessageBoxes();

// Every modal window goes through ShowModal: it shows the window modally and
// waits until it is hidden; returns the dialog's result code for a QDialog,
// else 0.
int ShowModal(QWidget *window);

// A test responder gets the window, already shown-ready, instead of the wait;
// it acts on it (clicks, types, closes) and returns the result code.
using ModalResponder = std::function<int(QWidget *)>;
void setModalResponder(ModalResponder responder);

// The short system beep.
void Beep();
