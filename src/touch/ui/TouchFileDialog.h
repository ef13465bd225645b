#pragma once

#include "TouchDialog.h"

#include "base/Prompter.h"

#include <QStringList>

class MVTecladoIncCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Choosing a file by touch, to open or to save: the folder shown on top, its sub-folders and
// the files that match the chosen kind in a list (a tap on a folder opens it, "Pasta acima"
// goes up, a tap on a file takes its name), and, where a name may be typed, the name field
// with the on-screen keyboard. A name without an extension gets the default one; a file that
// exists is replaced only after the operator says so, where the request asks. Questions go
// through the prompter. A request with roots keeps the dialog inside them. User-interface
// thread only.
class TouchFileDialog : public TouchDialog
{
    Q_OBJECT

public:
    // `fallbackFolder`: where the dialog starts when the request names no folder.
    TouchFileDialog(const FileDialogRequest &request, const QString &fallbackFolder, QWidget *parent = nullptr);

    // The patterns of the `index`-th (from 1) filter of "Description|*.a;*.b|...": {"*.a",
    // "*.b"}; an index out of range takes the first; no filter at all, {"*"}.
    static QStringList Patterns(const QString &filter, int index);
    // Where the dialog starts: the proposed name when it is a folder, else its folder when it
    // names one, else the request's initial folder, else the fallback; a folder that does not
    // exist gives its nearest existing parent.
    static QString StartFolder(const FileDialogRequest &request, const QString &fallbackFolder);
    // The file `name` (no folder in it) in `folder`, with `defaultExtension` ("pdf", ".pdf"
    // or "*.pdf") added when the name has none; "" for an empty name or one that is not a
    // plain file name ("/" in it, "." or "..").
    static QString ChosenPath(const QString &folder, const QString &name, const QString &defaultExtension);

    // What the operator is told when `name` is no file name for `folder` (ChosenPath gave
    // ""): the system's words, and for a name that holds a folder, why it is refused and
    // where the file goes.
    static QString InvalidNameMessage(const QString &name, const QString &folder);

    FileDialogAnswer Answer() const { return m_answer; }

    QString Folder() const { return m_folder; }
    void OpenFolder(const QString &folder);
    QListWidget *Entries() const { return m_list; }
    QLineEdit *NameField() const { return m_name; }
    QComboBox *Kinds() const { return m_kinds; }
    MVTecladoIncCtrl *Keyboard() const { return m_keyboard; }

protected:
    void Confirm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    // True when the folder may be shown: always without roots, else when it lies in one.
    bool Allowed(const QString &folder) const;
    void Tapped(QListWidgetItem *item);

    FileDialogRequest m_request;
    QStringList m_roots; // the request's roots as they really are
    QString m_folder;
    QLabel *m_where;
    QListWidget *m_list;
    QComboBox *m_kinds = nullptr;
    QLineEdit *m_name;
    MVTecladoIncCtrl *m_keyboard = nullptr;
    FileDialogAnswer m_answer;
    // A tap that opens a folder fills the list anew under the finger: the bounce of that tap
    // (a press within the bounce interval of its release, by the events' time stamps) would
    // choose whatever row now lies there, so it is dropped, with the rest of its touch.
    quint64 m_lastRelease = 0;
    quint64 m_openedAt = 0;
    bool m_opened = false;
    bool m_dropping = false;
};
