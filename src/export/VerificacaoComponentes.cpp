/*
 * Checks at run time which export and mail components exist. The two programs are looked up
 * through a replaceable look-up function. The PDF writer is tested by rendering into memory, the
 * spreadsheet library by its version string, and SMTP by SMTPDisponivel. One function-local
 * optional holds the result: ComponentesUmaVez fills it on first use, DefineComponentes replaces
 * or empties it, and AvisoEmFalta and DescricaoEmFalta turn missing entries into warning lines
 * with a package hint from PacoteDe.
 */
#include "VerificacaoComponentes.h"

#include "mail/EnvioSMTP.h"
#include "mail/ProgramaCorreio.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <optional>

namespace {

bool escritorPdf()
{
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&destino);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The painter and writer are destroyed at the end of the inner block, so the buffer is
        // read only after the document has been finished.
        QPainter pintor(&pdf);
        pintor.drawLine(0, 0, 10, 10);
    }
    // A successful write is judged only by the buffer starting with the PDF header.
    return destino.data().startsWith("%PDF");
}

bool escritorFolhaCalculo()
{
    const char *versao = lxw_version();
    // A null or empty version string counts the library as missing.
    return versao && *versao;
}

std::optional<QList<ComponenteVerificado>> &guardada()
{
    // An empty optional means nothing has been checked yet. It is shared by ComponentesUmaVez and
    // DefineComponentes.
    static std::optional<QList<ComponenteVerificado>> g;
    return g;
}

} // namespace

QList<ComponenteVerificado> VerificaComponentes(const ProcuraPrograma &procura)
{
    // An empty procura falls back to a PATH search, so tests can pass their own look-up.
    const ProcuraPrograma acha = procura ? procura : [](const QString &p) { return QStandardPaths::findExecutable(p); };
    auto programa = [&](const QString &nome, const QString &funcao) {
        return ComponenteVerificado {nome, funcao, !acha(nome).isEmpty()};
    };
    return {
        programa(QLatin1String(ProgramaCorreioDesktop), QStringLiteral("programa de correio do ambiente de trabalho")),
        programa(QStringLiteral("lp"), QStringLiteral("sistema de impressão (CUPS)")),
        {QStringLiteral("PDF"), QStringLiteral("escritor de ficheiros PDF"), escritorPdf()},
        {QStringLiteral("xlsxwriter"), QStringLiteral("escritor de folhas de cálculo"), escritorFolhaCalculo()},
        {QStringLiteral("libcurl SMTP"), QStringLiteral("envio directo de correio"), SMTPDisponivel()},
    };
}

QString PacoteDe(const QString &nome)
{
    // Only these two names have a package. Every other component returns "", so DescricaoEmFalta
    // adds no install hint for it.
    if (nome == QLatin1String(ProgramaCorreioDesktop))
        return QStringLiteral("xdg-utils");
    if (nome == QLatin1String("lp"))
        return QStringLiteral("cups-client");
    return {};
}

QString DescricaoEmFalta(const QList<ComponenteVerificado> &componentes)
{
    QStringList linhas;
    for (const ComponenteVerificado &c : componentes)
        if (!c.Presente)
            linhas << QStringLiteral("Falta %1: %2").arg(c.Nome, c.Funcao) +
                    (PacoteDe(c.Nome).isEmpty() ? QString()
                                                : QStringLiteral(" (instale o pacote %1)").arg(PacoteDe(c.Nome)));
    // Lines are joined without a trailing newline. The result is "" when every component is
    // present.
    return linhas.join(u'\n');
}

const QList<ComponenteVerificado> &ComponentesUmaVez()
{
    if (!guardada())
        guardada() = VerificaComponentes();
    return *guardada();
}

QString AvisoEmFalta(const QString &nome)
{
    for (const ComponenteVerificado &c : ComponentesUmaVez())
        if (c.Nome == nome)
            return DescricaoEmFalta({c});
    return {};
}

void DefineComponentes(std::optional<QList<ComponenteVerificado>> componentes)
{
    guardada() = std::move(componentes);
}
