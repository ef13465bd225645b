/*
 * Loads a text listing file, whose lines of the form "#XY:value" set the listing's settings, its
 * SQL script and its line lists, and prints it record by record to a character printer.
 * LoadFicheiro clears the state, parses each line through LerLinhaFicheiro, refuses a file with a
 * line wider than clsCtrImp::MaximoColunas, and loads the printer control file the listing names.
 * ImprimirListagem hands the caller's connection to Imprime, and so does ImpressaoDirectaListagem
 * after it builds SQLFinal from cmdSQL and the parameters. Imprime runs the script's commands,
 * opens the output and queries the final SELECT; at each record it prints group footers and
 * headers when a group field changes, adds to the totals and writes the detail lines of the
 * record's level. Each printed line goes through ExpandeLinha, which replaces every «...» token
 * with printer bytes, blanks or an aligned field value.
 */
#include "cls2004ListaDOS.h"

#include "SaidaImpressora.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseFormatos.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QStringEncoder>

#include <limits>

namespace {

// The cap on the number of lines in each list. acrescenta throws Overflow when a list reaches it,
// and the loader then reports that line and goes on with the next.
constexpr qsizetype MaximoLinhas = 32767;
// These two characters open and close every token in a listing line. An opening mark with no
// closing mark after it is plain text, both in ColunasLinha and in ExpandeLinha.
const QChar Abre(0x00AB);
const QChar Fecha(0x00BB);

QByteArray cp1252(const QString &texto)
{
    // A new encoder is made on each call, so no encoder state carries over from one text to the
    // next.
    QStringEncoder encoder("windows-1252");
    return encoder(texto);
}

const QByteArray CrLf("\r\n");

// A field's value comes from the database or the operator: none of its characters may reach
// the printer as a command (ESC p 0 opens the cash drawer, ESC @ resets the printer, a CR LF
// starts a line the layout never had). Controls become blanks, so the field keeps its width
// and the columns after it stay in place. What the code page cannot write the encoder turns
// into SUB, itself a control: it prints as "?". Only the listing's own text and tokens carry
// control bytes.
QByteArray ValorImprimivel(const QString &texto)
{
    QString limpo = texto;
    for (QChar &c : limpo) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            c = QLatin1Char(' ');
    }
    QByteArray bytes = cp1252(limpo);
    // This runs after encoding. Any 0x1A in the input was already turned into a blank above, so
    // each SUB left here comes from the encoder.
    bytes.replace('\x1A', '?');
    return bytes;
}

// The bytes one line may expand to: its columns and the printer sequences of its tokens. Far
// beyond any printer's line, it only keeps a line with thousands of long sequences from
// taking the memory.
constexpr qsizetype MaximoBytesLinha = 1024 * 1024;

// The parts of a field token «S:name:A:width:format».
struct PartesCampo
{
    QString fonte;
    QString nome;
    QChar alinhamento = QLatin1Char('E');
    QString larguraEscrita; // empty: the default width
    QString formato;
};

// Worked example: the token "N:VALOR:D:10:>" gives fonte "N" and resto "VALOR:D:10:>"; mid(2)
// skips the source letter and its colon. Then p1=5 gives nome "VALOR", the letter after it gives
// alinhamento 'D', p2=7 and p3=10 give larguraEscrita "10", and formato is ">". A token with no
// colon after the source fills only fonte.
PartesCampo DecompoeCampo(const QString &token)
{
    PartesCampo p;
    p.fonte = token.left(1).toUpper();
    const QString resto = token.mid(2);
    const qsizetype p1 = resto.indexOf(QLatin1Char(':'));
    if (p1 < 0)
        return p;
    p.nome = resto.left(p1);
    // The alignment is the single character after the first colon, whatever it is. ExpandeCampo
    // reads only 'D' and 'C'; any other letter aligns left.
    const QString letra = resto.mid(p1 + 1, 1).toUpper();
    if (!letra.isEmpty())
        p.alinhamento = letra.at(0);
    const qsizetype p2 = resto.indexOf(QLatin1Char(':'), p1 + 1);
    if (p2 < 0)
        return p;
    const qsizetype p3 = resto.indexOf(QLatin1Char(':'), p2 + 1);
    // Only three colons split the token, so the format keeps any colons of its own. With no third
    // colon, everything after the second colon is the width.
    p.larguraEscrita = p3 < 0 ? resto.mid(p2 + 1) : resto.mid(p2 + 1, p3 - p2 - 1);
    // A width written empty still reads as 0, which prints 40 wide as the default does.
    if (p.larguraEscrita.isEmpty())
        p.larguraEscrita = QStringLiteral("0");
    if (p3 >= 0)
        p.formato = resto.mid(p3 + 1);
    return p;
}

