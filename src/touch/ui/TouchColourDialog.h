#pragma once

#include "TouchDialog.h"

#include "base/Prompter.h"

class ColourSwatches;
class QLabel;

// Choosing a colour by touch: large swatches of the usual colours, the one the request starts
// from kept among them, and the name of the chosen one under them. "CONFIRMAR" answers the
// chosen colour as it is stored; "CANCELAR" answers nothing. User-interface thread only.
class TouchColourDialog : public TouchDialog
{
    Q_OBJECT

public:
    explicit TouchColourDialog(const ColourRequest &request, QWidget *parent = nullptr);

    // The choice; Ok false until the dialog was confirmed.
    ColourAnswer Answer() const { return m_answer; }

    ColourSwatches *Swatches() const { return m_swatches; }
    QLabel *ChosenName() const { return m_name; }

protected:
    void Confirm() override;

private:
    ColourSwatches *m_swatches;
    QLabel *m_name;
    ColourAnswer m_answer;
};
