#include "CicloPrincipal.h"

#include "MsgBoxToque.h"
#include "Principal.h"
#include "clsCfgVorta.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/system/QuitRequest.h"

#include <exception>
#include <utility>

LoopScreen::~LoopScreen() = default;
ScreenFactory::~ScreenFactory() = default;

QString ScreenName(ListScreen screen)
{
    switch (screen) {
    case ListScreen::frmListaGrpEnc: return QStringLiteral("frmListaGrpEnc");
    case ListScreen::frmListaGrpPos: return QStringLiteral("frmListaGrpPos");
    case ListScreen::frmListaEnc: return QStringLiteral("frmListaEnc");
    case ListScreen::frmListaEncExp: return QStringLiteral("frmListaEncExp");
    }
    return {};
}

QString ScreenName(WorkScreen screen)
{
    switch (screen) {
    case WorkScreen::frmListaPecaPeca: return QStringLiteral("frmListaPecaPeca");
    case WorkScreen::frmListaPecaPos: return QStringLiteral("frmListaPecaPos");
    case WorkScreen::frmListaPecaExp: return QStringLiteral("frmListaPecaExp");
    }
    return {};
}

QString TextoLigacaoPerdida()
{
    return QStringLiteral("FOI PERDIDA A LIGAÇÃO COM O SERVIDOR/REDE") + QStringLiteral("\r\n") +
        QStringLiteral("VAMOS REINICAR O PROCESSO.");
}

QString TextoTipoSemImplementacao()
{
    return QStringLiteral("ESTE TIPO DE POSTO NÃO TEM IMPLEMENTAÇÃO");
}

QString TextoEcrasIndisponiveis()
{
    return QStringLiteral("OS ECRÃS DESTE POSTO AINDA NÃO ESTÃO DISPONÍVEIS NESTA VERSÃO DO TERMINAL.");
}

namespace {

const QString Marovell = QStringLiteral("Marovell");

// While a screen shows, the handler guards' lost-connection path: the first loss ends the
// screen and is kept, for the loop to take as the screen's failure once it has returned.
class LigacaoPerdidaNoEcra
{
public:
    explicit LigacaoPerdidaNoEcra(LoopScreen &ecra)
        : m_anterior(DefineCaminhoLigacaoPerdida([this, &ecra] {
            if (!m_erro) {
                m_erro = std::current_exception();
                ecra.Termina();
            }
            return true;
        }))
    {
    }
    ~LigacaoPerdidaNoEcra() { DefineCaminhoLigacaoPerdida(std::move(m_anterior)); }
    LigacaoPerdidaNoEcra(const LigacaoPerdidaNoEcra &) = delete;
    LigacaoPerdidaNoEcra &operator=(const LigacaoPerdidaNoEcra &) = delete;

    std::exception_ptr Erro() const { return m_erro; }

private:
    std::exception_ptr m_erro;
    CaminhoLigacaoPerdida m_anterior;
};

// Shows a screen and answers what it answered; false when the factory has none. The
// screen is released before its answer is acted on, as the loop unloads every screen
// before it creates the next. A connection lost in one of its handlers is thrown once it is.
template<typename Create>
bool mostra(Create create, ScreenAnswer &resposta)
{
    std::unique_ptr<LoopScreen> ecra = create();
    if (!ecra)
        return false;
    std::exception_ptr perdida;
    {
        const LigacaoPerdidaNoEcra caminho(*ecra);
        resposta = ecra->Show();
        perdida = caminho.Erro();
    }
    ecra.reset();
    if (perdida)
        std::rethrow_exception(perdida);
    return true;
}

void avisaIndisponivel()
{
    QString texto = TextoEcrasIndisponiveis();
    const QString posto = CfgVorta().Titulo().trimmed();
    if (!posto.isEmpty() && posto != QStringLiteral("-"))
        texto += QStringLiteral("\r\n") + posto;
    MsgBoxToque(texto, 0, QString());
}

class Ciclo
{
public:
    explicit Ciclo(ScreenFactory &fabrica)
        : m_fabrica(fabrica)
    {
    }