// The columns a line fills whatever the record: its text outside tokens, its blanks and its
// fields' widths (printer sequences take none). Infinite for a number no printer line can
// take, so that the caller refuses it as it would refuse a wide one.
double ColunasLinha(const QString &t)
{
    constexpr double Infinito = std::numeric_limits<double>::infinity();
    double colunas = 0;
    qsizetype c = 0;
    try {
        for (;;) {
            const qsizetype abre = t.indexOf(Abre, c);
            if (abre < 0)
                break;
            // Text outside tokens counts one column per character.
            colunas += double(abre - c);
            const qsizetype fecha = t.indexOf(Fecha, abre + 1);
            if (fecha < 0)
                return colunas + double(t.size() - abre);
            const QString token = t.mid(abre + 1, fecha - abre - 1);
            if (token.startsWith(QLatin1Char('['))) {
                // «[n]» with a positive leading number prints n blanks. Any other bracketed name
                // is a printer sequence and takes no column. mid(1, size-2) drops the '[' and the
                // token's last character.
                const double n = token.size() < 2 ? 0 : LeadingNumber(token.mid(1, token.size() - 2));
                if (n > 0)
                    colunas += Currency::RoundHalfEven(n);
            } else {
                const QString escrita = DecompoeCampo(token).larguraEscrita;
                // The width is empty only when the token has fewer than two colons after its
                // source; it then counts as the default 40.
                const double largura = escrita.isEmpty() ? 40 : Currency::RoundHalfEven(LeadingNumber(escrita));
                // A width below the smallest qint16 makes the line infinitely wide, so
                // LinhaMaisLarga refuses it. A zero or negative width within range counts 40, as
                // ExpandeCampo prints it.
                if (largura < std::numeric_limits<qint16>::min())
                    return Infinito;
                colunas += largura <= 0 ? 40 : largura;
            }
            c = fecha + 1;
        }
    } catch (const RuntimeError &) {
        return Infinito; // a number beyond a double
    }
    return colunas + double(t.size() - c);
}

} // namespace

cls2004ListaDOS::cls2004ListaDOS(ContextoListagem contexto)
    : m_ctx(std::move(contexto))
{
    LimparListagem();
}

cls2004ListaDOS::~cls2004ListaDOS() = default;

// Resets everything a load fills. The SQL processor is made only once and kept across loads, while
// the printer control is replaced on every load. m_sequenciaTomada, m_numero, m_data, m_versao,
// m_titulo and m_config are not reset, so a file that lacks a key keeps the value of the earlier
// load.
void cls2004ListaDOS::LimparListagem()
{
    m_msgErro.clear();
    m_activa = false;
    m_directa = false;
    m_cmdSQL.clear();
    m_ctrImp = std::make_unique<clsCtrImp>();
    m_registos = Recordset();
    if (!m_ClsSQL)
        m_ClsSQL = std::make_unique<cls2004ListaFazSQL>(m_ctx);
    m_linhasCabecalho.clear();
    m_linhasDetalhe.clear();
    m_linhasRodape.clear();
    m_linhasGrupo.clear();
    m_linhasFimGrupo.clear();
    for (auto &t : m_totais)
        t.clear();
    m_grupos = {};
}

bool cls2004ListaDOS::LoadFicheiro(const QString &ficheiro)
{
    try {
        return CarregaFicheiro(ficheiro);
    } catch (...) {
        // Whatever a listing file holds, the terminal goes on: out of memory included.
        m_activa = false;
        m_msgErro = ErroCorrente().Descricao;
        return false;
    }
}

