/*
 * Holds a terminal's configuration: the station codes, colour slots, listing numbers and switches
 * kept in CFGVORTA.txt, plus the station records loaded from WorkPT. LoadCfgRecolha resets
 * everything through Limpar and then applies the file line by line through aplicaLinha.
 * LoadDadosPontos then turns the bare codes into full records of active stations. The
 * current-station accessors read the selected record or, when twin mode is on, its associated
 * station's fields. TextoCfgRecolha builds the file text, which EscreverCFgRecolha encodes and
 * writes. One process-wide instance is reached through CfgVorta and is reset in place by
 * NovaCfgVorta.
 */
#include "clsCfgVorta.h"

#include "AcessoUtilizador.h"
#include "ErroTerminal.h"

#include "base/CriptarComum.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MVGlobais.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <limits>

// Only warnings and above are enabled by default; postoActual logs through it.
Q_LOGGING_CATEGORY(lcCfg, "vorta.terminal.cfg", QtWarningMsg)

const QString clsCfgVorta::NomeFicheiro = QStringLiteral("CFGVORTA.txt");

namespace {

// Sets the top bit over the index, so these values are negative as qint32 and never clash with a
// plain colour, whose top byte is 0.
constexpr qint32 sysColour(quint32 index)
{
    return static_cast<qint32>(0x80000000u | index);
}

constexpr qint32 JanelaFundo = sysColour(0x05);
constexpr qint32 BotaoTexto = sysColour(0x12);

// The "Path/File access error" number the file routines have always reported.
constexpr int ErroAcessoFicheiro = 75;

// The reader and the writer both use this code page, so characters outside ASCII read back as they
// were written.
const char *const Codificacao = "windows-1252";
const QString Separador = QStringLiteral("# =============================================");

// A whole number read the way the system reads numbers from text, rounded half to even;
// a value beyond the member's width is an overflow.
qint64 numeroInteiro(const QString &texto, qint64 minimo, qint64 maximo)
{
    // Rounds to the nearest value, ties to even: "2.5" gives 2 and "3.5" gives 4. The negated test
    // also rejects a NaN. For example, numero16("40000") throws the overflow.
    const double lido = std::nearbyint(LeadingNumber(texto));
    if (!(lido >= static_cast<double>(minimo) && lido <= static_cast<double>(maximo)))
        throw RuntimeError::overflow();
    return static_cast<qint64>(lido);
}

qint32 numero32(const QString &texto)
{
    return static_cast<qint32>(
        numeroInteiro(texto, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint16 numero16(const QString &texto)
{
    return static_cast<qint16>(
        numeroInteiro(texto, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

// A switch is on only when the leading number is exactly 1; "2" or "0" leaves it off.
bool interruptor(const QString &texto)
{
    return LeadingNumber(texto) == 1.0;
}

// Only the blank (code 32) counts, as the file's readers have always trimmed.
using CriptarComum::TrimSpaces;

// A value may not break its line: a line break inside it would end the line early and
// turn the rest into a line of its own (another key) when the file is read again.
QString umaLinha(QString texto)
{
    // Each break becomes one blank, so "A\r\nB" is written as "A  B".
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto;
}

QString digitosPosto(qint32 numero)
{
    // The value is widened before taking its magnitude, so the lowest qint32 is defined. It is
    // padded to eight digits with the sign placed before the padding: 12 gives "00000012" and -7
    // gives "-00000007".
    const QString digitos = QString::number(std::abs(static_cast<qint64>(numero))).rightJustified(8, u'0');
    return numero < 0 ? QStringLiteral("-") + digitos : digitos;
}

} // namespace

clsCfgVorta::clsCfgVorta()
{
    // A new object thus holds the same defaults that LoadCfgRecolha and SaveLista reset to.
    Limpar();
}

// --- Colours --------------------------------------------------------------------------------

qint32 clsCfgVorta::CorPadrao(int slot)
{
    // The switch runs on the 1-based slot after clamping, so an out-of-range slot gets slot 1's
    // yellow. Slots without a case get the default background.
    switch (slotIndex(slot) + 1) {
    case 1: return 0x0000FFFF; // yellow: "Parcial"
    case 3: return sysColour(0x02);
    case 16: return 0x0000FF00; // green: "Concluída"
    case 17: return 0x00FFFF00; // cyan: "Fechada"
    case 18: return 0x000000FF; // red: "Entregar"
    default: return JanelaFundo;
    }
}

qint32 clsCfgVorta::TextoCorPadrao(int slot)
{
    // Only slot 3 (index 2) has its own text default.
    return slotIndex(slot) == 2 ? sysColour(0x09) : BotaoTexto;
}

int clsCfgVorta::slotIndex(int slot)
{
    // Slots are 1-based. Anything outside 1..NumCores maps to index 0, so slot 0 or a too-high
    // slot reads and writes slot 1 instead of failing.
    return slot >= 1 && slot <= NumCores ? slot - 1 : 0;
}

qint32 clsCfgVorta::Cor(int slot) const
{
    return m_cor[slotIndex(slot)];
}

void clsCfgVorta::setCor(int slot, qint32 cor)
{
    m_cor[slotIndex(slot)] = cor;
}

qint32 clsCfgVorta::TextoCor(int slot) const
{
    return m_textoCor[slotIndex(slot)];
}

void clsCfgVorta::setTextoCor(int slot, qint32 cor)
{
    m_textoCor[slotIndex(slot)] = cor;
}

// --- Listings -------------------------------------------------------------------------------

qint32 clsCfgVorta::ListagemEC(int i) const
{
    // Numbers are 1-based; an index out of range yields 0.
    return i >= 1 && i <= m_listagemEC.size() ? m_listagemEC.at(i - 1) : 0;
}

qint32 clsCfgVorta::ListagemDT(int i) const
{
    return i >= 1 && i <= m_listagemDT.size() ? m_listagemDT.at(i - 1) : 0;
}

// Nothing checks for duplicates, so the same listing number can be held, and written, twice.
qint16 clsCfgVorta::AddMapaEC(qint32 n)
{
    m_listagemEC.append(n);
    return TamanhoEC();
}

qint16 clsCfgVorta::AddMapaDT(qint32 n)
{
    m_listagemDT.append(n);
    return TamanhoDT();
}

void clsCfgVorta::ClearListasMapas()
{
    m_listagemEC.clear();
    m_listagemDT.clear();
}

// --- Station codes --------------------------------------------------------------------------

QString clsCfgVorta::GetWPT(int i) const
{
    // Indexes are 1-based; an index out of range gives an empty string.
    return i >= 1 && i <= m_postos.size() ? m_postos.at(i - 1).codigo : QString();
}

qint16 clsCfgVorta::PutWPT(const QString &codigo)
{
    PostoTrabalho posto;
    posto.codigo = codigo;
    m_postos.append(posto);
    return NumLocais();
}

QStringList clsCfgVorta::LoadLista() const
{
    QStringList codigos;
    for (const PostoTrabalho &p : m_postos)
        codigos << p.codigo;
    return codigos;
}

// Limpar resets every setting, not only the stations. This call must therefore come before any
// setter whose value is to survive, as the demo writers do.
void clsCfgVorta::SaveLista(const QStringList &codigos)
{
    Limpar();
    for (const QString &c : codigos)
        PutWPT(c);
}

QString clsCfgVorta::GetSQLLista() const
{
    // The leading '' keeps the list valid SQL when no station is held; the result is then "('')".
    QString lista = QStringLiteral("(''");
    for (const PostoTrabalho &p : m_postos)
        lista += QStringLiteral(", ") + TextoSQL(p.codigo);
    return lista + QLatin1Char(')');
}

// --- Work stations --------------------------------------------------------------------------

bool clsCfgVorta::LoadDadosPontos(Connection &adoCn)
{
    // The codes are taken before the list is cleared. The loaded records replace them, so codes
    // not found among the active rows of WorkPT drop out.
    const QStringList codigos = LoadLista();
    m_posto = 0;
    m_postos.clear();

    bool resultado = false;
    try {
        if (!adoCn.IsOpen())
            throw DbError(QStringLiteral("The connection is closed."));
        // The codes are bound, never pasted (a code ending in a backslash widened the list on
        // a PostgreSQL server without standard strings), in slices so that no statement grows
        // with the number of stations. "" stands first, as in the list of GetSQLLista.
        QSet<qint32> vistos;
        for (const QStringList &lote : LotesPostos(QStringList {QString()} + codigos)) {
            const QString sql = QStringLiteral("SELECT W.IdWPT, W.CodWPT, W.DescWPT, W.TipoWPT, "
                                               " W.IdAssWPT, W.FinalWPT, L.TipoWPT as TipoASS,  "
                                               " L.CodWPT as CodASS, L.DescWPT as DescASS, L.FinalWPT As FinalASS "
                                               " FROM WorkPT AS W "
                                               " LEFT JOIN WorkPT AS L ON W.IdAssWPT = L.IdWPT "
                                               " WHERE ") +
                MotorSQL.InNoCase(QStringLiteral("W.CodWPT"), int(lote.size())) +
                QStringLiteral(" AND W.ActivoWPT = 1");
            Recordset rs = adoCn.Query(sql, QVariantList(lote.cbegin(), lote.cend()));
            for (; !rs.IsEOF(); rs.MoveNext()) {
                PostoTrabalho p;
                p.id = static_cast<qint32>(rs.Int(QStringLiteral("IdWPT")));
                // A station matched twice is kept once. This happens when its code is listed twice
                // or matches without regard to case in more than one slice.
                if (vistos.contains(p.id))
                    continue;
                vistos.insert(p.id);
                p.codigo = rs.Text(QStringLiteral("CodWPT")).trimmed();
                p.designacao = rs.Text(QStringLiteral("DescWPT")).trimmed();
                p.tipo = static_cast<qint16>(rs.Int(QStringLiteral("TipoWPT")));
                p.final = rs.Int(QStringLiteral("FinalWPT")) == 1;
                p.codigoAss = rs.Text(QStringLiteral("CodASS")).trimmed();
                p.designacaoAss = rs.Text(QStringLiteral("DescASS")).trimmed();
                p.tipoAss = static_cast<qint16>(rs.Int(QStringLiteral("TipoASS")));
                p.idAss = static_cast<qint32>(rs.Int(QStringLiteral("IdAssWPT")));
                p.finalAss = rs.Int(QStringLiteral("FinalASS")) == 1;
                m_postos.append(p);
            }
        }
        // By code, as SQL Server's collation orders it.
        std::stable_sort(m_postos.begin(), m_postos.end(), [](const PostoTrabalho &a, const PostoTrabalho &b) {
            // The sort is stable, so codes that differ only in case keep their query order.
            return a.codigo.compare(b.codigo, Qt::CaseInsensitive) < 0;
        });
        // If any station loaded, the first becomes current. With none, m_posto stays 0 and the
        // result is false.
        if (!m_postos.isEmpty()) {
            m_posto = 1;
            resultado = true;
        }
    } catch (const RuntimeError &e) {
        // After the error box the list may be partly filled or empty, and m_posto stays 0.
        MostraErroTerminal(QStringLiteral("CARREGAR INFORMAÇÃO DOS POSTOS"), e);
        return false;
    }
    // The packing station is looked up only for a shipping terminal that loaded stations, and a
    // failed lookup makes the whole load false.
    if (resultado && m_expedicao)
        resultado = LoadExpedicaoID(adoCn);
    return resultado;
}

bool clsCfgVorta::LoadExpedicaoID(Connection &adoCn)
{
    try {
        if (!adoCn.IsOpen())
            throw DbError(QStringLiteral("The connection is closed."));
        const QString sql = QStringLiteral("SELECT W.IdWPT, W.CodWPT, W.DescWPT, W.TipoWPT, "
                                           " W.IdAssWPT, W.FinalWPT "
                                           " FROM WorkPT AS W "
                                           " WHERE ") +
            MotorSQL.EqualsNoCase(QStringLiteral("W.CodWPT"), QStringLiteral("?")) +
            QStringLiteral(" AND W.ActivoWPT = 1 ");
        // The packing code is compared without regard to case, and inactive stations never match.
        const Recordset rs = adoCn.Query(sql, {TextoComoGravado(m_embalagemPosto)});
        // An unknown or inactive packing station turns shipping mode off for this object. A later
        // LoadDadosPontos then skips the lookup until the file is read again.
        if (rs.IsEOF()) {
            m_embalagemPostoID = 0;
            m_embalagemPostoTipo = 0;
            m_expedicao = false;
            return false;
        }
        m_embalagemPostoID = static_cast<qint32>(rs.Int(QStringLiteral("IdWPT")));
        m_embalagemPostoTipo = static_cast<qint16>(rs.Int(QStringLiteral("TipoWPT")));
        return true;
    } catch (const RuntimeError &e) {
        MostraErroTerminal(QStringLiteral("CARREGAR POSTO EXPEDIÇÃO"), e);
        return false;
    }
}

const clsCfgVorta::PostoTrabalho &clsCfgVorta::postoActual() const
{
    // A shared empty record stands in when no station is current, so the accessors never index out
    // of range.
    static const PostoTrabalho vazio;
    if (m_posto == 0)
        return vazio;
    if (m_posto < 0 || m_posto > m_postos.size()) {
        qCWarning(lcCfg) << "Station" << m_posto << "asked for, but only" << m_postos.size() << "are loaded";
        return vazio;
    }
    return m_postos.at(m_posto - 1);
}

QString clsCfgVorta::CODIGO() const
{
    const PostoTrabalho &p = postoActual();
    // In twin mode every identity accessor answers for the associated station. TipoAss and IdAss
    // below always give the twin's values, whatever the mode.
    return m_gemeo ? p.codigoAss : p.codigo;
}

QString clsCfgVorta::Designacao() const
{
    const PostoTrabalho &p = postoActual();
    return m_gemeo ? p.designacaoAss : p.designacao;
}

qint16 clsCfgVorta::Tipo() const
{
    const PostoTrabalho &p = postoActual();
    return m_gemeo ? p.tipoAss : p.tipo;
}

bool clsCfgVorta::Concluir() const
{
    const PostoTrabalho &p = postoActual();
    return m_gemeo ? p.finalAss : p.final;
}

qint32 clsCfgVorta::ID() const
{
    const PostoTrabalho &p = postoActual();
    return m_gemeo ? p.idAss : p.id;
}

qint16 clsCfgVorta::TipoAss() const
{
    return postoActual().tipoAss;
}

qint32 clsCfgVorta::IdAss() const
{
    return postoActual().idAss;
}

QString clsCfgVorta::Titulo() const
{
    // For example, code MONT and description "Montagem de Posições" give "MONT - Montagem de
    // Posições"; in twin mode the twin's fields are used.
    return CODIGO() + QStringLiteral(" - ") + Designacao();
}

QString clsCfgVorta::NomeTabelaPecas() const
{
    // The tables are named by terminal number, so two terminals sharing a number would share them.
    // Terminal 1 uses Z_PTPE00000001.
    return QStringLiteral("Z_PTPE") + digitosPosto(m_numeroPosto);
}

QString clsCfgVorta::NomeTabelaProduto() const
{
    return QStringLiteral("Z_PTGR") + digitosPosto(m_numeroPosto);
}

// --- Limpar ---------------------------------------------------------------------------------

void clsCfgVorta::Limpar()
{
    m_postos.clear();
    m_posto = 0;
    m_statusSaida = 1;
    m_docID = -1;
    m_grupo = false;
    m_gemeo = false;
    m_tipoDt = -1;
    m_userCodigo.clear();
    m_userNome.clear();
    m_modeloPecas.clear();
    m_modeloGemeo.clear();
    m_embalagemPosto.clear();
    m_mapaEncomenda = 0;
    m_mapaGrupo = 0;
    m_tempoRefresh = 0;
    m_numeroPosto = 0;
    m_mapaVistas = 0;
    m_embalagemPostoID = 0;
    m_embalagemPostoTipo = 0;
    m_autoImp = true;
    m_autoImpGemeo = true;
    m_juntaPostoLinha = false;
    m_personalizaVistas = false;
    m_impLista = false;
    m_filtraLista = false;
    m_expedicao = false;
    m_diasVisiveis = 10;
    // While reading, colour lines whose slot is above this version are ignored, so a file without
    // a VERS line cannot set slots beyond 15.
    m_versao = 15;
    for (int slot = 1; slot <= NumCores; ++slot) {
        m_cor[slot - 1] = CorPadrao(slot);
        m_textoCor[slot - 1] = TextoCorPadrao(slot);
    }
    ClearListasMapas();
}

// --- CFGVORTA.txt ---------------------------------------------------------------------------

QString clsCfgVorta::CaminhoFicheiro(const QString &pasta)
{
    return pasta.isEmpty() ? ProgramFolder::File(NomeFicheiro) : QDir(pasta).filePath(NomeFicheiro);
}

bool clsCfgVorta::LoadCfgRecolha(const QString &pasta)
{
    Limpar();
    const QString caminho = CaminhoFicheiro(pasta);
    // A missing file is no failure: the defaults from Limpar stand and the result is true.
    if (!QFileInfo::exists(caminho))
        return true;
    try {
        QByteArray bytes;
        QString porque;
        if (!ReadRegularFile(caminho, MaxTextFileBytes, bytes, &porque))
            throw RuntimeError(ErroAcessoFicheiro, porque);
        QStringDecoder decoder(Codificacao);
        if (!decoder.isValid())
            throw RuntimeError(ErroAcessoFicheiro, QStringLiteral("No %1 decoder").arg(QLatin1String(Codificacao)));
        const QString texto = decoder.decode(bytes);
        // Lines are split on LF only. aplicaLinha drops a trailing CR, so CRLF and LF files read
        // alike.
        const QStringList linhas = texto.split(u'\n');
        for (const QString &linha : linhas)
            aplicaLinha(linha);
    } catch (const RuntimeError &e) {
        // An out-of-range value throws from inside the loop. The lines before it stay applied and
        // the rest are skipped.
        MostraErroTerminal(QStringLiteral("FALHA AO CARREGAR CONFIGURAÇÕES DO FICHEIRO: CfgVorta.txt"), e);
        return false;
    }
    // A complete read that names no terminal leaves the number at 0 on purpose: a terminal
    // number cannot be guessed without two terminals risking the same scratch tables, and
    // the access screen lets nobody in until the configuration names one.
    return true;
}

void clsCfgVorta::aplicaLinha(const QString &linhaLida)
{
    QString linha = linhaLida;
    if (linha.endsWith(u'\r'))
        linha.chop(1);
    linha = TrimSpaces(linha);
    // After blanks are trimmed, a comment or a line shorter than four characters, such as "A=1",
    // is skipped.
    if (linha.size() < 4 || linha.startsWith(u'#'))
        return;
    const qsizetype igual = linha.indexOf(u'=');
    if (igual < 0)
        return;
    const QString chave = linha.left(igual);
    // Only the first '=' splits the line, so a value may contain '='. The key is not trimmed, so
    // "WPT =X" matches no key.
    const QString valor = linha.mid(igual + 1);

    const QString prefixo = chave.left(3).toUpper();
    // Colour keys match on their first three letters, whatever case, so "COR04=" and "cor4=" both
    // set slot 4.
    if (prefixo == u"COR" || prefixo == u"TCR") {
        const double slot = std::nearbyint(LeadingNumber(chave.mid(3)));
        // A slot above the current VERS is ignored. VERS must therefore precede the colour lines
        // to widen the range, as it does in the writer's output.
        if (slot > m_versao)
            return;
        // Slot 0, or a slot beyond NumCores that VERS lets through, falls back to slot 1.
        const int n = slot >= 1 && slot <= NumCores ? static_cast<int>(slot) : 1;
        if (prefixo == u"COR")
            setCor(n, numero32(valor));
        else
            setTextoCor(n, numero32(valor));
        return;
    }

    // Other keys match whole and without regard to case. Unknown keys are ignored, and a repeated
    // key overwrites the earlier value, except WPT, MMEC and MMDT, which append.
    const QString k = chave.toUpper();
    if (k == u"VERS")
        m_versao = numero16(valor);
    else if (k == u"WPT")
        PutWPT(valor);
    else if (k == u"MODP")
        m_modeloPecas = valor;
    else if (k == u"MODG")
        m_modeloGemeo = valor;
    else if (k == u"IMPA")
        m_autoImp = interruptor(valor);
    else if (k == u"IMPG")
        m_autoImpGemeo = interruptor(valor);
    else if (k == u"PVIS")
        m_personalizaVistas = interruptor(valor);
    else if (k == u"ESPV")
        m_mapaVistas = numero32(valor);
    else if (k == u"IMPL")
        m_impLista = interruptor(valor);
    else if (k == u"FILL")
        m_filtraLista = interruptor(valor);
    else if (k == u"EXPP")
        m_expedicao = interruptor(valor);
    else if (k == u"CODE")
        m_embalagemPosto = TrimSpaces(valor);
    else if (k == u"ENCM")
        m_mapaEncomenda = numero32(valor);
    else if (k == u"GRPM")
        m_mapaGrupo = numero32(valor);
    else if (k == u"TIME")
        m_tempoRefresh = numero32(valor);
    else if (k == u"MENU")
        m_menuOutros = interruptor(valor);
    else if (k == u"GRUP")
        m_mostraGrupo = interruptor(valor);
    else if (k == u"POST")
        m_numeroPosto = numero32(valor);
    else if (k == u"JUNT")
        m_juntaPostoLinha = interruptor(valor);
    else if (k == u"DIAV")
        m_diasVisiveis = numero32(valor);
    else if (k == u"ESPN")
        m_mapaEspNumero = numero32(valor);
    else if (k == u"ESPD")
        m_mapaEspDesign = valor;
    else if (k == u"MMEC")
        AddMapaEC(numero32(valor));
    else if (k == u"MMDT")
        AddMapaDT(numero32(valor));
}

QString clsCfgVorta::TextoCfgRecolha() const
{
    const auto sw = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    const auto num = [](qint64 v) { return QString::number(v); };
    const auto dois = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QDateTime agora = Clock::Now();

    QStringList l;
    // VERS=18 comes before the colour lines, which the reader needs in order to accept slots above
    // 15. The header date puts the month first.
    l << Separador << QStringLiteral("# CONFIGURAÇÃO RECOLHA DADOS - VORTA")
      << QStringLiteral("# DATA: ") + agora.date().toString(QStringLiteral("MM-dd-yyyy"))
      << QStringLiteral("# HORA: ") + agora.time().toString(QStringLiteral("HH:mm:ss")) << Separador
      << QStringLiteral("VERS=18");
    for (const PostoTrabalho &p : m_postos)
        l << QStringLiteral("WPT=") + umaLinha(p.codigo);
    // Every slot is written with a two-digit number (COR01, COR02, and so on), including slots
    // still at their defaults.
    for (int slot = 1; slot <= NumCores; ++slot)
        l << QStringLiteral("COR") + dois(slot) + QLatin1Char('=') + num(Cor(slot));
    for (int slot = 1; slot <= NumCores; ++slot)
        l << QStringLiteral("TCR") + dois(slot) + QLatin1Char('=') + num(TextoCor(slot));
    // Texts pass through umaLinha so a line break cannot start a new key. CODE is also trimmed, as
    // the reader trims it.
    l << QStringLiteral("MODP=") + umaLinha(m_modeloPecas) << QStringLiteral("MODG=") + umaLinha(m_modeloGemeo)
      << QStringLiteral("IMPA=") + sw(m_autoImp) << QStringLiteral("IMPG=") + sw(m_autoImpGemeo)
      << QStringLiteral("PVIS=") + sw(m_personalizaVistas) << QStringLiteral("ESPV=") + num(m_mapaVistas)
      << QStringLiteral("IMPL=") + sw(m_impLista) << QStringLiteral("FILL=") + sw(m_filtraLista)
      << QStringLiteral("EXPP=") + sw(m_expedicao) << QStringLiteral("CODE=") + TrimSpaces(umaLinha(m_embalagemPosto))
      << QStringLiteral("ENCM=") + num(m_mapaEncomenda) << QStringLiteral("GRPM=") + num(m_mapaGrupo)
      << QStringLiteral("TIME=") + num(m_tempoRefresh) << QStringLiteral("MENU=") + sw(m_menuOutros)
      << QStringLiteral("GRUP=") + sw(m_mostraGrupo) << QStringLiteral("POST=") + num(m_numeroPosto)
      << QStringLiteral("JUNT=") + sw(m_juntaPostoLinha) << QStringLiteral("DIAV=") + num(m_diasVisiveis)
      << QStringLiteral("ESPN=") + num(m_mapaEspNumero) << QStringLiteral("ESPD=") + umaLinha(m_mapaEspDesign);
    for (qint32 n : m_listagemEC)
        l << QStringLiteral("MMEC=") + num(n);
    for (qint32 n : m_listagemDT)
        l << QStringLiteral("MMDT=") + num(n);
    l << Separador;
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool clsCfgVorta::EscreverCFgRecolha(const QString &pasta)
{
    const QString contexto = QStringLiteral("Falha ao gravar ficheiro");
    QStringEncoder encoder(Codificacao);
    if (!encoder.isValid()) {
        MostraErroTerminal(contexto, ErroAcessoFicheiro,
                           QStringLiteral("No %1 encoder").arg(QLatin1String(Codificacao)));
        return false;
    }
    const QByteArray bytes = encoder.encode(TextoCfgRecolha());

    QString motivo;
    // On failure the operator sees the reason, and m_versao keeps its old value.
    if (!WriteWholeFile(CaminhoFicheiro(pasta), bytes, &motivo)) {
        MostraErroTerminal(contexto, ErroAcessoFicheiro, motivo);
        return false;
    }
    // The held version now matches the VERS line just written.
    m_versao = 18;
    return true;
}

// --- The global instance --------------------------------------------------------------------

namespace {
clsCfgVorta &instancia()
{
    // The function-local static is built on first use, so the instance exists before any caller
    // reaches it.
    static clsCfgVorta cfg;
    return cfg;
}
} // namespace

clsCfgVorta &CfgVorta()
{
    return instancia();
}

clsCfgVorta &NovaCfgVorta()
{
    // Resetting by assignment keeps the same object, so references taken earlier from CfgVorta
    // stay valid and see the fresh defaults.
    instancia() = clsCfgVorta();
    return instancia();
}

QList<PostoActivo> ListaPostosActivos(Connection &cn)
{
    // Unlike the loaders, this shows no error box, so a database error reaches the caller.
    // Inactive stations are left out, and the server decides the order.
    Recordset rs = cn.Query(QStringLiteral("SELECT CodWPT, DescWPT FROM WorkPT WHERE ActivoWPT = 1 ORDER BY CodWPT"));
    QList<PostoActivo> lista;
    for (; !rs.IsEOF(); rs.MoveNext())
        lista.append({rs.Text(QStringLiteral("CodWPT")).trimmed(), rs.Text(QStringLiteral("DescWPT")).trimmed()});
    return lista;
}
