#pragma once

#include <QDialog>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QPlainTextEdit;
class TouchButton;

// The text viewer: shows a text in full in a modal dialog sized to the text, with one exit
// button under it. Set Texto, Tipo (the button painter's screen kind) and MyColor (a
// stored colour, &H00BBGGRR) before showing it. What is shown is not read back.
class frmVerTexto : public QDialog
{
    Q_OBJECT

public:
    explicit frmVerTexto(QWidget *owner = nullptr);

    QString Texto;
    int Tipo = 0;
    qint32 MyColor = 0x00FFFFFF;

    // Design sizes, twips: the reference frame is the smallest text area.
    static constexpr double RefWidth = 4545;
    static constexpr double RefHeight = 2145;
    static constexpr double ButtonHeight = 795;

    struct Arranjo
    {
        QSizeF client; // inner size of the dialog
        QRectF ref; // lblRef: the text frame
        QRectF texto; // lblTexto: the measured text, 60 twips inside the frame
        QRectF botao; // Botao(0), as wide as the frame, 60 twips under it
    };
    // `texto` is the measured size of the text; `borderW`/`borderH` the dialog's outer less
    // inner size. All in twips.
    static Arranjo AjustarTexto(const QSizeF &texto, double borderW = 0, double borderH = 0,
                                double botaoAltura = ButtonHeight);

    // The load steps (run when first shown; tests may call it earlier).
    void Carregar();

    TouchButton *Botao(int index) const { return index == 0 ? m_botao : nullptr; }
    QPlainTextEdit *EcrTexto() const { return m_ecrTexto; }
    QLabel *lblRef() const { return m_lblRef; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_lblRef;
    QLabel *m_lblTexto;
    QPlainTextEdit *m_ecrTexto;
    TouchButton *m_botao;
    bool m_loaded = false;
};
