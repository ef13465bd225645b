/*
 * Reads a printer control file into the byte sequences, switches and texts a text listing prints
 * with. A new object takes the built-in values from ValoresDefeito. LoadImpressora restores those
 * values, reads the file as windows-1252 text and cuts it with Linhas. LerTexto then hands each
 * line to LerLinhaConfig, which matches the upper-cased key and stores the value, decoding code
 * lists through DescodificaSequencia. A bad code list only marks its key "ERRO", while a
 * RuntimeError from a count or margin check stops LerTexto at that line. SequenciaEscape later
 * answers the stored sequence for a token's name.
 */
#include "clsCtrImp.h"

#include "base/Currency.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"
#include "platform/system/RuntimeError.h"

#include <QStringDecoder>

#include <limits>

namespace {

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

QString numeroComoTexto(const QString &valor)
{
    // The leading number is written back with up to 15 significant digits, so a value whose
    // leading number is 3.5 is kept as "3.5".
    return QString::number(LeadingNumber(valor), 'g', 15);
}

// The empty lines of "TOPO" or "FINAL": a count the print can take (16 bits; a negative one
// gives none). A larger one refuses the file here, before any output is opened.
QString linhasVazias(const QString &chave, const QString &valor)
{
    const double n = LeadingNumber(valor);
    // Rounding half to even refuses 32767.5, which becomes 32768, but passes 32766.5, which
    // becomes 32766. The negated range test also refuses a NaN, which fails both comparisons.
    const double arredondado = Currency::RoundHalfEven(n);
    if (!(arredondado >= std::numeric_limits<qint16>::min() && arredondado <= std::numeric_limits<qint16>::max()))
        throw RuntimeError(RuntimeError::Overflow,
                           QStringLiteral("%1=%2: mais linhas vazias do que uma impressão leva (no máximo %3)")
                               .arg(chave, valor.trimmed())
                               .arg(std::numeric_limits<qint16>::max()));
    // The text kept is the unrounded number, not the rounded one checked above: "2.5" stores
    // "2.5".
    return numeroComoTexto(valor);
}

} // namespace

clsCtrImp::clsCtrImp()
{
    ValoresDefeito();
}

void clsCtrImp::ValoresDefeito()
{
    m_reset = bytes({27, 64});
    m_normal = bytes({18});
    m_condensado = bytes({15});
    m_fimCondensado = bytes({18});
    m_saltoPagina = bytes({12});
    m_crlf = bytes({10, 13});
    m_topo = QStringLiteral("0");
    m_final.clear();
    m_printer = ProgramFolder::File(QStringLiteral("printer.txt"));
    m_resetOff = true;
    m_descEspLinha = true;
    m_contaLinhas = m_cancelMsg = m_gavetaExterna = m_resumo = m_semLinhas = m_ctrImpOff = m_guiaOff = m_msgBegin =
        m_crlfOff = false;
    m_linhaJunta.clear();
    m_linhaNormal.clear();
    m_margemEsq.clear();
    m_large.clear();
    m_largeEnd.clear();
    m_comando.clear();
    m_sublinhado.clear();
    m_sublinhadoEnd.clear();
    for (QByteArray &e : m_especial)
        e.clear();
    m_gaveta.clear();
    m_corte.clear();
    m_bold.clear();
    m_duplaAltura.clear();
}

QByteArray clsCtrImp::Especial(qint16 indice) const
{
    // The array has 21 entries, so index 0 is valid here even though the file's ESPn keys reach
    // only 1 to 20.
    if (indice < 0 || indice > 20)
        throw RuntimeError(9, QStringLiteral("Subscript out of range"));
    return m_especial[size_t(indice)];
}

void clsCtrImp::setEspecial(qint16 indice, const QByteArray &v)
{
    if (indice < 0 || indice > 20)
        throw RuntimeError(9, QStringLiteral("Subscript out of range"));
    m_especial[size_t(indice)] = v;
}

