#pragma once

#include <QDialog>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QScrollArea;
class TouchButton;

// The touch message box: a dark box with an icon, the text in white and big touch buttons,
// read from the standard message-box flags and answering the standard result codes
// (1 Fechar, 2 Cancelar, 6 Sim, 7 Não). The fields are set before the dialog is shown; the
// dialog only hides itself, and the caller reads myResp. Any other way of closing answers 1.
class frmMsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit frmMsgBox(QWidget *owner = nullptr);

    QString MyTitle;
    int myButton = 0;
    QString MyMsg;
    int myResp = 1;

    // Creates the dialog over the main window, shows it modally and answers myResp.
    static int Mostra(const QString &prompt, int flags, const QString &title);

    // --- The flag tables ------------------------------------------------------------------
    enum class ButtonSet { Fechar, SimNao, SimNaoCancelar };
    static ButtonSet ButtonsFor(int flags);
    // The icon's key in the icon list ("INFORMACAO", "GRAVE", "QUESTAO", "EXCLAMACAO").
    static QString IconKeyFor(int flags);

    // --- Sizing, in twips -----------------------------------------------------------------
    struct Arrangement
    {
        QSizeF client; // inner size of the box
        QRectF text; // the message
        QRectF buttons[3]; // Bt(0) Sim, Bt(1) Fechar or Não, Bt(2) Cancelar
    };
    // `text` and `title` are the measured sizes of the message and the title; `borderW` and
    // `borderH` the window's border allowance (outer less inner).
    static Arrangement Arrange(const QSizeF &text, double titleWidth, ButtonSet set, double borderW = 0,
                               double borderH = 0);

    // The widest message line that keeps the box inside an area `areaWidth` twips wide; a
    // longer message breaks between words.
    static double TextRoom(double areaWidth);
    // The tallest message that keeps the box inside an area `areaHeight` twips high; the rest
    // of a taller one scrolls.
    static double TextHeightRoom(double areaHeight);

    static constexpr double MinWidth = 7000;
    // The buttons are made for a gloved finger: wider and taller than the old design's
    // 1455/1515 by 765 twips, which left no room for a picture beside "Cancelar".
    static constexpr double ButtonWidth = 1950;
    static constexpr double ButtonHeight = 870;
    static constexpr qint32 BackColor = 0x0064462E;

    // The load steps (run once, when the dialog is first shown; tests may call it earlier).
    void Carregar();

    TouchButton *Bt(int index) const { return m_bt[index]; }
    QLabel *MsgText() const { return m_msgText; }
    QString IconKey() const { return m_iconKey; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void Responde(int index);

    QLabel *m_img;
    QScrollArea *m_msgArea;
    QLabel *m_msgText;
    QLabel *m_lblTitulo;
    TouchButton *m_bt[3];
    ButtonSet m_set = ButtonSet::Fechar;
    QString m_iconKey;
    bool m_loaded = false;
};
