#include "ExportacaoDocumento.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "mail/Cls07Email.h"
#include "platform/system/SystemErrorText.h"
#include "platform/zip/ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>


namespace {

const QList<TipoExportacao> &tipos()
{
    // The spreadsheet writer makes the current workbook format, so the name it proposes ends
    // in .xlsx; the title keeps the screen's own text. The file dialog speaks Portuguese, as
    // every dialog an operator sees does.
    static const QList<TipoExportacao> t = {
        {QStringLiteral("EXCEL"), QStringLiteral("EXPORTAR FICHEIRO DE EXCEL (*.xls)"), QStringLiteral(".xlsx"),
         QStringLiteral("Exportar para Excel"), QStringLiteral("*.xlsx"),
         QStringLiteral("Folha de cálculo Excel (*.xlsx)| *.xlsx"), report::ExportKind::Excel},
        {QStringLiteral("RTF"), QStringLiteral("EXPORTAR FICHEIRO DE WORD (*.rtf)"), QStringLiteral(".rtf"),
         QStringLiteral("Exportar para RTF"), QStringLiteral("*.RTF"),
         QStringLiteral("Texto formatado RTF (*.RTF)| *.RTF"), report::ExportKind::Rtf},
        {QStringLiteral("PDF"), QStringLiteral("EXPORTAR FICHEIRO PDF (*.PDF)"), QStringLiteral(".pdf"),
         QStringLiteral("Exportar para PDF"), QStringLiteral("*.PDF"), QStringLiteral("Documento PDF (*.PDF)| *.PDF"),
         report::ExportKind::Pdf},
        {QStringLiteral("HTML"), QStringLiteral("EXPORTAR FICHEIRO HTML (*.htm)"), QStringLiteral(".html"),
         QStringLiteral("Exportar para HTML"), QStringLiteral("*.HTM"), QStringLiteral("Página HTML (*.HTM)| *.HTM"),
         report::ExportKind::Html},
        {QStringLiteral("TXT"), QStringLiteral("EXPORTAR FICHEIRO DE TEXTO (;) (*.txt)"), QStringLiteral(".txt"),
         QStringLiteral("Exportar para TXT"), QStringLiteral("*.txt"),
         QStringLiteral("Ficheiro de Texto(*.txt)| *.txt"), report::ExportKind::DelimitedText},
        {QStringLiteral("TXT2"), QStringLiteral("EXPORTAR FICHEIRO PLANO DE TEXTO (*.txt)"), QStringLiteral(".txt"),
         QStringLiteral("Exportar para TXT"), QStringLiteral("*.txt"),
         QStringLiteral("Ficheiro de Texto(*.txt)| *.txt"), report::ExportKind::PlainText},
    };
    return t;
}

std::function<void(const QString &)> &intervaloAposExportacao()
{
    static std::function<void(const QString &)> f;
    return f;
}

} // namespace

void DefineIntervaloAposExportacao(std::function<void(const QString &caminho)> intervalo)
{
    intervaloAposExportacao() = std::move(intervalo);
}

const TipoExportacao *ProcuraTipoExportacao(const QString &tipo)
{
    const QString chave = tipo.toUpper();
    for (const TipoExportacao &t : tipos())
        if (t.Chave == chave)
            return &t;
    return nullptr;
}

QList<int> PaginasAExportar(PaginasExportar escolha, double pagInf, double pagSup, qint32 pagActual, int numPaginas,
                            const std::function<void(int)> &progresso)
{
    QList<int> paginas;
    switch (escolha) {
    case PaginasExportar::Todas:
        for (int p = 0; p < numPaginas; ++p)
            paginas << p;
        break;
    case PaginasExportar::Actual:
        if (pagActual > 0 && pagActual <= numPaginas)
            paginas << pagActual - 1;
        break;
    case PaginasExportar::Intervalo: {
        // Rounded as the numeric fields round, halves to even.
        const double ultimo = std::min(std::nearbyint(pagSup), double(numPaginas));
        const double primeiro = std::max(std::nearbyint(pagInf), 1.0);
        const double total = ultimo - primeiro + 1;
        int k = 0;
        for (double p = ultimo; p >= primeiro; --p) {
            ++k;
            if (progresso)
                progresso(int(k / total * 100));
            paginas.prepend(int(p) - 1);
        }
        break;
    }
    }
    return paginas;
}

