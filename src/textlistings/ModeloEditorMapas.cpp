/*
 * Reads and writes a report-layout text file made of CR LF lines, each a four-character key "#Xn:"
 * followed by a value. LerFicheiro resets the model and files each key into its area: text areas
 * collect lines joined by CR LF, total lists hold renumbered "Tnn-" entries, and recognised
 * variants the model does not edit are kept verbatim in the Outros lists; it then loads the
 * printer file named by "#PI:". TextoFicheiro writes the areas back in a fixed order under comment
 * headers. GravarFicheiro encodes that text as windows-1252 and also writes the printer file in
 * the program folder.
 */
#include "ModeloEditorMapas.h"

#include "clsCtrImp.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/FormatoPadrao.h"
#include "base/LeadingNumber.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/WholeFile.h"

#include <QStringEncoder>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString semLinhaFinal(const QString &t)
{
    // Removes only one trailing CR LF; an area ending in two keeps a blank last line.
    return t.endsWith(CrLf) ? t.chopped(2) : t;
}

// Every piece of the area cut at CR LF, the one after a final CR LF included; nothing for an
// empty area.
void linhasDaArea(QStringList &saida, const QString &chave, const QString &area, bool mesmoVazia = false)
{
    // For example, "a\r\nb" under "#C0:" gives "#C0:a" and "#C0:b", and "a\r\n" gives "#C0:a" and
    // "#C0:". With mesmoVazia set, an empty area gives one bare key line.
    if (area.isEmpty() && !mesmoVazia)
        return;
    const QStringList partes = area.split(CrLf);
    for (const QString &p : partes)
        saida << chave + p;
}

} // namespace

// The printer settings kept when no printer file is read: key=value lines joined by CR LF.
QString ModeloEditorMapas::ImpressoraDefeito()
{
    return QStringLiteral("RESET=027,064\r\nCOND=027,033,008\r\nFIMCOND=027,033,001\r\nLARGO=027,033,008 \r\n"
                          "FIMLARGO=027,033,001\r\nNORMAL=027,033,001\r\nSALTO=010,013\r\nESP1=027,033,064\r\n"
                          "ESP2=027,033,032\r\nPRINTER=.\\PRINTER.TXT\r\nTOPO=0\r\nFINAL=5\r\nESQ=2\r\n"
                          "CMD=.\\MvImp.exe /U:2 /P:LPT1: /F:.\\PRINTER.TXT\r\nCANCELMSG=1\r\nLINHAS=0\r\n"
                          "RESUMO=0\r\n");
}

void ModeloEditorMapas::Limpar()
{
    *this = ModeloEditorMapas();
    EditImpressora = ImpressoraDefeito();
}

QString ModeloEditorMapas::EntradaTotal(int numero, const QString &coluna)
{
    // For example, (3, "QTD") gives "T03-QTD".
    return QStringLiteral("T") + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')) + QLatin1Char('-') + coluna;
}

void ModeloEditorMapas::Renumerar(QStringList &lista)
{
    // Drops the first four characters ("Tnn-") and numbers from 1 in list order: ["T01-A",
    // "T03-C"] becomes ["T01-A", "T02-C"].
    for (int k = 0; k < lista.size(); ++k)
        lista[k] = EntradaTotal(k + 1, lista[k].mid(4));
}

bool ModeloEditorMapas::NomeImpressoraValido(const QString &nome)
{
    const QString n = nome.trimmed();
    // Refuses empty names, path separators, "." and "..", so the name stays a plain file name in
    // the program folder.
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
        n != QLatin1String("..") && n != QLatin1String(".");
}

