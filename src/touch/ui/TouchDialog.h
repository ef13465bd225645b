#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QVBoxLayout;
class TouchButton;

// What our touch dialogs for the operator's choices share (the file choice, the printing):
// a heading line, a body the dialog fills, and a row of confirm and cancel keys at the
// bottom; every target at least a gloved finger's 9 mm from the twips conversion and the
// touch scale, lists with rows and scroll bars of that size, Portuguese captions. The
// dialog never grows past the window it opens over. Esc cancels. User-interface thread only.
class TouchDialog : public QDialog
{
    Q_OBJECT

public:
    TouchDialog(QWidget *parent, const QString &heading, const QString &confirmCaption);

    QLabel *Heading() const { return m_heading; }
    TouchButton *ConfirmButton() const { return m_confirm; }
    TouchButton *CancelButton() const { return m_cancel; }

protected:
    // Where the dialog puts its own widgets, between the heading and the keys.
    QVBoxLayout *Body() const { return m_body; }
    // A list for a finger: rows and scroll bars 9 mm, one row chosen at a time.
    QListWidget *MakeList();
    // The confirm key: accept unless the dialog finds the choice incomplete.
    virtual void Confirm() { accept(); }
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_heading;
    QVBoxLayout *m_body;
    TouchButton *m_confirm;
    TouchButton *m_cancel;
    bool m_fitted = false;
};
