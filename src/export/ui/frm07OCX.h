#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTimer;
class TouchButton;

// The installation check window: runs the component check of the export and mail paths
// (once per process) and closes by itself 5 ms after a complete check with Ok true; with a
// component missing it shows the error panel and waits for "Fechar" (Ok false, Mensagem
// naming what is missing). The caller may set ModoOFF, calls Form_Load, shows it modally
// and reads Ok and Mensagem. User-interface thread only.
class frm07OCX : public QDialog
{
    Q_OBJECT
public:
    explicit frm07OCX(QWidget *parent = nullptr);

    bool Ok = false;
    bool ModoOFF = false;
    QString Mensagem;

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();

    QLabel *LblErro() const { return m_lblErro; }
    QFrame *frErro() const { return m_frErro; }
    QTimer *Timer1() const { return m_timer; }

private:
    QLabel *m_titulo = nullptr;
    QLabel *m_lblErro = nullptr;
    QFrame *m_frErro = nullptr;
    TouchButton *m_command1 = nullptr;
    QTimer *m_timer = nullptr;
};

// "PROBLEMA GRAVE": a modal warning that a component the program needs is missing.
class frm07OcxMsg : public QDialog
{
    Q_OBJECT
public:
    explicit frm07OcxMsg(QWidget *parent = nullptr);

    bool Ok = false;

    // Keeps the message and shows the window modally; the second argument is not used.
    void ShowMe(const QString &mensagem, const QVariant &naoUsado = {});
    void Form_Load();
    void Command1_Click();

    QLabel *lblMsg() const { return m_lblMsg; }

private:
    QString m_mensagem;
    QLabel *m_lblMsg = nullptr;
};