bool ModeloEditorMapas::LerFicheiro(const QString &caminho, QString *porque)
{
    Limpar();
    QString texto;
    if (!clsCtrImp::LerFicheiroTexto(caminho, texto, porque))
        return false;
    const QStringList linhas = clsCtrImp::Linhas(texto);
    for (const QString &linha : linhas) {
        if (linha.size() < 4)
            continue;
        const QString chave = linha.left(4).toUpper();
        const QString valor = linha.mid(4);
        // Lines shorter than four characters and comment lines such as "# --", whose fourth
        // character is not ':', are skipped.
        if (chave.at(0) != QLatin1Char('#') || chave.at(3) != QLatin1Char(':'))
            continue;
        const QChar tipo = chave.at(1);
        // -1 when the third character is not a digit, so no numbered branch matches it.
        const int d = chave.at(2).isDigit() ? chave.at(2).digitValue() : -1;
        // Branch order matters: "#TT:" is tested before the numbered T keys, "#C0:" before C1/C2
        // and "#L4:" onward go verbatim to the Outros lists, and unmatched keys such as "#H0:" are
        // dropped.
        if (chave == QLatin1String("#AI:"))
            EcrFlag = LeadingNumber(valor) != 0;
        else if (chave == QLatin1String("#PT:"))
            Ecrtxt[0] = valor;
        else if (chave == QLatin1String("#PD:"))
            Ecrtxt[1] = valor;
        else if (chave == QLatin1String("#PN:"))
            Ecrtxt[2] = valor;
        else if (chave == QLatin1String("#PA:"))
            Ecrtxt[3] = valor;
        else if (chave == QLatin1String("#PR:"))
            Ecrtxt[4] = valor;
        else if (chave == QLatin1String("#PV:"))
            OutrosInfo << linha;
        else if (chave == QLatin1String("#PI:"))
            EcrImp = valor.trimmed();
        else if (tipo == QLatin1Char('H') && d >= 1 && d <= 3)
            EcrGrupo[size_t(d)] = valor.trimmed();
        else if (chave == QLatin1String("#TT:"))
            EditTot[0] << EntradaTotal(int(EditTot[0].size()) + 1, valor.trimmed());
        else if (tipo == QLatin1Char('T') && d >= 1 && d <= 3)
            EditTot[size_t(d)] << EntradaTotal(int(EditTot[size_t(d)].size()) + 1, valor.trimmed());
        else if (chave == QLatin1String("#SL:"))
            EcrSQL += valor + CrLf;
        else if (chave == QLatin1String("#C0:"))
            EditCab[0] += valor + CrLf;
        else if (tipo == QLatin1Char('C') && (d == 1 || d == 2))
            OutrosCabecalho << linha;
        else if (tipo == QLatin1Char('G') && d >= 1 && d <= 3)
            EditCab[size_t(d)] += valor + CrLf;
        else if (tipo == QLatin1Char('L') && d >= 0 && d <= 3)
            EditLinha[size_t(d)] += valor + CrLf;
        else if (tipo == QLatin1Char('L') && d >= 4)
            OutrosDetalhe << linha;
        else if (chave == QLatin1String("#R0:"))
            EditRoda[0] += valor + CrLf;
        else if (tipo == QLatin1Char('R') && (d == 1 || d == 2))
            OutrosRodape << linha;
        else if (tipo == QLatin1Char('F') && d >= 1 && d <= 3)
            EditRoda[size_t(d)] += valor + CrLf;
    }
    // Drops the CR LF left after each area's last line; otherwise linhasDaArea would write an
    // extra empty keyed line on save.
    for (int i = 0; i < 4; ++i) {
        EditCab[size_t(i)] = semLinhaFinal(EditCab[size_t(i)]);
        EditLinha[size_t(i)] = semLinhaFinal(EditLinha[size_t(i)]);
        EditRoda[size_t(i)] = semLinhaFinal(EditRoda[size_t(i)]);
    }
    // The SQL area too, so that a save writes no extra empty "#SL:" line.
    EcrSQL = semLinhaFinal(EcrSQL);
    if (!EcrImp.isEmpty() && NomeImpressoraValido(EcrImp)) {
        QString imp;
        // A missing or unreadable printer file keeps the default settings, and the load still
        // succeeds.
        if (clsCtrImp::LerFicheiroTexto(ProgramFolder::File(EcrImp + QStringLiteral(".txt")), imp))
            EditImpressora = imp;
    }
    return true;
}

