/*
 * Maps the typed properties of a report object onto the text records of one bound column of a
 * listing store. Plain properties go through the base class's texto and escrever, and font and
 * colour properties go through the column's format-style map. Several small settings share the
 * Extra1 text as fixed positions of a 50-wide field, read with LerFlag and LerNumero and written
 * back with EscreverCampo. The picture sits in the store's Imagens map under the style key.
 */
#include "Cls2004ListaObjecto.h"

#include "ArmazemListagem.h"
#include "RegistosListagem.h"
#include "cls2004ListaObjSeccao.h"

namespace P = PropriedadeColuna;
using namespace RegistosListagem;

namespace {
// This is the stored form of every boolean here. The readers compare with "1", so any other stored
// text reads as false.
QString umZero(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// When unbound, every style property reads as an empty text, which each reader turns into its own
// default.
QString Cls2004ListaObjecto::estilo(const char *nome) const
{
    return ligada() ? m_grelha->Colunas.at(m_coluna).estilo.value(QLatin1String(nome)) : QString();
}

void Cls2004ListaObjecto::escreverEstilo(const char *nome, const QString &valor)
{
    // When unbound, the write is dropped silently.
    if (ligada())
        m_grelha->Colunas[m_coluna].estilo.insert(QLatin1String(nome), valor);
}

// Flags and numbers share Extra1 at fixed positions, so the header's accessors must not overlap.
// Tipo takes position 3, Visivel 4 to 6, Rotacao 7 to 10.
bool Cls2004ListaObjecto::flag(int posicao) const
{
    return LerFlag(texto(P::Extra1), 50, posicao);
}
void Cls2004ListaObjecto::escreverFlag(int posicao, bool v)
{
    escrever(P::Extra1, EscreverCampo(texto(P::Extra1), 50, posicao, umZero(v)));
}
qint16 Cls2004ListaObjecto::numero(int posicao, int tamanho) const
{
    return qint16(LerNumero(texto(P::Extra1), 50, posicao, tamanho));
}
void Cls2004ListaObjecto::escreverNumero(int posicao, int tamanho, qint16 v)
{
    // A one-position field keeps only the first character, so 12 is stored as "1". Wider fields
    // are zero-padded and cut to their width: Visivel 7 becomes "007", and Rotacao 12345 becomes
    // "1234".
    const QString t =
        tamanho == 1 ? QString::number(v).left(1) : QString::number(v).rightJustified(tamanho, QLatin1Char('0'), true);
    escrever(P::Extra1, EscreverCampo(texto(P::Extra1), 50, posicao, t));
}

QString Cls2004ListaObjecto::cmdSQL() const
{
    return texto(P::Descricao);
}
void Cls2004ListaObjecto::setcmdSQL(const QString &v)
{
    escrever(P::Descricao, v);
}
bool Cls2004ListaObjecto::Transparente() const
{
    return texto(P::Opcao) == QLatin1String("1");
}
void Cls2004ListaObjecto::setTransparente(bool v)
{
    escrever(P::Opcao, umZero(v));
}
QString Cls2004ListaObjecto::CampoNome() const
{
    return texto(P::Defeito).trimmed();
}
void Cls2004ListaObjecto::setCampoNome(const QString &v)
{
    escrever(P::Defeito, v.trimmed());
}
qint16 Cls2004ListaObjecto::AlignVertical() const
{
    return Inteiro16(texto(P::AlinhamentoCabecalho));
}
void Cls2004ListaObjecto::setAlignVertical(qint16 v)
{
    escrever(P::AlinhamentoCabecalho, QString::number(v));
}
qint16 Cls2004ListaObjecto::AlignHorizontal() const
{
    return Inteiro16(texto(P::AlinhamentoTexto));
}
void Cls2004ListaObjecto::setAlignHorizontal(qint16 v)
{
    escrever(P::AlinhamentoTexto, QString::number(v));
}
qint32 Cls2004ListaObjecto::CorFundo() const
{
    const QString t = estilo(P::CorFundo);
    // When no background colour is stored, the object reads as 0xFFFFFF, which is white in the
    // &H00BBGGRR form.
    return t.isEmpty() ? 0xFFFFFF : qint32(NumeroInicial(t));
}
void Cls2004ListaObjecto::setCorFundo(qint32 v)
{
    escreverEstilo(P::CorFundo, QString::number(v));
}
qint32 Cls2004ListaObjecto::Cor() const
{
    return qint32(NumeroInicial(estilo(P::Cor)));
}
void Cls2004ListaObjecto::setCor(qint32 v)
{
    escreverEstilo(P::Cor, QString::number(v));
}
QString Cls2004ListaObjecto::Formato() const
{
    return texto(P::Formato);
}
void Cls2004ListaObjecto::setFormato(const QString &v)
{
    escrever(P::Formato, v);
}
bool Cls2004ListaObjecto::LetraBold() const
{
    return estilo(P::LetraNegrito) == QLatin1String("1");
}
void Cls2004ListaObjecto::setLetraBold(bool v)
{
    escreverEstilo(P::LetraNegrito, umZero(v));
}
bool Cls2004ListaObjecto::LetraCharset() const
{
    // There is no setter, so the value comes only from stored text; any nonzero leading number
    // counts as true.
    return NumeroInicial(estilo(P::LetraCharset)) != 0;
}
bool Cls2004ListaObjecto::LetraItalic() const
{
    return estilo(P::LetraItalico) == QLatin1String("1");
}
void Cls2004ListaObjecto::setLetraItalic(bool v)
{
    escreverEstilo(P::LetraItalico, umZero(v));
}
QString Cls2004ListaObjecto::LetraName() const
{
    return estilo(P::LetraNome);
}
void Cls2004ListaObjecto::setLetraName(const QString &v)
{
    escreverEstilo(P::LetraNome, v);
}
double Cls2004ListaObjecto::LetraSize() const
{
    return NumeroInicial(estilo(P::LetraTamanho));
}
void Cls2004ListaObjecto::setLetraSize(double v)
{
    escreverEstilo(P::LetraTamanho, QString::number(v));
}
bool Cls2004ListaObjecto::LetraStrikethru() const
{
    return estilo(P::LetraRiscado) == QLatin1String("1");
}
bool Cls2004ListaObjecto::LetraUnderline() const
{
    return estilo(P::LetraSublinhado) == QLatin1String("1");
}
void Cls2004ListaObjecto::setLetraUnderline(bool v)
{
    escreverEstilo(P::LetraSublinhado, umZero(v));
}
qint16 Cls2004ListaObjecto::Seccao() const
{
    return Inteiro16(texto(P::FormatoGrupo));
}
void Cls2004ListaObjecto::setSeccao(qint16 v)
{
    escrever(P::FormatoGrupo, QString::number(v));
}
QString Cls2004ListaObjecto::Texto() const
{
    return texto(P::Legenda);
}
void Cls2004ListaObjecto::setTexto(const QString &v)
{
    escrever(P::Legenda, v);
}
bool Cls2004ListaObjecto::TemBorders() const
{
    return texto(P::Visivel) == QLatin1String("1");
}
void Cls2004ListaObjecto::setTemBorders(bool v)
{
    escrever(P::Visivel, umZero(v));
}

QByteArray Cls2004ListaObjecto::Imagem() const
{
    // Bounds are checked here directly, so an unbound object or an index past the store's columns
    // gives an empty picture.
    if (!m_grelha || m_coluna < 0 || m_coluna >= m_grelha->Colunas.size())
        return {};
    // The key swaps the column key's leading "E" for "F", so column "E12" keeps its picture under
    // "F12", the same name as its format style.
    return m_grelha->Imagens.value(QLatin1Char('F') + m_grelha->Colunas.at(m_coluna).chave.mid(1));
}

void Cls2004ListaObjecto::setImagem(const QByteArray &v)
{
    if (m_grelha && m_coluna >= 0 && m_coluna < m_grelha->Colunas.size())
        m_grelha->Imagens.insert(QLatin1Char('F') + m_grelha->Colunas.at(m_coluna).chave.mid(1), v);
}
