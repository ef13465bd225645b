#pragma once

#include "gridviews/report/GridPrintSource.h"
#include "platform/report/ReportDocument.h"
#include "platform/system/Printers.h"

#include <QList>
#include <QPair>
#include <QString>

// The report that prints a list exactly as its grid shows it: the grid's visible columns in
// display order and widths, its group levels (at most four) with prefixes, subtotals and
// contents entries, its sort order, grand totals, titles with constants, the printed SQL
// condition and the page block "Pág." n "de" N. Built at run time over a fixed design
// (report::ReportDefinition); the rows come from the list's SQL with an ORDER BY of the
// grid's groups and sort keys, run on a connection of its own.
//
// One object serves one print. The set-up runs once (PrinterDevice, or the first Run());
// Run() reads the rows and lays out the pages; a failure to read them is shown with the
// error box and yields the pages built without rows. Levels 5 and 6 of the design exist
// but are never used (at most four group levels print). User-interface thread only.
class ar2004Mapas : public report::Report
{
public:
    ar2004Mapas(GridPrintSource grelha, GridReportContext contexto);
    ~ar2004Mapas() override;

    // The context of the running terminal for printing the list that `sqlLista` read:
    // connection string, identity, work date, the operator and the page margins.
    static GridReportContext ContextoTerminal(const QString &sqlLista);
    // The grid of the printed list, from its layout text (`layoutLista`, as the list's grid
    // gives it; one that is no layout of ours prints no columns); pictures of value lists are
    // not part of a layout, so a caller that prints them passes its grid's own.
    static GridPrintSource GrelhaTerminal(const QString &layoutLista);
    // A printer's paper as a page size (the nearest standard size when it is one).
    static QPageSize PapelDe(const Printers::Paper &papel);

    QString Caption() const override;
    report::ReportDocument Run() override;
    report::ReportDocument RunShowingPages(const report::PageReady &pageReady) override;

    // The engine's data initialisation: runs the set-up with the default printer unless it
    // has run already. Run() calls it first.
    void ActiveReport_DataInitialize();
    // Runs the whole set-up with that printer device name (blank: the default printer).
    void PrinterDevice(const QString &nome);
    bool Configurado() const { return m_configurado; }

    // The definition as built (for tests and the listing engine's reuse).
    report::ReportDefinition &Definicao() { return m_def; }
    // The report SQL (with its ORDER BY) after the set-up.
    QString SQLRelatorio() const { return m_sqlRelatorio; }
    QString NomeImpressora() const { return m_nomeImpressora; }

    // --- Routines of the report, pure functions of their arguments ------------------------
    static void LimpaQuebrasLinha(QString &texto);
    // The (alias, expression) pairs of the select list, upper case, expressions in
    // parentheses. Never throws.
    static QList<QPair<QString, QString>> ConstroiAlias(const QString &sql);
    static bool ProcuraAlias(const QList<QPair<QString, QString>> &tabela, const QString &nome, QString &expressao);
    static QString CampoQualificado(const QList<QPair<QString, QString>> &tabela, const QString &qualificador,
                                    const QString &campo);
    static QString ExtraiCondicao(QString &sql);
    static QString TextoOuNA(const QString &texto);
    // The ORDER BY clause of the grid's groups (first four) and sort keys ("" when none),
    // with its leading blank.
    static QString ClausulaOrdem(const GridPrintSource &grelha, const QList<QPair<QString, QString>> &tabela);
    QString SubstituiConstantes(const QString &texto) const;

private:
    struct SlotLista
    {
        int campo = -1; // value field in the detail section
        int imagem = -1; // its picture control
        double esquerda = 0; // position and width as built
        double largura = 0;
    };

    void ConstroiDesenho();
    QString ConstroiGrupos(const QString &sql);
    void ConstroiColunas();
    void GroupHeader_Format(int nivel, report::FormatEvent &e);
    void GroupHeader1_Format(report::FormatEvent &e) { GroupHeader_Format(1, e); }
    void GroupHeader2_Format(report::FormatEvent &e) { GroupHeader_Format(2, e); }
    void GroupHeader3_Format(report::FormatEvent &e) { GroupHeader_Format(3, e); }
    void GroupHeader4_Format(report::FormatEvent &e) { GroupHeader_Format(4, e); }
    void GroupHeader5_Format(report::FormatEvent &e) { GroupHeader_Format(5, e); }
    void GroupHeader6_Format(report::FormatEvent &e) { GroupHeader_Format(6, e); }
    void Linhas_Format(report::FormatEvent &e);
    bool Opcao(int n) const;

    GridPrintSource m_grelha;
    GridReportContext m_ctx;
    report::ReportDefinition m_def;
    bool m_configurado = false;
    QString m_nomeImpressora;
    QString m_opcoes;
    QString m_sqlRelatorio;
    double m_larguraImpressao = 10350; // the design print width until the set-up takes the paper's
    double m_posicaoX = 0;
    int m_numGrupos = 0;
    QList<QPair<QString, QString>> m_tabelaAlias;
    QList<SlotLista> m_camposLista;
    QList<int> m_camposDetalhe; // detail controls of the printed columns
};
