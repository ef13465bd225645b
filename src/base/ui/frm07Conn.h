#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class cls07Connection;

// The small progress window of the start-up's connection test: no title bar, centred on
// the screen. One second after it is shown it runs Conn->Connect(), which blocks until the
// connection opened or failed, and then closes itself. The operator cannot close it.
// The caller owns both the window and Conn.
class frm07Conn : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Largura = 7935; // twips
    static constexpr int Altura = 1410; // twips
    static constexpr int IntervaloPadrao = 1000; // ms

    explicit frm07Conn(QWidget *parent = nullptr);

    // The test object; must be set before the window is shown.
    cls07Connection *Conn = nullptr;

    // Makes cls07Connection::ShowConnect show this window (the start-up calls it once).
    static void Instala();
    // Shows the window modally for `conn` and returns when the test has ended.
    static void Mostra(cls07Connection &conn);

    // Tick interval; tests shorten it.
    void setIntervalo(int ms);
    int Posicao() const;
    bool Iniciado() const { return m_iniciado; }

    // The position after a tick: up by 10, back to 0 on reaching 100.
    static int ProximaPosicao(int posicao);

public slots:
    // Refused: only the end of the test closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void Timer1_Timer();

private:
    QTimer *m_timer;
    QProgressBar *m_barra;
    QLabel *m_texto;
    bool m_iniciado = false;
    bool m_terminado = false;
};
