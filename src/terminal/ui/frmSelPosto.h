#pragma once

#include "DialogScreen.h"

#include <QRectF>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class Connection;
class QListWidget;
class TouchButton;

// The station choice: the operator who has just logged in picks one of the terminal's loaded
// stations; VISTO checks in WorkUserPT that the operator (UserTarvo()) is active and linked to
// it. Answer (also left in CfgVorta().StatusSaida()): 1 with Posto set to the station, or 0
// with Posto 1 (SAIR).
//
// Owns one connection (TextoLigacao), opened by Carregar(), which throws when it cannot (the
// main loop then shows its lost-connection message). The buttons run inside GuardaHandler:
// a database failure during VISTO shows the error box ("ACESSO AO POSTO") and the screen
// stays, with Posto 1, for another try or SAIR. User-interface thread only.
class frmSelPosto : public LoopDialog
{
    Q_OBJECT

public:
    explicit frmSelPosto(QWidget *owner = nullptr);
    ~frmSelPosto() override;

    static constexpr double Width = 6870;
    static constexpr double Height = 6000;
    // Design places, twips, by Botao index (0 DOWN, 1 UP, 2 TOP, 3 BOTTOM, 4 SAIR, 5 VISTO).
    static QRectF PosicaoBotao(int index);
    static QString TagBotao(int index);

    // The largest point size from 24 down to 18 (touch-scaled) at which every text fits in
    // `largura` pixels; 18 when none does (longer texts are elided).
    static double TamanhoLetra(const QFont &base, const QStringList &textos, int largura);

    // The load steps: colours, centring, connection, the station list. Throws DbError.
    void Carregar();

    // A touch on a button, by index.
    void Toque(int index);

    QListWidget *ListaPosto() const { return m_lista; }
    TouchButton *Botao(int index) const { return m_botao[index]; }

protected:
    void reject() override;

private:
    void CarregaListaPostos();
    void AjustaLetra();
    void CancelaPosto();
    void ConfirmaPosto();

    std::unique_ptr<Connection> m_cn;
    QListWidget *m_lista;
    TouchButton *m_botao[6] = {};
    bool m_loaded = false;
};
