/*
 * Builds the common OK/Cancel row, handing both buttons back through the reference parameters; the
 * caller adds the returned layout to its own.
 */
#include "ui/core/taggedcontrol.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *OkCancelRow(QWidget *parent, QPushButton *&ok, const char *okTag, QPushButton *&cancel,
                         const char *cancelTag)
{
    ok = TaggedControl<QPushButton>(parent, "OKButton", okTag);
    ok->setDefault(true);
    cancel = TaggedControl<QPushButton>(parent, "CancelButton", cancelTag);
    // Without this, a focused Cancel would take Enter from OK.
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
