#pragma once

#include "TouchDialog.h"

#include "base/Prompter.h"

#include <QStringList>

class ColourSwatches;
class MVVisto3D;
class QLabel;
class QListWidget;
class TouchSpinBox;

// Choosing a font by touch: the font families of the machine in a list (rows and scroll bar
// 9 mm), the size with large - and + keys (a tap on the value opens the number pad), tick
// keys for bold, italic, underline and strikethrough, the text colour from large swatches, and
// a sample of the result. "CONFIRMAR" answers the font as shown, keeping the size the request
// gave while the operator leaves it alone (a grid's 8.25 points stay 8.25); "CANCELAR" answers
// nothing. User-interface thread only.
class TouchFontDialog : public TouchDialog
{
    Q_OBJECT

public:
    explicit TouchFontDialog(const FontRequest &request, QWidget *parent = nullptr);

    // The families the list offers: the installed ones in alphabetical order, each once, and
    // the current one first when it is not among them, so that confirming keeps it.
    static QStringList Families(const QStringList &installed, const QString &current);
    // The machine's families that write Latin text and are not the system's private ones.
    static QStringList InstalledFamilies();

    // The font the dialog shows now.
    FontChoice Choice() const;
    // The choice; Ok false until the dialog was confirmed.
    FontAnswer Answer() const { return m_answer; }

    QListWidget *FamilyList() const { return m_families; }
    TouchSpinBox *SizeField() const { return m_size; }
    MVVisto3D *Bold() const { return m_bold; }
    MVVisto3D *Italic() const { return m_italic; }
    MVVisto3D *Underline() const { return m_underline; }
    MVVisto3D *Strikeout() const { return m_strikeout; }
    ColourSwatches *Colours() const { return m_colours; }
    QLabel *Sample() const { return m_sample; }

protected:
    void Confirm() override;

private:
    void ShowSample();
    void AskSize();

    FontChoice m_start;
    bool m_sizeTouched = false;
    QListWidget *m_families;
    TouchSpinBox *m_size;
    MVVisto3D *m_bold;
    MVVisto3D *m_italic;
    MVVisto3D *m_underline;
    MVVisto3D *m_strikeout;
    ColourSwatches *m_colours;
    QLabel *m_sample;
    FontAnswer m_answer;
};