    void corre()
    {
        while (!m_fim && !QuitRequest::Requested()) {
            const bool reiniciarAntes = ReiniciarPrograma;
            try {
                switch (m_estado) {
                case EstadoCiclo::Acesso: acesso(); break;
                case EstadoCiclo::EscolhaPosto: escolhaPosto(); break;
                case EstadoCiclo::Trabalho: trabalho(); break;
                }
                m_falhas = 0;
            } catch (...) {
                const ErroEmCurso erro = ErroCorrente();
                if (QuitRequest::Requested())
                    break;
                // The log keeps what the operator's box cannot: the error itself.
                EscreveLogErros(TextoLigacaoPerdida(), erro.Numero, erro.Descricao);
                MostraMensagem(TextoLigacaoPerdida(), Marovell, 1, 0);
                m_estado = EstadoCiclo::Acesso;
                m_fim = false;
                if (++m_falhas >= LimiteFalhasSeguidas) {
                    // The server stays away: the relaunch starts over instead of the loop
                    // showing failing screens without end.
                    ReiniciarPrograma = true;
                    m_fim = true;
                }
            }
            // A restart announced while a screen was open happens now, not at some later touch.
            if (ReiniciarPrograma && !reiniciarAntes)
                m_fim = true;
        }
    }

private:
    // True when the screen answered; a quit request counts as no answer.
    static bool respondeu(const ScreenAnswer &resposta) { return resposta.has_value() && !QuitRequest::Requested(); }

    void acesso()
    {
        ScreenAnswer resposta;
        if (!mostra([this] { return m_fabrica.CreateAccess(); }, resposta) || !respondeu(resposta)) {
            // Without an access screen, or without its answer, nobody has logged in.
            m_fim = true;
            return;
        }
        if (*resposta == 1)
            m_estado = EstadoCiclo::Trabalho;
        else if (*resposta == 2)
            m_estado = EstadoCiclo::EscolhaPosto;
        else
            m_fim = true;
    }

    void escolhaPosto()
    {
        ScreenAnswer resposta;
        if (!mostra([this] { return m_fabrica.CreateStationChoice(); }, resposta)) {
            avisaIndisponivel();
            m_estado = EstadoCiclo::Acesso;
            return;
        }
        m_estado = respondeu(resposta) && *resposta == 1 ? EstadoCiclo::Trabalho : EstadoCiclo::Acesso;
    }

    // Shows the list, then on a chosen row its work screen; stays in state 1 so the list
    // is shown anew after the work screen. `negativoTermina`: a negative exit value of the
    // list ends the program instead of opening the work screen.
    void listaETrabalho(ListScreen lista, bool negativoTermina)
    {
        ScreenAnswer resposta;
        if (!mostra([&] { return m_fabrica.CreateList(lista); }, resposta)) {
            avisaIndisponivel();
            m_estado = EstadoCiclo::Acesso;
            return;
        }
        // Only a row the operator chose opens the work screen.
        if (!respondeu(resposta) || *resposta == 0) {
            m_estado = EstadoCiclo::Acesso;
            return;
        }
        if (negativoTermina && *resposta < 0) {
            m_fim = true;
            return;
        }
        // Which work screen opens is known only once the list has left: the type-0 group
        // list tells whether the chosen order belongs to the twin station.
        const bool gemeo = lista == ListScreen::frmListaGrpEnc && CfgVorta().Gemeo();
        const WorkScreen trabalho = ecraTrabalho(lista, gemeo);
        ScreenAnswer ignorado;
        if (!mostra([&] { return m_fabrica.CreateWork(trabalho); }, ignorado)) {
            avisaIndisponivel();
            m_estado = EstadoCiclo::Acesso;
            return;
        }
        if (gemeo)
            CfgVorta().setGemeo(false);
        m_estado = EstadoCiclo::Trabalho;
    }

    static WorkScreen ecraTrabalho(ListScreen lista, bool gemeo)
    {
        switch (lista) {
        case ListScreen::frmListaGrpEnc: return gemeo ? WorkScreen::frmListaPecaPos : WorkScreen::frmListaPecaPeca;
        case ListScreen::frmListaEncExp: return WorkScreen::frmListaPecaExp;
        case ListScreen::frmListaGrpPos:
        case ListScreen::frmListaEnc: break;
        }
        return WorkScreen::frmListaPecaPos;
    }

    void trabalho()
    {
        const clsCfgVorta &cfg = CfgVorta();
        const qint16 tipo = cfg.Tipo();
        // The first matching row wins: shipping before groups, so the shipping station
        // never shows the group list.
        if (tipo == 0)
            listaETrabalho(ListScreen::frmListaGrpEnc, false);
        else if (tipo < 0 || tipo > 3) {
            MostraMensagem(TextoTipoSemImplementacao(), Marovell, 1, 0);
            m_estado = EstadoCiclo::Acesso;
        } else if (cfg.Expedicao())
            listaETrabalho(ListScreen::frmListaEncExp, true);
        else if (tipo == 3 && cfg.MostraGrupo())
            listaETrabalho(ListScreen::frmListaGrpPos, false);
        else
            listaETrabalho(ListScreen::frmListaEnc, true);
    }

    ScreenFactory &m_fabrica;
    EstadoCiclo m_estado = EstadoCiclo::Acesso;
    bool m_fim = false;
    int m_falhas = 0; // failures since a screen last answered
};

} // namespace

void CicloPrincipal(ScreenFactory &fabrica)
{
    Ciclo(fabrica).corre();
}
