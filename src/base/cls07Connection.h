#pragma once

#include <QString>

#include <functional>

// The start-up's connection test: proves that a connection string opens a connection,
// behind the progress window frm07Conn. One object is made for the test and dropped
// after it. User-interface thread only.
//
// The window is a seam: the UI library installs a progress shower (frm07Conn) with
// SetProgressShower; without one, ShowConnect runs the test directly, so headless tools
// and tests need no display.
class cls07Connection
{
public:
    // The connection time-out of the test, in seconds.
    static constexpr int TempoLigacaoPadrao = 45;

    // Shows the progress window modally for the object and returns when it has closed;
    // the window runs Connect while it is shown.
    using ProgressShower = std::function<void(cls07Connection &)>;
    // Installs the shower for the rest of the process; an empty one restores the direct test.
    static void SetProgressShower(ProgressShower shower);

    explicit cls07Connection(int tempoLigacao = TempoLigacaoPadrao);

    // The outcome of the last test: "LIGAÇÃO ESTABELECIDA C/ SUCESSO", or the failure
    // text followed by the connection string with its password masked.
    QString MsgErro() const { return m_msgErro; }
    void setMsgErro(const QString &texto) { m_msgErro = texto; }
    // The failure of the last test: the error's number and description (the connection
    // string in it has its password masked); 0 and "" after a successful test.
    int ErroNumero() const { return m_erroNumero; }
    QString ErroDescricao() const { return m_erroDescricao; }
    // True after a successful test.
    bool Activa() const { return m_activa; }
    void setActiva(bool activa) { m_activa = activa; }
    // The string to test (ShowConnect sets it).
    void setConnString(const QString &ligacao) { m_connString = ligacao; }
    int TempoLigacao() const { return m_tempoLigacao; }

    // Tests `ligacao` behind the progress window; true when it opened a connection within
    // the time-out. Never throws.
    bool ShowConnect(const QString &ligacao);
    // The test itself: opens a connection with ConnString and closes it at once; blocks
    // until it opened or failed. Never throws.
    bool Connect();

private:
    QString m_msgErro;
    bool m_activa = false;
    QString m_connString;
    int m_tempoLigacao;
    int m_erroNumero = 0;
    QString m_erroDescricao;
};
