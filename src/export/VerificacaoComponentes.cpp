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
        QPainter pintor(&pdf);
        pintor.drawLine(0, 0, 10, 10);
    }
    return destino.data().startsWith("%PDF");
}

bool escritorFolhaCalculo()
{
    const char *versao = lxw_version();
    return versao && *versao;
}

std::optional<QList<ComponenteVerificado>> &guardada()
{
    static std::optional<QList<ComponenteVerificado>> g;
    return g;
}

} // namespace

QList<ComponenteVerificado> VerificaComponentes(const ProcuraPrograma &procura)
{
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

QString DescricaoEmFalta(const QList<ComponenteVerificado> &componentes)
{
    QStringList linhas;
    for (const ComponenteVerificado &c : componentes)
        if (!c.Presente)
            linhas << QStringLiteral("Falta %1: %2").arg(c.Nome, c.Funcao);
    return linhas.join(u'\n');
}

const QList<ComponenteVerificado> &ComponentesUmaVez()
{
    if (!guardada())
        guardada() = VerificaComponentes();
    return *guardada();
}

namespace {
bool avisado = false;
}

QString AvisoComponentesUmaVez()
{
    if (avisado)
        return {};
    avisado = true;
    return DescricaoEmFalta(ComponentesUmaVez());
}

void DefineComponentes(std::optional<QList<ComponenteVerificado>> componentes)
{
    guardada() = std::move(componentes);
    avisado = false;
}
