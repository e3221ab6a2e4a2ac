#pragma once

#include "library/hitcollection.h"

#include <QDialog>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The frame the three property dialogs share: a general tab with caption
// and value rows, a tab with a list of related entries, the entry's name in
// bold, and OK and Cancel.
class PropertyDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        const char *name;       // the window's object name
        const char *generalTab; // text numbers
        const char *listTab;
        const char *ok;
        const char *cancel;
        QStringList columns; // text numbers of the list's columns
    };

    PropertyDialog(const Texts &texts, const QString &entryText, QWidget *parent);

    QTabWidget *SSTab1 = nullptr;
    QLabel *Label1 = nullptr;
    QTreeWidget *lstFiles = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    // A row of the general tab: a caption label (text number) and a value.
    QLabel *addValueRow(const char *captionName, const char *captionTag, const char *valueName);
    void addWidgetRow(const char *captionName, const char *captionTag, QWidget *value);
    QGridLayout *generalGrid() const { return m_grid; }
    // Texts by number, caption, icon and place; call once the rows exist.
    void finishLoad();
    void addListEntry(const QString &text, const QString &image, const QStringList &subItems);

private:
    QWidget *m_general = nullptr;
    QGridLayout *m_grid = nullptr;
    QString m_caption;
};

// The main file list's first selected entry (its current row's when none is
// selected), or none.
HitEntry SelectedFileListEntry();

// A stored library date ("dd/mm/yyyy", day first) as "dd.mmm.yyyy hh:mm"
// with Spanish month names; empty when the text is no date.
QString PropertyDateText(const QString &stored);