bool cls2004ListaDOS::CarregaFicheiro(const QString &ficheiro)
{
    // Each load starts from a cleared state, so lines of an earlier listing never mix with this
    // one.
    LimparListagem();
    m_ClsSQL->setUso(true);
    QString texto, porque;
    // The listing file is "<name>.txt" in the program folder. The path is kept and later handed to
    // the output together with the printer control file.
    m_ficheiroListagem = ProgramFolder::File(ficheiro + QStringLiteral(".txt"));
    if (!clsCtrImp::LerFicheiroTexto(m_ficheiroListagem, texto, &porque)) {
        m_msgErro = porque;
        return false;
    }
    const QStringList linhas = clsCtrImp::Linhas(texto);
    for (const QString &linha : linhas) {
        try {
            LerLinhaFicheiro(linha);
        } catch (...) {
            MostraErro(QStringLiteral("CARREGAR LISTAGEM"), 0);
        }
    }
    // A listing that asks for more columns than a printer line holds is refused whole here,
    // before any label is half printed.
    if (const QString larga = LinhaMaisLarga(); !larga.isEmpty()) {
        m_msgErro = larga;
        MostraErro(QStringLiteral("CARREGAR LISTAGEM"), 0, RuntimeError::Overflow, larga);
        return false;
    }
    // The listing counts as active only once the printer control file named by its "#PI" line has
    // loaded.
    if (m_ctrImp->LoadImpressora(m_config))
        m_activa = true;
    else
        m_msgErro = QStringLiteral("Falha ao Ler Ficheiro de Configuração :") + m_config;
    return m_activa;
}

// Break lines are skipped, because their text is a message shown to the operator and is never
// printed. Totals are not checked, because their text names a column. For a too-wide line
// "#L1:..." the message begins "Linha #L1".
QString cls2004ListaDOS::LinhaMaisLarga() const
{
    const std::pair<QChar, const QList<LinhaListagem> *> listas[] = {
        {QLatin1Char('C'), &m_linhasCabecalho}, {QLatin1Char('L'), &m_linhasDetalhe},
        {QLatin1Char('R'), &m_linhasRodape},    {QLatin1Char('G'), &m_linhasGrupo},
        {QLatin1Char('F'), &m_linhasFimGrupo},
    };
    for (const auto &[letra, lista] : listas)
        for (const LinhaListagem &l : *lista)
            if (!l.Quebra && ColunasLinha(l.Texto) > clsCtrImp::MaximoColunas)
                return QStringLiteral("Linha #%1%2 da listagem mais larga do que uma linha de impressora "
                                      "(mais de %3 colunas): %4")
                    .arg(letra)
                    .arg(l.Nivel)
                    .arg(clsCtrImp::MaximoColunas)
                    .arg(l.Texto.left(60));
    return {};
}

