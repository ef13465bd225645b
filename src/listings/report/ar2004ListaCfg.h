#pragma once

#include "listings/Cls2004ListaObjecto.h"
#include "listings/cls2004ListaFazSQL.h"
#include "listings/cls2004ListaObjSeccao.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include "base/Currency.h"

#include <QDate>
#include <QSet>
#include <QMap>
#include <QString>

#include <array>
#include <functional>

class ArmazemListagem;
class Connection;
class Recordset;
class cls2004ListaProp;

// What the "$" tokens and the picture fields of a listing print that the listing engine
// does not know by itself: the company's identity, the user, the configuration's texts, the
// emission date. The run window fills it from the terminal; tests fill what they check.
struct DadosImpressaoListagem
{
    QString CodigoUtilizador;
    QString NomeUtilizador;
    QDate DataTrabalho;
    QDate DataEmissao;
    // Today; invalid means the clock's.
    QDate Hoje;
    // Company texts by token code: "E", "M", "T", "L", "C", "NC", "NS", "CS", "CO", "ES", "LC", "LI".
    QMap<QString, QString> Empresa;
    // ParametroBIG(1) to (5) for "$P1" to "$P5" (index 0 unused).
    std::array<QString, 6> ParametroBIG {};
    // The folder the picture fields name their files in.
    QString DirImagens;
    // The user's margins in twips, used where the definition gives 0.
    float MargemTopo = 560;
    float MargemInferior = 560;
    float MargemEsquerda = 560;
};

// A control whose content the section events compute (a "$" token or query label, a field
// with an operator, a field in words, a picture field, a rotated field).
struct ControloEspecial
{
    QString cmdSQL;
    QString Controlo; // the control's name in its section
    QString Formato;
    qint16 Seccao = 0;
    bool EhCampo = false;
    bool Extenso = false;
    bool TemImagem = false;
    bool TemAuxiliar = false;
    QString Auxiliar; // the companion's name
    bool Especial = false;
};

// A control shown or hidden by a visibility code (1 to 17) as its section prints.
struct ControloVisibilidade
{
    qint16 Condicao = 0;
    qint16 Seccao = 0;
    QString Controlo;
};

// The run-time report of a listing. The owner (the run window, or a test) sets the inputs
// and calls Run(): the layout is built from the definition store (ConfigurarListagem), the
// script's command blocks run on the connection through the owner's processor, the final
// SELECT is read and laid out, and the section events compute the special controls and the
// visibility codes. A failed preparation prints "LISTAGEM COM ERRO(S) NA PREPARAÇÃO..." and
// drops the tables the commands made. Errors are shown through the Prompter; Run() throws
// only a lost connection (DbError::IsConnectionLost), for the caller's lost-connection path.
// UI thread only; one object serves one run.
class ar2004ListaCfg : public report::Report
{
public:
    ar2004ListaCfg();
    ~ar2004ListaCfg() override;

    // Inputs (not owned; must outlive the run).
    ArmazemListagem *GridCFG = nullptr;
    const cls2004ListaProp *Propriedades = nullptr;
    Connection *ConnAdo = nullptr;
    cls2004ListaFazSQL *FazCmdSQL = nullptr;
    ProgressoComandos *Progresso = nullptr;
    QString SQLSource;
    QString Parametros;
    QString TituloMapa;
    qint16 TipoUso = 0;
    DadosImpressaoListagem Dados;
    // Receives the errors of the run (the final SELECT refused...); may be empty.
    std::function<void(const QString &)> OnError;

    QString Caption() const override { return TituloMapa; }
    report::ReportDocument Run() override;
    report::ReportDocument RunShowingPages(const report::PageReady &pageReady) override;

    // Builds the sections and controls from GridCFG; false (after the error box) when the
    // store is missing or a column cannot be read.
    bool ConfigurarListagem();

    // The built definition (after ConfigurarListagem or Run).
    report::ReportDefinition &Definicao() { return m_def; }
    const QList<ControloEspecial> &ControlosEspeciais() const { return m_especiais; }
    const QList<ControloVisibilidade> &ControlosVisibilidade() const { return m_visibilidade; }
    float PaginaTopo = 0, PaginaInferior = 0, PaginaEsquerda = 0;
    qint16 PaginaOrientacao = 0;
    // True when the preparation failed (a command block or the final SELECT).
    bool ErroPreparacao() const { return m_erroPreparacao; }
    // The final SELECT of the last run.
    QString SQLFinal() const { return m_sqlFinal; }

    // The section events' computations (public for their tests).
    QVariant CalcularEspecial(qint16 n);
    QVariant AplicarOperacao(qint16 n, Currency valor, const QString &texto) const;
    void ActualizarSeccao(qint16 codigo);
    void CarregarImagemCampo(qint16 n);
    // The picture file a picture field names, inside DirImagens; "" when the name is empty or
    // would leave the folder (a path separator, "..", an absolute path).
    static QString CaminhoImagem(const QString &pasta, const QString &nome);

private:
    void montarModelo();
    void desenhoPadrao(const Recordset &dados);
    void seccao(qint16 n, cls2004ListaObjSeccao &s);
    void objeto(qint16 n, Cls2004ListaObjecto &o);
    void ligarEventos();
    void MostrarErroPreparacao();
    report::Section *seccaoDeCodigo(qint16 codigo);
    report::Control *controlo(qint16 seccao, const QString &nome);
    void aplicarVisibilidadeGrupo(qint16 codigo, int nivel, bool cabecalho, const report::FormatEvent &e);
    void aplicarPagina(int pagina);
    QString textoLinha(const report::FormatEvent &e, const QString &coluna) const;
    report::ReportDocument correr(const report::PageReady &pageReady);

    report::ReportDefinition m_def;
    QList<ControloEspecial> m_especiais;
    QList<ControloVisibilidade> m_visibilidade;
    bool m_erroPreparacao = false;
    QString m_sqlFinal;
    QString m_scriptSQL;
    int m_totalPaginas = 0;
    std::array<bool, 3> m_repetido {};
    QSet<QString> m_errosMostrados;

public:
    qint32 ValorLinha = 0;
    qint32 UltimoIdCtr1 = 0, UltimoIdCtr2 = 0, UltimoIdCtr3 = 0;
    QString UltimoTxtCtr1, UltimoTxtCtr2;
};