report::ReportDocument CopiarPaginas(const report::ReportDocument &documento, const QList<int> &paginas)
{
    report::ReportDocument copia;
    copia.caption = documento.caption;
    copia.paperSize = documento.paperSize;
    for (const int p : paginas)
        if (p >= 0 && p < documento.PageCount())
            copia.pages.append(documento.pages.at(p));
    return copia;
}

namespace {

// Where a file written to `caminho` lands, a link counted as the file it leads to, even one
// not written yet. Exports replace a link rather than follow it (GravaExportacao), so this
// judges the wider case: a name whose link ends at the other file stays refused.
QString destinoEscrita(const QString &caminho)
{
    QString destino = QFileInfo(caminho).absoluteFilePath();
    // A bound on the chain: a loop of links leads nowhere.
    for (int salto = 0; salto < 40 && QFileInfo(destino).isSymLink(); ++salto)
        destino = QFileInfo(destino).symLinkTarget();
    const QFileInfo fim(destino);
    const QString pasta = fim.dir().canonicalPath();
    return pasta.isEmpty() ? QDir::cleanPath(destino) : pasta + u'/' + fim.fileName();
}

QString avisoArquivoIgual(const QString &arquivo)
{
    return arquivo +
        QStringLiteral(": o arquivo ZIP ficaria com o nome do próprio ficheiro exportado; escolha "
                       "outro nome ou exporte sem compactar");
}

} // namespace

bool MesmoFicheiro(const QString &a, const QString &b)
{
    // Letter case aside: on the FAT file systems of USB sticks "Mapa.ZIP" is "Mapa.zip".
    return destinoEscrita(a).compare(destinoEscrita(b), Qt::CaseInsensitive) == 0;
}

QString CaminhoPropostoExportacao(const QString &caminho, const QString &extensao, const QString &pastaPrograma,
                                  const QDateTime &agora)
{
    if (caminho.contains(QLatin1Char('/')))
        return caminho;
    const QString nome = !caminho.trimmed().isEmpty()
        ? caminho.trimmed()
        : QStringLiteral("Exportacao-") + agora.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + extensao;
    return QDir(pastaPrograma).filePath(QString::fromLatin1(PastaExportacoes) + QLatin1Char('/') + nome);
}

QString CaminhoZip(const QString &caminho)
{
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    const qsizetype barra = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    return (ponto > barra ? caminho.left(ponto) : caminho) + QStringLiteral(".zip");
}

void ExportacaoDocumento::barra(int percentagem, const QString &texto)
{
    if (Barra)
        Barra(percentagem, texto);
}

