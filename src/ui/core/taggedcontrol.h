#pragma once

#include <QLatin1String>
#include <QWidget>

// A new control with its object name and, when given, the text number that
// ApplyFormTexts puts in as its caption.
template<typename Control>
Control *TaggedControl(QWidget *parent, const char *name, const char *tag = nullptr)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    if (tag)
        control->setProperty("Tag", QLatin1String(tag));
    return control;
}

class QHBoxLayout;
class QPushButton;

// An OK button (the default) and a Cancel button, right-aligned in a row.
QHBoxLayout *OkCancelRow(QWidget *parent, QPushButton *&ok, const char *okTag, QPushButton *&cancel,
                         const char *cancelTag);
