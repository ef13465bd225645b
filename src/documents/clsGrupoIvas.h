#pragma once

#include "base/Currency.h"

#include <QString>
#include <QtGlobal>

#include <array>

// What the VAT summary tells a listener. Every default does nothing; `taxa` may be changed
// by the listener.
class clsGrupoIvasEventos
{
public:
    virtual ~clsGrupoIvasEventos() = default;
    virtual void LimiteTaxas() { }
    virtual void Editado() { }
    virtual void DescontoCalculado() { }
    virtual void EdicaoAnulada() { }
    virtual void FalhaIncidencia(Currency & /*taxa*/) { }
};

// The VAT summary of one document: up to four groups, one per rate, each with its
// incidence (taxable value), VAT, discounts and weight. VAT is worked out per line or on
// the group totals (CalculoIvaFinalDoc); VAT-inclusive lines are summed with their VAT and
// have it taken out per group; a group's values may be edited by hand; a settlement
// discount can be spread over the groups, and a per-ton deduction taken off each group's
// incidence.
//
// Groups are numbered 1 to 4 (LinhaIva); the table behind them has 5 rows of 17 columns.
// Reads no database, shows nothing and catches nothing: a currency overflow (RuntimeError 6)
// reaches the caller, and RecalcularAcertar with no group in use and a total to correct
// throws RuntimeError 9 (subscript out of range).
class clsGrupoIvas
{
public:
    static constexpr int Linhas = 5;
    static constexpr int Colunas = 17;

    // Empty, VAT per line, no per-ton deduction.
    clsGrupoIvas();

    // The listener (not owned; nullptr for none).
    void setEventos(clsGrupoIvasEventos *eventos) { m_eventos = eventos; }

    QString Mensagem() const { return m_Mensagem; }
    bool QtTonON() const { return m_QtTonON; }
    void setQtTonON(bool v) { m_QtTonON = v; }
    Currency PvpTon() const { return m_PvpTon; }
    void setPvpTon(Currency v) { m_PvpTon = v; }
    Currency PvpFrete() const { return m_PvpFrete; }
    void setPvpFrete(Currency v) { m_PvpFrete = v; }
    qint16 CasasDecimais() const { return m_CasasDecimais; }
    void setCasasDecimais(qint16 v) { m_CasasDecimais = v; }
    bool IvaEditado() const { return m_IvaEditado; }
    bool IvaAlterado() const { return m_IvaAlterado; }
    qint16 NumeroLinhasIva() const { return qint16(m_proximaLinha - 1); }
    // 2 when a group was edited, else 1 when VAT is worked out on the totals, else 0.
    qint16 IvaFinalDoc() const;
    bool CalculoIvaFinalDoc() const { return m_CalculoIvaFinalDoc; }
    bool Status() const { return m_Status; }

    // The group's rate, incidence and VAT; -1 for a number outside 1 to 4. Incidence and VAT
    // are the edited values, else those after a settlement discount, else those after the
    // per-ton deduction, else the summed ones.
    Currency taxa(const qint16 &LinhaIva) const;
    Currency Incidencia(const qint16 &LinhaIva) const;
    Currency valor(const qint16 &LinhaIva) const;
    // Edits of a group in use (1 to NumeroLinhasIva); any other number is ignored.
    void setIncidencia_Editada(const qint16 &LinhaIva, Currency v);
    void setValor_Editado(const qint16 &LinhaIva, Currency v);

    // Sorts the groups in use by ascending rate. Always true.
    bool Processar();
    bool DocResumoIVA() { return Processar(); }
    // Adds a line to the group of its rate (a new group for a new rate). False, nothing
    // added, for a fifth rate (Status false, LimiteTaxas); false after adding when the
    // per-ton deduction would use up the group's incidence (Status false, FalhaIncidencia).
    bool Acumular(double nTaxa, double nIncidencia, double nValorIva, double nValorDesc, bool bIvaInc, bool bReCalcula,
                  const Currency &Peso);
    // Empties the summary; PvpTon, PvpFrete and Mensagem stay.
    void Inicializar(bool bCalcFim, bool bPvpTon);
    // Clears edits and settlement discounts.
    void AnularEdicao();
    // The older recalculation: with VAT on the totals each group's VAT is worked out again
    // from its incidence rounded (ties to even) to the format's decimals, and the incidence
    // corrected so that incidence + VAT stays what it was. Returns the VAT total.
    Currency RecalcularOLD(const QString &sFormato);
    // RecalcularOLD, then the last group takes what the given totals differ by. True when
    // they already matched.
    bool RecalcularAcertar(const QString &sFormato, const Currency &IvaIndicado, const Currency &MercIndicado);
    Currency Mercadoria() const;
    Currency TotalIVA() const;
    // Spreads a settlement discount from the last group down: Tipo 0 on the value without
    // VAT, any other on the value with VAT. False when it is larger than that value.
    bool CalcularDescFinanceiro(Currency valor, qint16 Tipo);
    Currency DescontoFinanceiro() const;
    Currency DescontoFinanceiroIVA() const;
    // Clears edits, settlement discounts and per-ton results, sorts, works the per-ton
    // deduction out again when on, and returns the VAT total read before it.
    Currency RecalcularIVA(const QString &sFormato);
    bool HouveDescontos() const;
    Currency TotalD1() const;
    Currency TotalD2() const;
    Currency TotalKilos() const;
    // Each group's VAT worked out again from its value with VAT. Returns the VAT total.
    Currency RecalcularResumoIVA(const QString &sFormato);

private:
    using Linha = std::array<Currency, Colunas + 1>; // columns 1 to 17; 0 unused

    Currency &cel(int linha, int coluna) { return m_tabela[size_t(linha)][size_t(coluna)]; }
    Currency cel(int linha, int coluna) const { return m_tabela[size_t(linha)][size_t(coluna)]; }
    bool marcada(int linha, int coluna) const { return cel(linha, coluna) == Currency(1.0); }
    bool emUso(int linha) const { return cel(linha, 1) >= Currency(); }
    Currency round(Currency x) const;
    Currency cut(Currency x) const;
    Currency ivaEm(Currency valor, int linha) const;
    Currency somaGrupos(Currency (clsGrupoIvas::*valorDe)(const qint16 &) const) const;
    Currency somaColuna(int coluna) const;
    Currency descontado(int coluna) const;

    qint16 UltimaLinhaIva() const;
    Currency IncidenciaCalculada(int linha) const;
    Currency ValorCalculado(int linha) const;
    Currency IncidenciaAcumulada(int linha) const;
    Currency ValorAcumulado(int linha) const;
    bool CalcularTon(int linha);

    std::array<Linha, Linhas + 1> m_tabela {}; // rows 1 to 5; 0 unused
    clsGrupoIvasEventos *m_eventos = nullptr;
    bool m_Status = true;
    bool m_CalculoIvaFinalDoc = false;
    bool m_IvaEditado = false;
    bool m_IvaAlterado = false;
    qint16 m_proximaLinha = 1;
    qint16 m_CasasDecimais = 2;
    Currency m_PvpTon;
    Currency m_PvpFrete;
    bool m_QtTonON = false;
    QString m_Mensagem;
};