bool ExportacaoDocumento::ExecutarExportacao(const report::ReportDocument &folhas, PaginasExportar escolha,
                                             double pagInf, double pagSup, qint32 pagActual, bool zip,
                                             Cls07Email *mensagem)
{
    FicheiroEnviar.clear();
    const QString copiar = QStringLiteral(" Copiar Páginas ");
    barra(escolha == PaginasExportar::Intervalo ? 0 : 25, copiar);
    FolhasOrigem = CopiarPaginas(
        folhas,
        PaginasAExportar(escolha, pagInf, pagSup, pagActual, folhas.PageCount(), [&](int p) { barra(p, copiar); }));
    barra(zip ? 80 : 100, QStringLiteral(" Gravar Ficheiro ... "));
    // An unknown kind writes nothing and counts as done; there is then no file to compress
    // or to send.
    if (!ProcuraTipoExportacao(TipoExport))
        return true;
    if (FolhasOrigem.PageCount() == 0) {
        MostraMensagem(QString::fromUtf8(AvisoSemPaginas), QStringLiteral("Marovell"), 2, 0, nullptr);
        return false;
    }
    // Known before anything is written: the export would go where its archive must, and the
    // operator chose another name or no ZIP before any file changes.
    if (zip && MesmoFicheiro(CaminhoZip(CaminhoExportacao), CaminhoExportacao)) {
        MostraErro(QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"), 0, 0,
                   avisoArquivoIgual(CaminhoZip(CaminhoExportacao)) +
                       QStringLiteral(". Nada foi gravado nem enviado."));
        return false;
    }
    if (!ExportarFicheiro(TipoExport))
        return false;
    FicheiroEnviar = CaminhoExportacao;
    if (intervaloAposExportacao())
        intervaloAposExportacao()(CaminhoExportacao);
    if (zip)
        CompactarFicheiro();
    if (!mensagem)
        return true;
    // The mail program opens what it attaches when it runs, by its path: the shared name could
    // be a link to any file by then, or a file of whoever else writes the folder. It gets a
    // private copy of what the terminal wrote.
    QString copia, porque;
    const std::shared_ptr<PastaExportacaoAberta> pasta = pastaDaExportacao(&porque);
    if (!pasta || !pasta->CopiaPrivada(QFileInfo(FicheiroEnviar).fileName(), copia, &porque)) {
        MostraMensagem(QStringLiteral("(M-002)ENVIO MAIL:") + porque, QStringLiteral("Marovell"), 1, 0, nullptr);
        return true;
    }
    return EnviarMail(*mensagem, copia);
}

std::shared_ptr<PastaExportacaoAberta> ExportacaoDocumento::pastaDaExportacao(QString *porque)
{
    // Written by another object or under another name: its folder is opened and judged now,
    // and holds nothing this object wrote, so the archive and the mail's copy refuse it.
    if (!m_pasta || m_caminhoPasta != CaminhoExportacao) {
        m_pasta = PastaExportacaoAberta::Abre(CaminhoExportacao, porque);
        m_caminhoPasta = CaminhoExportacao;
    }
    return m_pasta;
}

bool ExportacaoDocumento::grava(report::ExportKind kind, const QString &caminho)
{
    if (FolhasOrigem.PageCount() == 0)
        return true;
    QString porque;
    if (GravaExportacao(
            caminho,
            [&](const QString &ficheiro, QString *erro) {
                return report::ExportDocument(FolhasOrigem, kind, ficheiro, 0, -1, erro);
            },
            &porque, &m_pasta)) {
        m_caminhoPasta = caminho;
        return true;
    }
    MostraErro(QStringLiteral("FALHA AO EXPORTAR FICHEIRO"), 0, 0, porque);
    return false;
}

bool ExportacaoDocumento::ExportarFicheiro(const QString &tipo)
{
    const TipoExportacao *t = ProcuraTipoExportacao(tipo);
    if (!t)
        return true;
    if (QString porque; !DestinoExportacaoPermitido(CaminhoExportacao, &porque)) {
        MostraErro(QStringLiteral("FALHA AO EXPORTAR FICHEIRO"), 0, 0, porque);
        return false;
    }
    switch (t->Kind) {
    case report::ExportKind::Excel: return GravarExcel(CaminhoExportacao);
    case report::ExportKind::Html: return GravarHTML(CaminhoExportacao, NomeExportacao);
    case report::ExportKind::Pdf: return GravarPDF(CaminhoExportacao);
    case report::ExportKind::Rtf: return GravarRTF(CaminhoExportacao);
    case report::ExportKind::DelimitedText: return GravarTexto(1, CaminhoExportacao);
    case report::ExportKind::PlainText: return GravarTexto(2, CaminhoExportacao);
    }
    return true;
}

