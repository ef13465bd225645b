#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class TouchButton;

// The window mover: arrow buttons that move or resize a window (Obj) by a step in twips, a
// corner button that sends it to the screen's top-left corner and a button that maximises or
// restores it. Without Obj every button does nothing. Shown modally by frmMain::MoverForm.
class Frm2004Move : public QDialog
{
    Q_OBJECT

public:
    explicit Frm2004Move(QWidget *parent = nullptr);

    QPointer<QWidget> Obj;

    // The step of a step text: its leading number; nothing or not above 0 gives 1.
    static int StepFromText(const QString &text);

    // Off: move mode; on: resize mode.
    bool ResizeMode() const;
    void setResizeMode(bool on);
    QString StepText() const;
    void setStepText(const QString &text);

    // What the button with that tag does ("UP", "DOWN", "LEFT", "RIGHT", "VERT", "WIN").
    void Executa(const QString &tag);

    TouchButton *Button(int index) const { return m_bt[index]; }
    TouchButton *ModeButton() const { return m_check; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CarregaImagens();
    void MostraEstadoJanela();

    TouchButton *m_bt[6] = {};
    TouchButton *m_check = nullptr;
    QLineEdit *m_text = nullptr;
};
