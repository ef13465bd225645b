/*
 * Section settings are kept as text properties, read through texto and written through escrever.
 * Simple settings fill a whole property, with booleans stored as "1" or "0", while flags, single
 * digits and the column count share Extra1 at fixed positions through LerFlag, LerNumero and
 * EscreverCampo. ColunaListagem finds or adds a grid column by its key.
 */
#include "cls2004ListaObjSeccao.h"

#include "ArmazemListagem.h"
#include "RegistosListagem.h"

namespace P = PropriedadeColuna;
using namespace RegistosListagem;

// Returns the index of the column keyed "E" plus n (n=3 gives "E3"); when absent, it appends one
// captioned with its key only if asked and n is at least 1, otherwise -1.
qsizetype ColunaListagem(ArmazemListagem &grelha, qint16 n, bool acrescentar)
{
    const QString chave = QStringLiteral("E%1").arg(n);
    for (qsizetype i = 0; i < grelha.Colunas.size(); ++i) {
        if (grelha.Colunas.at(i).chave == chave)
            return i;
    }
    if (!acrescentar || n < 1)
        return -1;
    ArmazemListagem::Coluna c;
    c.chave = chave;
    c.propriedades.insert(QLatin1String(P::Legenda), chave);
    grelha.Colunas.append(c);
    return grelha.Colunas.size() - 1;
}

bool cls2004ListaObjSeccao::flag(int posicao) const
{
    return LerFlag(texto(P::Extra1), 20, posicao);
}
void cls2004ListaObjSeccao::escreverFlag(int posicao, bool v)
{
    escrever(P::Extra1, EscreverCampo(texto(P::Extra1), 16, posicao, v ? QStringLiteral("1") : QStringLiteral("0")));
}
qint16 cls2004ListaObjSeccao::digito(int posicao) const
{
    return qint16(LerNumero(texto(P::Extra1), 20, posicao, 1));
}
void cls2004ListaObjSeccao::escreverDigito(int posicao, qint16 v)
{
    // Only the number's first character is stored, so 12 keeps "1".
    escrever(P::Extra1, EscreverCampo(texto(P::Extra1), 16, posicao, QString::number(v).left(1)));
}

qint16 cls2004ListaObjSeccao::Orientacao() const
{
    return Inteiro16(texto(P::Defeito));
}
void cls2004ListaObjSeccao::setOrientacao(qint16 v)
{
    escrever(P::Defeito, QString::number(v));
}
float cls2004ListaObjSeccao::Inferior() const
{
    return float(NumeroInicial(texto(P::Legenda)));
}
void cls2004ListaObjSeccao::setInferior(float v)
{
    escrever(P::Legenda, QString::number(double(v)));
}
QString cls2004ListaObjSeccao::campo() const
{
    return texto(P::Descricao);
}
void cls2004ListaObjSeccao::setcampo(const QString &v)
{
    escrever(P::Descricao, v);
}
qint16 cls2004ListaObjSeccao::EspColunas() const
{
    return Inteiro16(texto(P::Largura));
}
void cls2004ListaObjSeccao::setEspColunas(qint16 v)
{
    escrever(P::Largura, QString::number(v));
}
qint16 cls2004ListaObjSeccao::NumColunas() const
{
    return qint16(LerNumero(texto(P::Extra1), 20, 9, 4));
}
void cls2004ListaObjSeccao::setNumColunas(qint16 v)
{
    // The count is written zero-padded to four digits (7 becomes "0007") at position 9, and the
    // result is cut to its first 12 characters.
    escrever(P::Extra1,
             EscreverCampo(texto(P::Extra1), 16, 9, QString::number(v).rightJustified(4, QLatin1Char('0'))).left(12));
}
bool cls2004ListaObjSeccao::Visivel() const
{
    // Only the exact text "1" counts as visible.
    return texto(P::Visivel) == QLatin1String("1");
}
void cls2004ListaObjSeccao::setVisivel(bool v)
{
    escrever(P::Visivel, v ? QStringLiteral("1") : QStringLiteral("0"));
}
bool cls2004ListaObjSeccao::PodeCrescer() const
{
    return texto(P::Opcao) == QLatin1String("1");
}
void cls2004ListaObjSeccao::setPodeCrescer(bool v)
{
    escrever(P::Opcao, v ? QStringLiteral("1") : QStringLiteral("0"));
}