bool ExportacaoDocumento::GravarExcel(const QString &caminho)
{
    return grava(report::ExportKind::Excel, caminho);
}

bool ExportacaoDocumento::GravarRTF(const QString &caminho)
{
    return grava(report::ExportKind::Rtf, caminho);
}

bool ExportacaoDocumento::GravarPDF(const QString &caminho)
{
    return grava(report::ExportKind::Pdf, caminho);
}

bool ExportacaoDocumento::GravarTexto(qint16 modo, const QString &caminho)
{
    return grava(modo == 1 ? report::ExportKind::DelimitedText : report::ExportKind::PlainText, caminho);
}

bool ExportacaoDocumento::GravarHTML(const QString &caminho, const QString &nome)
{
    // The page goes under the name chosen, in any letter case, with or without a name part
    // from the save dialog: the file written is the one attached and the one a second run
    // writes again.
    Q_UNUSED(nome);
    return grava(report::ExportKind::Html, caminho);
}

bool ExportacaoDocumento::CriarZip(const QString &arquivo, const QString &ficheiro, const PastaExportacaoAberta &pasta,
                                   QString *erro)
{
    const QString nome = QFileInfo(ficheiro).fileName();
    const QString feito = pasta.Feito(nome);
    if (feito.isEmpty()) {
        if (erro)
            *erro = ficheiro + QStringLiteral(": não foi gravado pelo terminal nesta exportação; nada foi compactado");
        return false;
    }
    QFile origem(feito);
    errno = 0;
    if (!origem.open(QIODevice::ReadOnly)) {
        const int sistema = errno;
        if (erro)
            *erro = feito + QStringLiteral(": ") + SystemErrorText(sistema, origem);
        return false;
    }
    QByteArray zip;
    if (!ZipArchive::Pack(nome, origem.readAll(), zip, erro))
        return false;
    QBuffer bytes(&zip);
    bytes.open(QIODevice::ReadOnly);
    return pasta.Grava(QFileInfo(arquivo).fileName(), bytes, erro);
}

bool ExportacaoDocumento::CompactarFicheiro()
{
    const QString arquivo = CaminhoZip(CaminhoExportacao);
    // Writing the archive would overwrite the export, and the export's removal afterwards
    // would then take the archive too.
    if (MesmoFicheiro(arquivo, CaminhoExportacao)) {
        MostraErro(QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"), 0, 0,
                   avisoArquivoIgual(arquivo) + QStringLiteral(". O ficheiro fica como foi gravado."));
        return false;
    }
    // The older archive is not removed first: the new one replaces it whole when it is
    // written, and a compression that fails leaves it as it was.
    QString porque;
    const std::shared_ptr<PastaExportacaoAberta> pasta = pastaDaExportacao(&porque);
    if (!pasta || !CriarZip(arquivo, CaminhoExportacao, *pasta, &porque)) {
        MostraErro(QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"), 0, 0, porque);
        return false;
    }
    // A removal that fails leaves the export beside its archive: nothing is lost. Nor is a
    // file put at the export's name since it was written: it is not the terminal's.
    pasta->Remove(QFileInfo(CaminhoExportacao).fileName());
    FicheiroEnviar = arquivo;
    return true;
}

bool ExportacaoDocumento::EnviarMail(Cls07Email &mensagem, const QString &ficheiro)
{
    mensagem.TipoMail = 0;
    mensagem.MapiProfile.clear();
    mensagem.MapiSenha.clear();
    const QString nome = QFileInfo(ficheiro).fileName();
    if (!mensagem.EnviarDocumentoMail(QStringLiteral(" ENVIAR ") + nome, QStringLiteral("Documento em anexo"), ficheiro,
                                      QString()) &&
        !mensagem.UserCancel())
        MostraMensagem(mensagem.Mensagem, QStringLiteral("Marovell"), 1, 0, nullptr);
    return true;
}