QStringList clsCtrImp::Linhas(const QString &texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    // CR LF counts as one break and CR or LF alone as one each, so "A\r\nB\nC" gives three lines
    // and "\n\n" gives two empty ones.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    // Text after the last break becomes a final line, but a text ending in a break adds no empty
    // line: "A\n" gives just "A".
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

bool clsCtrImp::LerFicheiroTexto(const QString &caminho, QString &texto, QString *porque)
{
    QByteArray dados;
    if (!ReadRegularFile(caminho, MaxTextFileBytes, dados, porque))
        return false;
    QStringDecoder decoder("windows-1252");
    texto = decoder(dados);
    return true;
}

bool clsCtrImp::LoadImpressora(const QString &sModelo)
{
    // The defaults go first, so keys absent from the file keep the built-in values rather than
    // those of an earlier model; LerTexto on its own reads over whatever the object holds.
    ValoresDefeito();
    // Set before reading, so Ficheiro names the file even when the load fails.
    m_ficheiro = ProgramFolder::File(sModelo + QStringLiteral(".txt"));
    try {
        QString texto, porque;
        if (!LerFicheiroTexto(m_ficheiro, texto, &porque)) {
            MostraErro(QStringLiteral("Impressora sem configurações."), 0, 53, porque);
            return false;
        }
        return LerTexto(texto);
    } catch (...) {
        // Out of memory on a file far too large for a printer's settings: the load fails,
        // the terminal goes on.
        MostraErro(QStringLiteral("Impressora sem configurações."), 0);
        return false;
    }
}

bool clsCtrImp::LerTexto(const QString &texto)
{
    try {
        // Only RuntimeError is caught: the first line whose TOPO, FINAL or ESQ check throws stops
        // the loop, and the lines before it keep their effect.
        const QStringList linhas = Linhas(texto);
        for (const QString &linha : linhas)
            LerLinhaConfig(linha);
    } catch (const RuntimeError &e) {
        MostraErro(QStringLiteral("Impressora sem configurações."), 0, e.Number(), e.Description());
        return false;
    }
    return true;
}

bool clsCtrImp::DescodificaSequencia(const QString &valor, QByteArray &resultado)
{
    resultado.clear();
    // The value is read as groups of three characters every four, the fourth being a separator of
    // any kind: "027,064" gives the groups "027" and "064", so two bytes.
    for (qsizetype p = 0; p < valor.size(); p += 4) {
        const QString grupo = valor.mid(p, 3);
        const double numero = LeadingNumber(grupo);
        if (numero < 0) {
            // A negative group stands for its own characters, kept as text.
            resultado.append(grupo.trimmed().toLatin1());
            continue;
        }
        const qint64 byte = RoundedWhole(numero, 0, std::numeric_limits<qint32>::max());
        // A group above 255 rejects the whole list, leaving resultado partly filled; the caller
        // then stores "ERRO" instead.
        if (byte > 255)
            return false;
        resultado.append(char(byte));
    }
    return true;
}

void clsCtrImp::LerLinhaConfig(const QString &linha)
{
    // A line without "=" is ignored, as is a key that no branch below matches; when a key repeats,
    // the last line wins.
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return;
    // Only the key is upper-cased, and it is not trimmed, so "reset=" matches RESET but "RESET ="
    // matches nothing; the value keeps its spaces except for CMD.
    const QString chave = linha.left(igual).toUpper();
    const QString valor = linha.mid(igual + 1);

    auto sequencia = [&](QByteArray &destino) {
        QByteArray b;
        if (DescodificaSequencia(valor, b)) {
            destino = b;
            return;
        }
        // An invalid list leaves the marker as the sequence and warns once for that line; reading
        // goes on with the next line.
        destino = QByteArrayLiteral("ERRO");
        Prompter::Current().TouchMessage(QStringLiteral("Linha de configuração da impressora INVÁLIDA."), 64,
                                         QStringLiteral("Configurar impressora"));
    };
    // A switch is on only when LeadingNumberIsOne holds for the value; any other value turns it
    // off.
    auto interruptor = [&](bool &destino) { destino = LeadingNumberIsOne(valor); };

    if (chave == QLatin1String("RESET"))
        sequencia(m_reset);
    else if (chave == QLatin1String("NORMAL"))
        sequencia(m_normal);
    else if (chave == QLatin1String("SUBLINHADO"))
        sequencia(m_sublinhado);
    else if (chave == QLatin1String("FIMSUBL"))
        sequencia(m_sublinhadoEnd);
    else if (chave == QLatin1String("COND"))
        sequencia(m_condensado);
    else if (chave == QLatin1String("FIMCOND"))
        sequencia(m_fimCondensado);
    else if (chave == QLatin1String("LARGO"))
        sequencia(m_large);
    else if (chave == QLatin1String("FIMLARGO"))
        sequencia(m_largeEnd);
    else if (chave == QLatin1String("SALTO"))
        sequencia(m_saltoPagina);
    else if (chave == QLatin1String("TOPO"))
        m_topo = linhasVazias(chave, valor);
    else if (chave == QLatin1String("FINAL"))
        m_final = linhasVazias(chave, valor);
    else if (chave == QLatin1String("ESPP"))
        sequencia(m_linhaJunta);
    else if (chave == QLatin1String("ESPN"))
        sequencia(m_linhaNormal);
    else if (chave == QLatin1String("PRINTER"))
        m_printer = valor;
    else if (chave == QLatin1String("ESQ")) {
        // ESQ=4 gives a margin of four spaces. A negative count throws error 5, and one above
        // MaximoColunas throws an overflow before the string is built.
        const qint64 n =
            RoundedWhole(LeadingNumber(valor), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        if (n < 0)
            throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        if (n > MaximoColunas)
            throw RuntimeError(RuntimeError::Overflow,
                               QStringLiteral("ESQ=%1: margem mais larga do que uma linha de impressora (%2 colunas)")
                                   .arg(n)
                                   .arg(MaximoColunas));
        m_margemEsq = QString(qsizetype(n), QLatin1Char(' '));
    } else if (chave == QLatin1String("CMD"))
        m_comando = valor.trimmed();
    else if (chave == QLatin1String("LINHAS"))
        interruptor(m_contaLinhas);
    else if (chave == QLatin1String("RESUMO"))
        interruptor(m_resumo);
    else if (chave == QLatin1String("CANCELMSG"))
        interruptor(m_cancelMsg);
    else if (chave.startsWith(QLatin1String("ESP")) && chave.size() > 3 && chave.mid(3).toInt() >= 1 &&
             chave.mid(3).toInt() <= 20 && QString::number(chave.mid(3).toInt()) == chave.mid(3))
        sequencia(m_especial[size_t(chave.mid(3).toInt())]);
    else if (chave == QLatin1String("CRLF") || chave == QLatin1String("LFCR"))
        sequencia(m_crlf);
    else if (chave == QLatin1String("GAVETA")) {
        // With "#", the rest of the value is kept as Latin-1 text and marked external; otherwise
        // the value is a code list like the other sequences.
        if (valor.startsWith(QLatin1Char('#'))) {
            m_gaveta = valor.mid(1).toLatin1();
            m_gavetaExterna = true;
        } else {
            sequencia(m_gaveta);
            m_gavetaExterna = false;
        }
    } else if (chave == QLatin1String("LINOFF"))
        interruptor(m_semLinhas);
    else if (chave == QLatin1String("RESETOFF"))
        interruptor(m_resetOff);
    else if (chave == QLatin1String("CONTROLOOFF"))
        interruptor(m_ctrImpOff);
    else if (chave == QLatin1String("BEGIN"))
        interruptor(m_msgBegin);
    else if (chave == QLatin1String("CRLFOFF"))
        interruptor(m_crlfOff);
    else if (chave == QLatin1String("DESPECIAL"))
        interruptor(m_descEspLinha);
    else if (chave == QLatin1String("GUIAOFF"))
        interruptor(m_guiaOff);
    else if (chave == QLatin1String("BOLD"))
        sequencia(m_bold);
    else if (chave == QLatin1String("DALTURA"))
        sequencia(m_duplaAltura);
    else if (chave == QLatin1String("CORTE"))
        sequencia(m_corte);
}

QByteArray clsCtrImp::SequenciaEscape(const QString &sChave) const
{
    // Names starting with ESP in any case, except the exact "ESPP", give the special with the
    // number that follows; only 1 to 20 answer one, and anything else gives an empty sequence.
    if (sChave != QLatin1String("ESPP") && sChave.left(3).toUpper() == QLatin1String("ESP")) {
        const qint64 n = RoundedWhole(LeadingNumber(sChave.mid(3)), std::numeric_limits<qint16>::min(),
                                      std::numeric_limits<qint16>::max());
        if (n >= 1 && n <= 20)
            return m_especial[size_t(n)];
        return {};
    }
    // The other names are matched upper-cased and trimmed; an unknown name gives an empty
    // sequence.
    const QString nome = sChave.toUpper().trimmed();
    if (nome == QLatin1String("RESET"))
        return m_reset;
    if (nome == QLatin1String("NORMAL"))
        return m_normal;
    if (nome == QLatin1String("SUBLINHADO"))
        return m_sublinhado;
    if (nome == QLatin1String("FIMSUBL"))
        return m_sublinhadoEnd;
    if (nome == QLatin1String("COND"))
        return m_condensado;
    if (nome == QLatin1String("FIMCOND"))
        return m_fimCondensado;
    if (nome == QLatin1String("LARGO"))
        return m_large;
    if (nome == QLatin1String("FIMLARGO"))
        return m_largeEnd;
    if (nome == QLatin1String("SALTO"))
        return m_saltoPagina;
    if (nome == QLatin1String("ESPP"))
        return m_linhaJunta;
    if (nome == QLatin1String("CRLF") || nome == QLatin1String("LFCR"))
        return m_crlf;
    if (nome == QLatin1String("GAVETA"))
        return m_gaveta;
    if (nome == QLatin1String("CORTE"))
        return m_corte;
    if (nome == QLatin1String("DALTURA"))
        return m_duplaAltura;
    if (nome == QLatin1String("BOLD"))
        return m_bold;
    return {};
}
