/*
 * Binds an instance to one column of a definition store, then reads or writes that column's named
 * texts and its dimension record. SetColumn only finds an existing column, while AddColumn may
 * create one. Every accessor checks the binding first, so an unbound instance reads empty and
 * writes nothing.
 */
#include "ColunaDefinicao.h"

#include "ArmazemListagem.h"
#include "RegistosListagem.h"
#include "cls2004ListaObjSeccao.h"

bool ColunaDefinicao::SetColumn(qint16 n)
{
    // Without a store the index is -1, so the call fails and the previous binding stays.
    const qsizetype i = m_grelha ? ColunaListagem(*m_grelha, n, false) : -1;
    if (i < 0)
        return false;
    m_coluna = i;
    return true;
}

bool ColunaDefinicao::AddColumn(qint16 n)
{
    const qsizetype i = m_grelha ? ColunaListagem(*m_grelha, n, true) : -1;
    if (i < 0)
        return false;
    m_coluna = i;
    return true;
}

bool ColunaDefinicao::ligada() const
{
    // The bound index is checked against the store's current column count on every access, not
    // only when it was bound.
    return m_grelha && m_coluna >= 0 && m_coluna < m_grelha->Colunas.size();
}

QString ColunaDefinicao::texto(const char *nome) const
{
    return ligada() ? m_grelha->Colunas.at(m_coluna).propriedades.value(QLatin1String(nome)) : QString();
}

void ColunaDefinicao::escrever(const char *nome, const QString &valor)
{
    if (ligada())
        m_grelha->Colunas[m_coluna].propriedades.insert(QLatin1String(nome), valor);
}

float ColunaDefinicao::dimensao(int campo) const
{
    return RegistosListagem::LerDimensao(texto(PropriedadeColuna::PrefixoGrupo), campo);
}

void ColunaDefinicao::escreverDimensao(int campo, float v)
{
    escrever(PropriedadeColuna::PrefixoGrupo,
             RegistosListagem::EscreverDimensao(texto(PropriedadeColuna::PrefixoGrupo), campo, v));
}