QString ModeloEditorMapas::TextoFicheiro() const
{
    QStringList s;
    const QString traco = QStringLiteral("# --------------------------------------------");
    const ProgramVersion v = ProgramVersion::Current();
    const QDateTime agora = Clock::Now();
    s << traco << QStringLiteral("# FICHEIRO GRAVADO COM O EDITOR DE RELATÓRIOS")
      << QStringLiteral("# da MAROVELL, Lda v%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision)
      << QStringLiteral("# em ") + FormatDateTime(agora, QStringLiteral("ddddd")) + QStringLiteral(" / ") +
            FormatDateTime(agora, QStringLiteral("ttttt"))
      << traco;
    s << QStringLiteral("# IGNORAR FILTRO DE ECRÃ (0 = NÃO, 1= SIM)")
      << QStringLiteral("#AI:") + (EcrFlag ? QStringLiteral("1") : QStringLiteral("0"));
    s << QStringLiteral("# INFORMAÇÕES GERAIS ") << QStringLiteral("#PT:") + Ecrtxt[0]
      << QStringLiteral("#PD:") + Ecrtxt[1] << QStringLiteral("#PN:") + Ecrtxt[2] << QStringLiteral("#PA:") + Ecrtxt[3]
      << QStringLiteral("#PR:") + Ecrtxt[4] << OutrosInfo;
    s << QStringLiteral("# FICHEIRO COM AS CONFIGURAÇÕES DA IMPRESSORA (*.txt) ") << QStringLiteral("#PI:") + EcrImp;
    s << QStringLiteral("# ===========  BEGIN SQL ===================== ");
    linhasDaArea(s, QStringLiteral("#SL:"), EcrSQL, true);
    s << QStringLiteral("# ===========  END SQL ===================== ");
    s << QStringLiteral("# =========== CABEÇALHO ==================== ");
    linhasDaArea(s, QStringLiteral("#C0:"), EditCab[0]);
    s << OutrosCabecalho;
    s << QStringLiteral("# =========== END CABEÇALHO ==================== ");
    for (int n = 1; n <= 3; ++n) {
        if (EcrGrupo[size_t(n)].trimmed().isEmpty())
            continue;
        s << QStringLiteral("# === COLUNA DO GRUPO Nº %1").arg(n)
          << QStringLiteral("#H%1:").arg(n) + EcrGrupo[size_t(n)];
    }
    s << QStringLiteral("# === TOTALIZADORES GLOBAIS");
    for (const QString &t : EditTot[0])
        s << QStringLiteral("#TT:") + t.mid(4);
    for (int n = 1; n <= 3; ++n) {
        s << QStringLiteral("# === TOTALIZADORES DO GRUPO %1").arg(n);
        for (const QString &t : EditTot[size_t(n)])
            s << QStringLiteral("#T%1:").arg(n) + t.mid(4);
    }
    for (int n = 1; n <= 3; ++n) {
        if (EditCab[size_t(n)].isEmpty())
            continue;
        s << QStringLiteral("# =========== CAB GRUPO %1==================== ").arg(n);
        linhasDaArea(s, QStringLiteral("#G%1:").arg(n), EditCab[size_t(n)]);
        s << QStringLiteral("# =========== END CAB GRUPO %1==================== ").arg(n);
    }
    s << QStringLiteral("# =========== LINHAS DA LISTAGEM ==================== ");
    // All four detail areas are written with no section header, and empty ones produce no lines.
    for (int n = 0; n <= 3; ++n)
        linhasDaArea(s, QStringLiteral("#L%1:").arg(n), EditLinha[size_t(n)]);
    s << OutrosDetalhe;
    s << QStringLiteral("# =========== END LINHAS DA LISTAGEM =================== ");
    for (int n = 1; n <= 3; ++n) {
        if (EditRoda[size_t(n)].isEmpty())
            continue;
        s << QStringLiteral("# =========== RODAPE GRUPO %1==================== ").arg(n);
        linhasDaArea(s, QStringLiteral("#F%1:").arg(n), EditRoda[size_t(n)]);
        s << QStringLiteral("# =========== END RODAPE GRUPO %1==================== ").arg(n);
    }
    s << QStringLiteral("# =========== RODAPÉ ==================== ");
    linhasDaArea(s, QStringLiteral("#R0:"), EditRoda[0]);
    s << OutrosRodape;
    s << QStringLiteral("# =========== END RODAPÉ ==================== ");
    // The file ends with a CR LF after its last line.
    return s.join(CrLf) + CrLf;
}

bool ModeloEditorMapas::GravarFicheiro(const QString &caminho, QString *porque) const
{
    const bool comImpressora = !EcrImp.trimmed().isEmpty();
    if (comImpressora && !NomeImpressoraValido(EcrImp)) {
        if (porque)
            *porque = QStringLiteral("Nome de ficheiro de configuração inválido: ") + EcrImp;
        return false;
    }
    QStringEncoder enc("windows-1252");
    // The layout is written first; if that fails, the printer file is not touched, and if the
    // printer write fails, the layout file is left as written.
    if (!WriteWholeFile(caminho, enc(TextoFicheiro()), porque))
        return false;
    if (comImpressora) {
        QStringEncoder enc2("windows-1252");
        return WriteWholeFile(ProgramFolder::File(EcrImp.trimmed() + QStringLiteral(".txt")), enc2(EditImpressora),
                              porque);
    }
    return true;
}