// Worked example: "#L1:text" gives chave "L1", tipo 'L' and digito 1, so "text" is appended to the
// detail lines with Nivel 1. A line shorter than four characters, or one without '#' at 0 and ':'
// at 3, is ignored silently. When the second key character is not a digit, digito is -1, so only
// the exact two-letter keys can match.
void cls2004ListaDOS::LerLinhaFicheiro(const QString &linha)
{
    if (linha.size() < 4 || linha.at(0) != QLatin1Char('#') || linha.at(3) != QLatin1Char(':'))
        return;
    const QString valor = linha.mid(4);
    const QString chave = linha.mid(1, 2).toUpper();
    const QChar tipo = chave.at(0);
    const int digito = chave.at(1).isDigit() ? chave.at(1).digitValue() : -1;

    auto acrescenta = [&](QList<LinhaListagem> &lista, bool quebraPossivel) {
        if (lista.size() >= MaximoLinhas)
            throw RuntimeError(RuntimeError::Overflow, QStringLiteral("Overflow"));
        LinhaListagem l;
        l.Texto = valor;
        l.Nivel = qint16(digito);
        // The "«[BREAK]»" prefix is matched without regard to case; the text after it, trimmed,
        // becomes the message shown at the break. Totals pass false, so a total's text always
        // stays a column name.
        if (quebraPossivel && valor.size() > 8 && valor.left(9).toUpper() == QStringLiteral("«[BREAK]»")) {
            l.Quebra = true;
            l.Texto = valor.mid(9).trimmed();
            l.ComMensagem = !l.Texto.isEmpty();
        }
        lista.append(l);
    };

    if (chave == QLatin1String("PN"))
        m_numero = RoundedInteger<qint32>(LeadingNumber(valor));
    else if (chave == QLatin1String("AI"))
        m_directa = LeadingNumber(valor) != 0;
    else if (chave == QLatin1String("PD"))
        m_data = valor;
    else if (chave == QLatin1String("PV"))
        m_versao = valor;
    else if (chave == QLatin1String("PT"))
        m_titulo = valor;
    else if (chave == QLatin1String("PI"))
        m_config = valor;
    else if (chave == QLatin1String("SL"))
        m_cmdSQL += QLatin1Char('\r') + valor;
    else if (tipo == QLatin1Char('C') && digito >= 0 && digito <= 2)
        acrescenta(m_linhasCabecalho, true);
    else if (tipo == QLatin1Char('L') && digito >= 0)
        acrescenta(m_linhasDetalhe, true);
    else if (tipo == QLatin1Char('R') && digito >= 0 && digito <= 2)
        acrescenta(m_linhasRodape, true);
    else if (tipo == QLatin1Char('G') && digito >= 1 && digito <= 3)
        acrescenta(m_linhasGrupo, true);
    else if (tipo == QLatin1Char('F') && digito >= 1 && digito <= 3)
        acrescenta(m_linhasFimGrupo, true);
    else if (chave == QLatin1String("TT")) {
        // "TT" has no digit, so the line comes in with Nivel -1; the next line sets it to 0, the
        // level the field sources "0" reach.
        acrescenta(m_totais[0], false);
        m_totais[0].last().Nivel = 0;
    } else if (tipo == QLatin1Char('T') && digito >= 1 && digito <= 3)
        acrescenta(m_totais[size_t(digito)], false);
    else if (tipo == QLatin1Char('H') && digito >= 1 && digito <= 3) {
        // "#H1" to "#H3" set the field of that group level and switch the level on; a later H line
        // of the same level replaces it. Levels that never get an H line stay inactive and are
        // skipped while printing.
        GrupoListagem &g = m_grupos[size_t(digito)];
        g.Campo = valor;
        g.Primeiro = true;
        g.ValorAnterior.clear();
        g.Activo = true;
    }
}

bool cls2004ListaDOS::ImpressaoDirectaListagem(Connection &adoCn)
{
    m_ClsSQL->ListaParametros = m_parametros;
    try {
        // Configurations are substituted first, and the filter step then works on that text. Any
        // failure stops here, before anything is printed.
        m_sqlFinal = m_ClsSQL->SubstituirConfiguracoes(m_cmdSQL);
        m_sqlFinal = m_ClsSQL->ProcessarSQLFiltro(m_sqlFinal);
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"), 0);
        return false;
    }
    ImprimirListagem(adoCn);
    return false;
}

qint16 cls2004ListaDOS::ctrLinha() const
{
    try {
        // Without the column, every record is at level 0, so only the detail lines of level 0
        // print.
        if (m_registos.FieldIndex(QStringLiteral("VerEstaLinha")) < 0)
            return 0;
        return RoundedInteger<qint16>(LeadingNumber(m_registos.Text(QStringLiteral("VerEstaLinha"))));
    } catch (...) {
        // A control value that is no number prints the line as usual.
        return 0;
    }
}

void cls2004ListaDOS::ImprimirListagem(Connection &adoCn)
{
    // It is cleared before the run and set only at the end of a successful Imprime, so any failure
    // leaves it false.
    m_impresso = false;
    try {
        Imprime(adoCn);
    } catch (...) {
        // No listing ends the terminal, however it fails (out of memory included).
        if (m_saida)
            m_saida->Concluir();
        MostraErro(QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"), 0);
    }
}

void cls2004ListaDOS::Imprime(Connection &db)
{
    // The script is processed on a copy, so SQLFinal stays as the caller set it.
    QString copia = m_sqlFinal;
    m_ClsSQL->setUso(true);
    m_ClsSQL->ListaParametros = m_parametros;
    m_ClsSQL->Progresso = Progresso;
    try {
        // The sequence is set up once per object. The flag is set only after success, so a failed
        // setup is tried again on the next print.
        if (!m_sequenciaTomada) {
            m_ClsSQL->InicializaSequencia(db);
            m_sequenciaTomada = true;
        }
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO PREPARAR LISTAGEM"), 0);
        return;
    }
    // Command failures are read through Erros(). The output is not open yet, so nothing has been
    // printed.
    m_ClsSQL->ProcessarComandos(copia, db);
    if (m_ClsSQL->Erros()) {
        Prompter::Current().TouchMessage(QStringLiteral("FALHA AO PREPARAR LISTAGEM"), 0, QString());
        return;
    }

    try {
        // The query that feeds the listing is what is left of the script once its commands are
        // removed.
        const QString select = m_ClsSQL->RetiraComandosSQL(copia);
        m_saida = std::make_unique<SaidaImpressora>(m_ctrImp->Printer(),
                                                    QStringList {m_ctrImp->Ficheiro(), m_ficheiroListagem});
        if (!m_saida->Abrir(true))
            throw RuntimeError(75, m_saida->Falha());
        // The operator is asked before the query runs and before anything is written.
        if (m_ctrImp->MsgBegin())
            MostraMensagem(QStringLiteral("Prima [OK] para começar a Impressão."), QStringLiteral("Marovell"), 1, 0);
        m_registos = db.Query(select);
        // An empty result prints nothing, not even the header, but the output is still opened and
        // concluded.
        if (!m_registos.IsEmpty()) {
            for (auto &lista : m_totais)
                for (LinhaListagem &t : lista)
                    t.Valor = Currency();
            for (int k = 1; k <= 3; ++k)
                m_grupos[size_t(k)].Primeiro = true;
            ImprimeCabecalho();
            QString lido; // the value read last, at any level
            for (m_registos.MoveFirst(); !m_registos.IsEOF(); m_registos.MoveNext()) {
                for (qint16 k = 1; k <= 3; ++k) {
                    GrupoListagem &g = m_grupos[size_t(k)];
                    if (!g.Activo)
                        continue;
                    try {
                        lido = m_registos.Text(g.Campo);
                    } catch (const DbError &) {
                        // A group field the records lack: the value read last stands for it.
                    }
                    // Worked example: the group field goes from "A" to "B" at row 5. The cursor
                    // moves to row 4, so the footer reads the last record of the old group; the
                    // footer prints, the cursor returns to row 5, the level's totals are zeroed
                    // and the new header prints. A change at one level does not force a break at
                    // the others.
                    if (lido != g.ValorAnterior || g.Primeiro) {
                        if (!g.Primeiro) {
                            const int actual = m_registos.CurrentRow();
                            m_registos.Move(actual - 1);
                            ImprimeRodapeGrupo(k);
                            m_registos.Move(actual);
                        }
                        // The totals are zeroed after the footer, so the footer shows the old
                        // group's sums. They are summed below, after this loop, so the current
                        // record counts in the new group.
                        for (LinhaListagem &t : m_totais[size_t(k)])
                            t.Valor = Currency();
                        ImprimeCabecalhoGrupo(k);
                    }
                    g.Primeiro = false;
                    g.ValorAnterior = lido;
                }
                for (auto &lista : m_totais)
                    for (LinhaListagem &t : lista)
                        t.Valor += TextoParaValor(m_registos.Text(t.Texto));
                const qint16 nivel = ctrLinha();
                // The detail lines of the record's level print in file order.
                for (const LinhaListagem &l : std::as_const(m_linhasDetalhe))
                    if (l.Nivel == nivel)
                        EscreveLinha(l);
            }
            // The closing footers read the fields of the last record.
            m_registos.Move(m_registos.RecordCount() - 1);
            for (qint16 k = 1; k <= 3; ++k) {
                if (!m_grupos[size_t(k)].Activo)
                    continue;
                ImprimeRodapeGrupo(k);
                m_grupos[size_t(k)].Primeiro = false;
            }
            ImprimeRodape();
        }
        if (!m_saida->Concluir())
            throw RuntimeError(75, m_saida->Falha());
    } catch (...) {
        // The output is concluded even on failure, with its result ignored, and the script's
        // tables are dropped on both paths.
        if (m_saida)
            m_saida->Concluir();
        MostraErro(QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"), 0);
        m_ClsSQL->DropTables(db);
        return;
    }
    m_ClsSQL->DropTables(db);
    m_impresso = true;
    // The printer command starts only after the output is concluded, and it receives the output
    // file.
    if (!m_ctrImp->Comando().isEmpty()) {
        QString porque;
        if (!IniciarComando(m_ctrImp->Comando(), m_ctrImp->Ficheiro(), porque))
            MostraErro(QStringLiteral("COMANDO DA IMPRESSORA NÃO INICIADO"), 0, 0, porque);
    }
    if (!m_ctrImp->CancelMsg())
        Prompter::Current().TouchMessage(QStringLiteral("IMPRESSÃO DE LISTAGEM CONCLUÍDA COM SUCESSO"), 0, QString());
}

void cls2004ListaDOS::EscreveBytes(const QByteArray &texto)
{
    QByteArray linha = texto;
    // The line end is the printer control's own sequence when CRLFOFF is set, otherwise CR LF.
    linha += m_ctrImp->CRLFOFF() ? m_ctrImp->CRLF() : CrLf;
    // A failed write throws error 75, which ends the whole print through Imprime's catch.
    if (!m_saida || !m_saida->Escrever(linha))
        throw RuntimeError(75, m_saida ? m_saida->Falha() : QStringLiteral("Path/File access error"));
}

void cls2004ListaDOS::EscreveVazias(const QString &numero)
{
    // Worked example: "3" writes three empty lines, each with its line end; zero or a negative
    // count writes none.
    const qint16 n = RoundedInteger<qint16>(LeadingNumber(numero));
    for (qint16 i = 0; i < n; ++i)
        EscreveBytes({});
}

void cls2004ListaDOS::EscreveLinha(const LinhaListagem &linha)
{
    if (linha.Quebra)
        QuebraImpressao(linha);
    else
        EscreveBytes(ExpandeLinha(linha));
}

// Writes, in file order, only the lines whose level equals nivel.
void cls2004ListaDOS::ImprimeLista(const QList<LinhaListagem> &lista, qint16 nivel)
{
    for (const LinhaListagem &l : lista)
        if (l.Nivel == nivel)
            EscreveLinha(l);
}

void cls2004ListaDOS::ImprimeCabecalho()
{
    EscreveVazias(m_ctrImp->Topo());
    ImprimeLista(m_linhasCabecalho, 0);
}

void cls2004ListaDOS::ImprimeRodape()
{
    ImprimeLista(m_linhasRodape, 0);
    EscreveVazias(m_ctrImp->FINAL());
}

void cls2004ListaDOS::ImprimeCabecalhoGrupo(qint16 nivel)
{
    ImprimeLista(m_linhasGrupo, nivel);
}

void cls2004ListaDOS::ImprimeRodapeGrupo(qint16 nivel)
{
    ImprimeLista(m_linhasFimGrupo, nivel);
}

void cls2004ListaDOS::QuebraImpressao(const LinhaListagem &linha)
{
    // The output is closed before the message and opened again after it; either step failing
    // throws error 75 and ends the print.
    if (!m_saida || !m_saida->Fechar())
        throw RuntimeError(75, m_saida ? m_saida->Falha() : QStringLiteral("Path/File access error"));
    if (linha.ComMensagem)
        MostraMensagem(linha.Texto, QStringLiteral("Impressao de Documento"), 1, 0);
    // What was printed before the break stays: the output is appended to, never emptied.
    if (!m_saida->Abrir(false))
        throw RuntimeError(75, m_saida->Falha());
}

QByteArray cls2004ListaDOS::ExpandeLinha(const LinhaListagem &linha)
{
    const QString &t = linha.Texto;
    QByteArray resultado;
    qsizetype c = 0;
    for (;;) {
        const qsizetype abre = t.indexOf(Abre, c);
        if (abre < 0)
            break;
        // The listing's own text is encoded as it is, with no blanking, so it can carry control
        // bytes to the printer.
        resultado += cp1252(t.mid(c, abre - c));
        const qsizetype fecha = t.indexOf(Fecha, abre + 1);
        if (fecha < 0) {
            // An unclosed token is written literally, as ColunasLinha counts it.
            resultado += cp1252(t.mid(abre));
            return resultado;
        }
        resultado += ExpandeCampo(t.mid(abre + 1, fecha - abre - 1));
        // The size is checked after each token, so a line stops growing as soon as it passes the
        // cap.
        if (resultado.size() > MaximoBytesLinha)
            throw RuntimeError(
                RuntimeError::Overflow,
                QStringLiteral("Linha da listagem com mais de %1 bytes de impressora").arg(MaximoBytesLinha));
        c = fecha + 1;
    }
    resultado += cp1252(t.mid(c));
    return resultado;
}

QByteArray cls2004ListaDOS::ExpandeCampo(const QString &token)
{
    if (token.startsWith(QLatin1Char('['))) {
        // «[» alone names nothing: an empty sequence, not the end of the print.
        if (token.size() < 2)
            return {};
        const QString nome = token.mid(1, token.size() - 2);
        // Worked example: «[12]» gives twelve blanks. A name whose leading number is not positive,
        // such as «[0]», is looked up as a printer sequence.
        const double n = LeadingNumber(nome);
        if (n > 0) {
            const double brancos = Currency::RoundHalfEven(n);
            if (brancos > clsCtrImp::MaximoColunas)
                throw RuntimeError(RuntimeError::Overflow,
                                   QStringLiteral("«[%1]»: mais brancos do que uma linha de impressora (%2 colunas)")
                                       .arg(nome)
                                       .arg(clsCtrImp::MaximoColunas));
            return QByteArray(qsizetype(brancos), ' ');
        }
        return m_ctrImp->SequenciaEscape(nome);
    }
    const PartesCampo partes = DecompoeCampo(token);
    // The width is read before the format and passed as written, so FormataCampo can receive 0 or
    // a negative width. The default of 40 applies only afterwards.
    qint16 largura =
        partes.larguraEscrita.isEmpty() ? qint16(40) : RoundedInteger<qint16>(LeadingNumber(partes.larguraEscrita));
    ValorListagem valor = ValorCampo(partes.fonte, partes.nome);
    if (!partes.formato.isEmpty())
        valor = FormataCampo(valor, partes.formato, largura);
    if (largura <= 0)
        largura = 40;
    const QString texto = valor.ComoTexto();
    QString alinhado;
    // 'D' aligns right and 'C' centres; any other letter aligns left. The aligned text then has
    // its control characters blanked.
    if (partes.alinhamento == QLatin1Char('D'))
        alinhado = AlinhaDireita(texto, largura);
    else if (partes.alinhamento == QLatin1Char('C'))
        alinhado = CentraTexto(texto, largura);
    else
        alinhado = AlinhaEsquerda(texto, largura);
    return ValorImprimivel(alinhado);
}

// Sources "0" to "3" are computed fields named by a letter and two digits. E01 to E09 read
// Empresa, T<n> reads the n-th total of the level the source gives (0 for the "TT" totals), D01
// gives today and H01 gives the time as HH:mm. Any other source reads the record's column: "N" as
// an amount, anything else as text. Worked example: "2:T03" gives the third total of level 2.
ValorListagem cls2004ListaDOS::ValorCampo(const QString &fonte, const QString &nome)
{
    try {
        if (fonte == QLatin1String("0") || fonte == QLatin1String("1") || fonte == QLatin1String("2") ||
            fonte == QLatin1String("3")) {
            const QString letra = nome.left(1).toUpper();
            // The number is clamped to the qint16 range before the checks.
            const qint64 numero = RoundedWhole(LeadingNumber(nome.mid(1, 2)), std::numeric_limits<qint16>::min(),
                                               std::numeric_limits<qint16>::max());
            if (letra == QLatin1String("E")) {
                if (numero >= 1 && numero <= 9)
                    return ValorListagem::DeTexto(Empresa[size_t(numero - 1)]);
                return {};
            }
            if (letra == QLatin1String("T")) {
                const QList<LinhaListagem> &lista = m_totais[size_t(fonte.toInt())];
                if (numero < 1 || numero > lista.size())
                    return {};
                return ValorListagem::DeValor(lista.at(numero - 1).Valor);
            }
            if (letra == QLatin1String("D"))
                return numero == 1 ? ValorListagem::DeData(Clock::Today()) : ValorListagem {};
            if (letra == QLatin1String("H"))
                return numero == 1 ? ValorListagem::DeTexto(Clock::Now().time().toString(QStringLiteral("HH:mm")))
                                   : ValorListagem {};
            return {};
        }
        const QString texto = m_registos.Text(nome);
        if (fonte == QLatin1String("N"))
            return ValorListagem::DeValor(TextoParaValor(texto));
        return ValorListagem::DeTexto(texto);
    } catch (...) {
        // A failing field shows the error box with its name and prints "#ERR#", and the print goes
        // on.
        MostraErro(QStringLiteral("CALCULO DE CAMPO:") + nome, 0);
        return ValorListagem::DeTexto(QStringLiteral("#ERR#"));
    }
}
