/*
 * Turns a stored listing definition into a report::ReportDefinition and runs it against the rows
 * of the listing's SQL script. Columns 1 to 11 of the definition store configure the eleven
 * sections, and each later column becomes one control. Controls whose text is worked out while the
 * report runs are recorded in m_especiais, and conditional visibility rules in m_visibilidade. The
 * section format handlers set in ligarEventos use both lists, together with the last detail row's
 * keys, to fill and show or hide controls as the engine lays out each section. Each run rebuilds
 * the template, prepares the data, configures the sections and controls, and lays the report out
 * once, or twice when a rule depends on the last page.
 */
#include "ar2004ListaCfg.h"

#include "listings/ArmazemListagem.h"
#include "listings/cls2004ListaProp.h"

#include "base/ComErro.h"
#include "base/FormatoPadrao.h"
#include "base/LeadingNumber.h"
// The base routine ItemLista shares its name with the list prompt's item; both are meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "base/MV2004RotinasBase.h"
#pragma GCC diagnostic pop
#include "base/Prompter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportEngine.h"
#include "platform/system/Clock.h"
#include "platform/system/FontFamilies.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>

using report::Control;
using report::ControlKind;
using report::Section;

namespace {

// The index is the section code, 0 to 10. Store column n configures the section with code n − 1,
// so column 6 is "Detail".
const char *const NomesSeccao[11] = {"RH", "PH", "GH1", "GH2", "GH3", "Detail", "GF3", "GF2", "GF1", "PF", "RF"};

// A stored colour &H00BBGGRR; system colours (&H800000nn) are the window's: white behind,
// black in front.
QColor Cor(qint32 v, bool fundo)
{
    // A value with its top bit set is negative as qint32, which covers the system colours.
    if (v < 0)
        return fundo ? QColor(Qt::white) : QColor(Qt::black);
    // Red is the low byte. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

double Numero(const QString &t)
{
    try {
        return LeadingNumber(t);
    } catch (...) {
        // A value that is no number reads as 0.
        return 0;
    }
}

qint32 Arredondado(double v)
{
    // Infinite, NaN or out-of-range values give 0. Others are rounded in the default rounding
    // mode, where halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || std::abs(v) > 2147483647.0)
        return 0;
    return qint32(std::nearbyint(v));
}

QString TextoResultado(const QVariant &v)
{
    // Dates and numbers use the default format of FormatValue. Any other type uses its plain text.
    if (v.typeId() == QMetaType::QDate)
        return FormatValue(v, QString());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return FormatValue(v, QString());
    return v.toString();
}

} // namespace

ar2004ListaCfg::ar2004ListaCfg()
{
    montarModelo();
}

ar2004ListaCfg::~ar2004ListaCfg() = default;

void ar2004ListaCfg::montarModelo()
{
    // Resetting m_def drops all controls and settings from a previous run. The handlers are
    // connected again below, since the reset discards them.
    m_def = report::ReportDefinition();
    m_def.formatter = [](const QVariant &v, const QString &padrao) { return FormatValue(v, padrao); };
    m_def.groups.resize(3);
    const auto nomear = [](Section &s, const char *nome, report::SectionKind k) {
        s.name = QLatin1String(nome);
        s.kind = k;
    };
    nomear(m_def.reportHeader, "RH", report::SectionKind::ReportHeader);
    nomear(m_def.pageHeader, "PH", report::SectionKind::PageHeader);
    nomear(m_def.detail, "Detail", report::SectionKind::Detail);
    nomear(m_def.pageFooter, "PF", report::SectionKind::PageFooter);
    nomear(m_def.reportFooter, "RF", report::SectionKind::ReportFooter);
    for (int g = 0; g < 3; ++g) {
        // Group g pairs GH(g+1) with GF(g+1), so the first group's header has code 2 and its
        // footer code 8.
        nomear(m_def.groups[g].header, NomesSeccao[2 + g], report::SectionKind::GroupHeader);
        nomear(m_def.groups[g].footer, NomesSeccao[8 - g], report::SectionKind::GroupFooter);
    }
    // The template's own grouping; a definition that shows the header replaces it.
    m_def.groups[0].header.groupField = QStringLiteral("CtrIdDocumento");
    m_def.groups[1].header.groupField = QStringLiteral("NumViaDoc");
    ligarEventos();
}

Section *ar2004ListaCfg::seccaoDeCodigo(qint16 codigo)
{
    // Codes outside 0 to 10 have no section.
    if (codigo < 0 || codigo > 10)
        return nullptr;
    return m_def.FindSection(QLatin1String(NomesSeccao[codigo]));
}

Control *ar2004ListaCfg::controlo(qint16 seccao, const QString &nome)
{
    Section *s = seccaoDeCodigo(seccao);
    return s ? s->Find(nome) : nullptr;
}

bool ar2004ListaCfg::ConfigurarListagem()
{
    // The special and visibility lists are rebuilt from the store on each configuration, so
    // entries from an earlier run do not remain.
    m_especiais.clear();
    m_visibilidade.clear();
    if (!GridCFG) {
        Prompter::Current().ErrorBox(QStringLiteral("ERRO AO PREPARAR/CONFIGURAR A LISTAGEM"), 0, QString(), false);
        if (Progresso)
            Progresso->OnCloseBarra();
        return false;
    }
    qint32 maximo = qint32(GridCFG->Colunas.size());
    if (Progresso)
        Progresso->OnOpenBarra(maximo);
    qint32 passo = 1;
    try {
        cls2004ListaObjSeccao s;
        s.setGrelha(GridCFG);
        // All eleven sections are configured whether the store has columns for them or not. Object
        // columns are applied only when SetColumn binds them.
        for (qint16 n = 1; n <= 11; ++n) {
            if (Progresso)
                Progresso->OnGoBarra(passo);
            s.SetColumn(n);
            seccao(n, s);
        }
        Cls2004ListaObjecto o;
        o.setGrelha(GridCFG);
        for (qint16 n = 12; n <= GridCFG->Colunas.size(); ++n) {
            if (Progresso)
                Progresso->OnGoBarra(passo);
            if (o.SetColumn(n))
                objeto(n, o);
        }
    } catch (const std::exception &e) {
        Prompter::Current().ErrorBox(QStringLiteral("ERRO AO PREPARAR/CONFIGURAR A LISTAGEM"), 0,
                                     QString::fromUtf8(e.what()), false);
        if (Progresso)
            Progresso->OnCloseBarra();
        return false;
    }
    if (Progresso)
        Progresso->OnCloseBarra();
    return true;
}

void ar2004ListaCfg::seccao(qint16 n, cls2004ListaObjSeccao &s)
{
    // The page header's column holds the page margins and orientation. They are read before the
    // visibility check, so they apply even when the page header is hidden.
    Section &sec = *seccaoDeCodigo(qint16(n - 1));
    if (n == 2) {
        PaginaInferior = s.Inferior();
        PaginaEsquerda = s.Esquerda();
        PaginaTopo = s.Topo();
        PaginaOrientacao = s.Orientacao();
    }
    if (!s.Visivel()) {
        sec.visible = false;
        return;
    }
    sec.canGrow = s.PodeCrescer();
    sec.height = s.Altura();
    // A section 10 units high or less is hidden even though its column marks it visible.
    sec.visible = s.Altura() > 10;
    // The engine's break codes: 1 before, 2 after, 3 before and after.
    const auto antes = [](qint16 codigo) { return codigo == 1 || codigo == 3; };
    const auto depois = [](qint16 codigo) { return codigo == 2 || codigo == 3; };
    // Page breaks are not applied to the page header (2) or the page footer (10).
    if (n != 2 && n != 10) {
        sec.newPageBefore = antes(s.SaltoPagina());
        sec.newPageAfter = depois(s.SaltoPagina());
    }
    if (n == 6) {
        // The detail has at least one column. For example, a stored 0 still gives 1.
        sec.columnCount = std::max<qint16>(1, s.NumColunas());
        sec.columnDirection =
            s.DirColunas() == 1 ? report::ColumnDirection::AcrossDown : report::ColumnDirection::DownAcross;
        sec.columnSpacing = s.EspColunas();
        if (s.Largura() > 0)
            m_def.designPrintWidth = s.Largura();
    }
    if ((n >= 3 && n <= 5) || (n >= 7 && n <= 9))
        sec.columnLayout = s.Colunas();
    if (n >= 3 && n <= 5) {
        sec.groupField = s.campo().trimmed();
        // Out-of-range codes are held to the engine's ranges, 0-2 and 0-3.
        sec.groupKeepTogether = report::GroupKeepTogether(std::clamp<qint16>(s.JuntoCom(), 0, 2));
        sec.repeat = report::GroupRepeat(std::clamp<qint16>(s.Repetir(), 0, 3));
        sec.underlayNext = s.Seguidos();
    }
    if (n >= 3 && n <= 9) {
        sec.keepTogether = s.MaterJunto();
        sec.newColumnBefore = antes(s.SaltoColuna());
        sec.newColumnAfter = depois(s.SaltoColuna());
    }
}

void ar2004ListaCfg::objeto(qint16 n, Cls2004ListaObjecto &o)
{
    Section *sec = seccaoDeCodigo(o.Seccao());
    // An object whose section code is outside 0 to 10 is dropped. It is not placed in any section.
    if (!sec)
        return; // no section to receive it: not from a well-formed definition
    const QRectF geo(o.Esquerda(), o.Topo(), o.Largura(), o.Altura());
    QFont fonte = report::DefaultFont();
    if (!o.LetraName().trimmed().isEmpty())
        fonte.setFamily(MetricFontFamily(o.LetraName().trimmed()));
    if (o.LetraSize() > 0)
        fonte.setPointSizeF(o.LetraSize());
    fonte.setBold(o.LetraBold());
    fonte.setItalic(o.LetraItalic());
    fonte.setStrikeOut(o.LetraStrikethru());
    fonte.setUnderline(o.LetraUnderline());
    const auto bordas = [&](Control &c) {
        if (o.TemBorders()) {
            const report::BorderLine l {Qt::SolidLine, Qt::black};
            c.border = {l, l, l, l};
        }
    };
    const auto aparencia = [&](Control &c) {
        c.font = fonte;
        c.alignment = report::Align(std::clamp<int>(o.AlignHorizontal(), 0, 2));
        c.verticalCenter = o.AlignVertical() == 1;
        c.opaque = !o.Transparente();
        c.backColor = Cor(o.CorFundo(), true);
        c.foreColor = Cor(o.Cor(), false);
        bordas(c);
    };
    const QString nome = QStringLiteral("O%1").arg(n);
    const QString campo = o.CampoNome();
    QString visivel = nome;

    // A picture with no data field becomes a fixed image. A field, or a total, becomes a Field
    // control. Anything else is a line or a label.
    if (o.TemImagem() && campo.isEmpty()) {
        Control c;
        c.name = nome;
        c.kind = ControlKind::Image;
        c.rect = geo;
        c.picture = QImage::fromData(o.Imagem());
        c.pictureAlignment = report::PictureAlignment::TopLeft;
        c.sizeMode = o.AjustaImagem() ? report::SizeMode::Stretch : report::SizeMode::Clip;
        sec->Add(c);
    } else if (campo.isEmpty() && o.TotaisTipo() == 0) {
        Control c;
        c.name = nome;
        c.rect = geo;
        if (o.Linha()) {
            c.kind = ControlKind::Line;
            // The line is horizontal along the object's top edge. For example, a height of 30
            // gives a weight of 15, and a height of 15 or less gives 1.
            c.line = QLineF(o.Esquerda(), o.Topo(), o.Esquerda() + o.Largura(), o.Topo());
            // The object's height is the line's weight, less the designer's margin of 15.
            c.lineWeight = o.Altura() > 15 ? o.Altura() - 15 : 1;
            c.foreColor = Cor(o.Cor(), false);
        } else {
            c.kind = ControlKind::Label;
            c.text = o.Texto().trimmed();
            aparencia(c);
            // The stored rotation is multiplied by 10 for the engine. For example, 9 gives 90.
            c.angle = o.Rotacao() * 10;
        }
        sec->Add(c);
        if (!o.Linha() && o.Especial())
            m_especiais.append({o.cmdSQL(), nome, o.Formato(), o.Seccao(), false, o.Extenso(), false, false, {}, true});
    } else {
        QString auxiliar;
        // A field with a picture or a rotation gets a second control named "A" plus its name, at
        // the same position. For the picture case the field's text gives the file name, and for
        // the rotation case the field's text is copied to the rotated label.
        if (o.TemImagem()) {
            Control a;
            a.name = QLatin1Char('A') + nome;
            a.kind = ControlKind::Image;
            a.rect = geo;
            const int alinhamento = o.AlignHorizontal();
            a.pictureAlignment = alinhamento >= 0 && alinhamento <= 4 ? report::PictureAlignment(alinhamento)
                                                                      : report::PictureAlignment::TopLeft;
            a.sizeMode = o.AjustaImagem() ? report::SizeMode::Zoom : report::SizeMode::Clip;
            bordas(a);
            sec->Add(a);
            auxiliar = a.name;
        } else if (o.Rotacao() >= 1) {
            Control a;
            a.name = QLatin1Char('A') + nome;
            a.kind = ControlKind::Label;
            a.rect = geo;
            a.text = o.Texto().trimmed();
            aparencia(a);
            a.angle = o.Rotacao() * 10;
            sec->Add(a);
            auxiliar = a.name;
        }
        Control c;
        c.name = nome;
        c.kind = ControlKind::Field;
        c.rect = geo;
        aparencia(c);
        c.dataField = campo;
        c.outputFormat = FormatoCodigo(o.Formato().trimmed());
        switch (o.TotaisTipo()) {
        case 1: c.summaryType = report::SummaryType::GrandTotal; break;
        case 2: c.summaryType = report::SummaryType::PageTotal; break;
        case 3: c.summaryType = report::SummaryType::SubTotal; break;
        case 4:
            // The page count of the designer: running over the report, it is the page number.
            c.pageField = o.TotaisResumo() == 2 ? report::PageField::PageNumber : report::PageField::PageCount;
            c.dataField.clear();
            break;
        default: break;
        }
        const qint16 f = o.TotaisFuncao();
        // Codes 10 and those outside 0-11 fall back to Sum.
        c.summaryFunc = (f >= 0 && f <= 9) || f == 11 ? report::SummaryFunc(f) : report::SummaryFunc::Sum;
        c.summaryRunning = report::SummaryRunning(std::clamp<qint16>(o.TotaisResumo(), 0, 2));
        // A stored group 1 to 3 becomes engine group 0 to 2. A value of 0 or less means no group.
        c.summaryGroup = o.TotaisGrupo() > 0 ? o.TotaisGrupo() - 1 : -1;
        const bool regista = o.Rotacao() > 0 || o.Especial() || o.TemImagem();
        if (regista) {
            // The text of these fields is written by ActualizarSeccao, so the engine must not
            // format it again. When an auxiliary control shows the value, the field is hidden and
            // visibility rules target the auxiliary.
            c.outputFormat.clear();
            if (!auxiliar.isEmpty()) {
                c.visible = false;
                visivel = auxiliar;
            }
        }
        sec->Add(c);
        if (regista)
            m_especiais.append({o.cmdSQL(), nome, o.Formato(), o.Seccao(), true, o.Extenso(), o.TemImagem(),
                                !auxiliar.isEmpty(), auxiliar, o.Especial()});
    }
    if (o.Visivel() > 0)
        m_visibilidade.append({o.Visivel(), o.Seccao(), visivel});
}

QString ar2004ListaCfg::textoLinha(const report::FormatEvent &e, const QString &coluna) const
{
    const int i = e.data.FieldIndex(coluna);
    // A missing column, or a row outside the data, reads as an empty text.
    if (i < 0 || e.row < 0 || e.row >= e.data.RecordCount())
        return {};
    return Recordset::ToText(e.data.At(e.row, i));
}

void ar2004ListaCfg::aplicarPagina(int pagina)
{
    for (const ControloVisibilidade &v : std::as_const(m_visibilidade)) {
        Control *c = controlo(v.Seccao, v.Controlo);
        if (!c)
            continue;
        // These codes apply to recorded controls in any section. In the first layout
        // m_totalPaginas is 0, so code 3 hides and code 4 shows on every page.
        switch (v.Condicao) {
        case 1: c->visible = pagina == 1; break;
        case 2: c->visible = pagina != 1; break;
        case 3: c->visible = pagina == m_totalPaginas; break;
        case 4: c->visible = pagina != m_totalPaginas; break;
        default: break;
        }
    }
}

void ar2004ListaCfg::aplicarVisibilidadeGrupo(qint16 codigo, int nivel, bool cabecalho, const report::FormatEvent &e)
{
    // The row's VerEstaLinha value drives codes 7-9, and its VerColuna1 to VerColuna5 flags drive
    // codes 13-17. Only a value of exactly 1 counts as a set flag.
    const double v = LerValorLocal(textoLinha(e, QStringLiteral("VerEstaLinha"))).toDouble();
    bool colunas[5];
    for (int k = 0; k < 5; ++k)
        colunas[k] = Numero(textoLinha(e, QStringLiteral("VerColuna%1").arg(k + 1))) == 1.0;
    const bool r = m_repetido[nivel];
    for (const ControloVisibilidade &ent : std::as_const(m_visibilidade)) {
        Control *c = controlo(ent.Seccao, ent.Controlo);
        if (!c)
            continue;
        if (ent.Seccao == codigo) {
            // Every recorded control of this section is shown again first. A rule that hid it on
            // an earlier group does not carry over.
            c->visible = true;
            switch (ent.Condicao) {
            case 5: c->visible = !r; break;
            case 6: c->visible = r; break;
            case 7: c->visible = v == 0; break;
            case 8: c->visible = v > 0; break;
            case 9: c->visible = v < 0; break;
            case 13:
            case 14:
            case 15:
            case 16:
            // Codes 13 to 17 map to columns 1 to 5. For example, 15 follows VerColuna3.
            case 17: c->visible = colunas[ent.Condicao - 13]; break;
            default: break;
            }
        }
        // Code 10 follows the first group level in any section. A first-level header that is not
        // repeated shows the control, and any first-level footer hides it.
        if (ent.Condicao == 10 && nivel == 0) {
            if (cabecalho && !r)
                c->visible = true;
            else if (!cabecalho)
                c->visible = false;
        }
    }
}

void ar2004ListaCfg::ligarEventos()
{
    m_def.reportHeader.onFormat = [this](report::FormatEvent &) { ActualizarSeccao(0); };
    m_def.reportFooter.onFormat = [this](report::FormatEvent &) { ActualizarSeccao(10); };
    m_def.pageHeader.onFormat = [this](report::FormatEvent &e) {
        ActualizarSeccao(1);
        // Page rules run after the special texts, and they run in both the header and the footer
        // of every page.
        aplicarPagina(e.page);
    };
    m_def.pageFooter.onFormat = [this](report::FormatEvent &e) {
        ActualizarSeccao(9);
        aplicarPagina(e.page);
        // The footer takes VerEstaLinha from the row of its own event. Only rules of the footer's
        // controls use it.
        ValorLinha = Arredondado(LerValorLocal(textoLinha(e, QStringLiteral("VerEstaLinha"))).toDouble());
        for (const ControloVisibilidade &v : std::as_const(m_visibilidade)) {
            Control *c = v.Seccao == 9 ? controlo(9, v.Controlo) : nullptr;
            if (!c)
                continue;
            if (v.Condicao == 7)
                c->visible = ValorLinha == 0;
            else if (v.Condicao == 8)
                c->visible = ValorLinha > 0;
            else if (v.Condicao == 9)
                c->visible = ValorLinha < 0;
        }
    };
    m_def.detail.onFormat = [this](report::FormatEvent &e) {
        bool colunas[5];
        for (int k = 0; k < 5; ++k)
            colunas[k] = Numero(textoLinha(e, QStringLiteral("VerColuna%1").arg(k + 1))) == 1.0;
        const auto inteiro = [&](const char *col) {
            return Arredondado(LerValorLocal(textoLinha(e, QLatin1String(col))).toDouble());
        };
        ValorLinha = inteiro("VerEstaLinha");
        // These keys are read before ActualizarSeccao so that the detail's special queries use the
        // current row. The same values feed later footers and headers until the next detail row.
        UltimoIdCtr1 = inteiro("IdCtr1");
        UltimoIdCtr2 = inteiro("IdCtr2");
        UltimoIdCtr3 = inteiro("IdCtr3");
        UltimoTxtCtr1 = textoLinha(e, QStringLiteral("TxtCtr1")).trimmed();
        UltimoTxtCtr2 = textoLinha(e, QStringLiteral("TxtCtr2")).trimmed();
        ActualizarSeccao(5);
        for (const ControloVisibilidade &v : std::as_const(m_visibilidade)) {
            Control *c = v.Seccao == 5 ? controlo(5, v.Controlo) : nullptr;
            if (!c)
                continue;
            switch (v.Condicao) {
            case 7: c->visible = ValorLinha == 0; break;
            case 8: c->visible = ValorLinha > 0; break;
            case 9: c->visible = ValorLinha < 0; break;
            case 13:
            case 14:
            case 15:
            case 16:
            case 17: c->visible = colunas[v.Condicao - 13]; break;
            default: break;
            }
        }
    };
    for (int g = 0; g < 3; ++g) {
        const qint16 cab = qint16(g + 2), rod = qint16(8 - g);
        m_def.groups[g].header.onFormat = [this, g, cab](report::FormatEvent &e) {
            // The repeated flag is stored per level before the specials run. Codes 5, 6 and 10 in
            // aplicarVisibilidadeGrupo read it.
            m_repetido[g] = e.repeated;
            ActualizarSeccao(cab);
            // A hidden header still groups, but is never printed: no before-print work.
            if (!e.section.visible || e.section.height <= 0)
                return;
            aplicarVisibilidadeGrupo(cab, g, true, e);
            QStringList textos;
            // Joins the group values from the first level down to this one with backslashes. For
            // example, "A" and "B" give "A\B".
            for (int k = 0; k <= g; ++k) {
                const QString campo = m_def.groups[k].header.groupField;
                textos.append(campo.isEmpty() ? QString() : textoLinha(e, campo).trimmed());
            }
            if (e.addContents)
                e.addContents(textos.join(QLatin1Char('\\')));
        };
        m_def.groups[g].footer.onFormat = [this, g, rod](report::FormatEvent &e) {
            ActualizarSeccao(rod);
            if (!e.section.visible || e.section.height <= 0)
                return;
            aplicarVisibilidadeGrupo(rod, g, false, e);
        };
    }
}

void ar2004ListaCfg::MostrarErroPreparacao()
{
    // The notice goes into the page header when it will print. Otherwise it goes into the detail.
    Section &s = m_def.pageHeader.visible && m_def.pageHeader.height > 0 ? m_def.pageHeader : m_def.detail;
    // The label is added only once, even if the error is reported again.
    if (s.Find(QStringLiteral("LblErro")))
        return;
    Control c;
    c.name = QStringLiteral("LblErro");
    c.kind = ControlKind::Label;
    c.text = QStringLiteral("LISTAGEM COM ERRO(S) NA PREPARAÇÃO...");
    c.foreColor = QColor(255, 0, 0);
    c.font.setBold(true);
    c.font.setPointSizeF(14);
    c.opaque = true;
    c.rect = QRectF(0, 0, 7000, 400);
    s.Add(c);
    // The section grows to fit the 400-high notice and is shown.
    if (s.height < 400)
        s.height = 400;
    s.visible = true;
}

report::ReportDocument ar2004ListaCfg::Run()
{
    return RunShowingPages({});
}

report::ReportDocument ar2004ListaCfg::RunShowingPages(const report::PageReady &pageReady)
{
    montarModelo();
    m_erroPreparacao = false;
    m_errosMostrados.clear();
    m_scriptSQL = SQLSource;
    if (FazCmdSQL) {
        // A TipoUso of 0 turns off the sequence use of the shared script processor.
        FazCmdSQL->setUso(TipoUso != 0);
        FazCmdSQL->Progresso = Progresso;
        if (ConnAdo && FazCmdSQL->Uso())
            FazCmdSQL->InicializaSequencia(*ConnAdo);
    }
    // The result is not checked. Preparation goes on with whatever sections and controls were
    // configured.
    ConfigurarListagem();
    if (!ConnAdo)
        Prompter::Current().InfoBox(QStringLiteral("LIGAÇÃO Á BASE DADE DADOS ESTÁ FECHADA"),
                                    QStringLiteral("Marovell"), 1, 0, nullptr);
    cls2004ListaFazSQL local;
    // Without a processor from the caller, a local one is used for this run only.
    cls2004ListaFazSQL &proc = FazCmdSQL ? *FazCmdSQL : local;
    Recordset dados;
    if (ConnAdo) {
        proc.ProcessarComandos(m_scriptSQL, *ConnAdo);
        if (proc.Erros())
            m_erroPreparacao = true;
        // The query that fills the report is the script after the processor has taken its own
        // commands out.
        m_sqlFinal = proc.RetiraComandosSQL(m_scriptSQL);
        try {
            dados = ConnAdo->Query(m_sqlFinal);
        } catch (const DbError &e) {
            // A lost connection is no failed listing: it goes on to the main loop's restart.
            if (e.IsConnectionLost())
                throw;
            m_erroPreparacao = true;
            if (OnError)
                OnError(e.Description());
        }
        // A preparation that failed leaves nothing behind: the rows read are in memory.
        if (m_erroPreparacao)
            proc.DropTables(*ConnAdo);
    } else {
        m_erroPreparacao = true;
    }
    // Margins of 0 from the page header's column fall back to the defaults in Dados.
    m_def.margins = QMarginsF(PaginaEsquerda != 0 ? PaginaEsquerda : Dados.MargemEsquerda,
                              PaginaTopo != 0 ? PaginaTopo : Dados.MargemTopo, 0,
                              PaginaInferior != 0 ? PaginaInferior : Dados.MargemInferior);
    m_def.landscape = PaginaOrientacao == 1;
    m_def.caption = TituloMapa;
    // When the store has no section column 1, the report is laid out by desenhoPadrao from the
    // returned columns.
    if (!GridCFG || ColunaListagem(*GridCFG, 1, false) < 0)
        desenhoPadrao(dados);
    if (m_erroPreparacao)
        MostrarErroPreparacao();

    const bool ultimaPagina =
        std::any_of(m_visibilidade.cbegin(), m_visibilidade.cend(),
                    [](const ControloVisibilidade &v) { return v.Condicao == 3 || v.Condicao == 4; });
    // This copy is taken after every change to the template. The handlers change controls' text
    // and visibility during a layout, so a second layout must start from it.
    const report::ReportDefinition modelo = m_def;
    m_totalPaginas = 0;
    // The first layout does not report pages to the caller when a second one will follow.
    report::ReportDocument doc = report::RunReport(m_def, dados, ultimaPagina ? report::PageReady() : pageReady);
    if (ultimaPagina) {
        // The last page is known only once laid out: lay out again knowing it.
        m_totalPaginas = doc.PageCount();
        m_def = modelo;
        // The values carried from row to row are reset, so the second layout starts as the first
        // did.
        ValorLinha = UltimoIdCtr1 = UltimoIdCtr2 = UltimoIdCtr3 = 0;
        UltimoTxtCtr1.clear();
        UltimoTxtCtr2.clear();
        m_repetido = {};
        doc = report::RunReport(m_def, dados, pageReady);
    }
    return doc;
}

void ar2004ListaCfg::desenhoPadrao(const Recordset &dados)
{
    // A definition without a drawn report lists its columns under the title, with the page
    // number at the foot: every stored listing can be shown and printed.
    const double largura = m_def.PrintWidth();
    const int colunas = std::max(1, dados.FieldCount());
    // Each column gets at least 600 units. For example, a print width of 10000 and 4 columns gives
    // 2475 each, while 20 columns give 600 each and run past the print width.
    const double cada = std::max(600.0, (largura - 100) / colunas);
    Section &ph = m_def.pageHeader;
    ph.visible = true;
    ph.height = 800;
    Control titulo;
    titulo.name = QStringLiteral("Titulo");
    titulo.text = TituloMapa;
    titulo.font.setPointSizeF(12);
    titulo.font.setBold(true);
    titulo.rect = QRectF(0, 0, largura, 360);
    ph.Add(titulo);
    Control linha;
    linha.name = QStringLiteral("Linha");
    linha.kind = ControlKind::Line;
    linha.line = QLineF(0, 780, largura, 780);
    ph.Add(linha);
    Section &det = m_def.detail;
    det.visible = true;
    det.height = 250;
    for (int i = 0; i < dados.FieldCount(); ++i) {
        Control cab;
        cab.name = QStringLiteral("C%1").arg(i);
        cab.text = dados.FieldNames().at(i);
        cab.font.setBold(true);
        // Column titles sit under the report title at height 480. Data fields share the same left
        // edges, and 60 units separate neighbouring columns.
        cab.rect = QRectF(i * cada, 480, cada - 60, 280);
        ph.Add(cab);
        Control f;
        f.name = QStringLiteral("F%1").arg(i);
        f.kind = ControlKind::Field;
        f.dataField = dados.FieldNames().at(i);
        f.rect = QRectF(i * cada, 0, cada - 60, 250);
        det.Add(f);
    }
    Section &pf = m_def.pageFooter;
    pf.visible = true;
    pf.height = 300;
    Control pag;
    pag.name = QStringLiteral("Pag");
    pag.kind = ControlKind::Field;
    pag.pageField = report::PageField::PageNumber;
    pag.alignment = report::Align::Right;
    pag.rect = QRectF(largura - 1500, 0, 1500, 250);
    pf.Add(pag);
}

QString ar2004ListaCfg::CaminhoImagem(const QString &pasta, const QString &nome)
{
    const QString n = nome.trimmed();
    // Only a bare file name is accepted. For example, "logo.png" gives the folder's path to it,
    // while "../logo.png", "a/b.png" or "C:x.png" give an empty path.
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n.contains(QLatin1String("..")) || QDir::isAbsolutePath(n) || n.contains(QLatin1Char(':')))
        return {};
    return QDir(pasta).filePath(n);
}

void ar2004ListaCfg::CarregarImagemCampo(qint16 n)
{
    const ControloEspecial &e = m_especiais.at(n - 1);
    Control *campo = controlo(e.Seccao, e.Controlo);
    Control *img = controlo(e.Seccao, e.Auxiliar);
    if (!campo || !img)
        return;
    // The field's current text is taken as the file name. A name that is refused, or a missing
    // file, leaves an empty image, so a previous record's picture is not shown again.
    const QString caminho = CaminhoImagem(Dados.DirImagens, campo->text);
    QImage imagem;
    if (!caminho.isEmpty() && QFileInfo(caminho).isFile())
        imagem.load(caminho);
    img->picture = imagem;
}

QVariant ar2004ListaCfg::CalcularEspecial(qint16 n)
{
    const ControloEspecial &ent = m_especiais.at(n - 1);
    const QString expressao = ent.cmdSQL.trimmed();
    const QString separador = ent.Formato.trimmed();
    if (expressao.startsWith(QLatin1Char('$'))) {
        const QString codigo = expressao.mid(1).toUpper();
        const cls2004ListaProp *p = Propriedades;
        const QDate hoje = Dados.Hoje.isValid() ? Dados.Hoje : Clock::Today();
        if (codigo == QLatin1String("A"))
            return Dados.DataTrabalho.isValid() ? Dados.DataTrabalho.year() : hoje.year();
        if (codigo == QLatin1String("U"))
            return Dados.CodigoUtilizador.trimmed();
        if (codigo == QLatin1String("D"))
            return hoje;
        if (codigo == QLatin1String("DE"))
            return Dados.DataEmissao.isValid() ? Dados.DataEmissao : DataGuardada(false);
        if (codigo == QLatin1String("NU"))
            return Dados.NomeUtilizador.trimmed();
        if (codigo == QLatin1String("NL"))
            return TituloMapa;
        if (codigo == QLatin1String("P"))
            return Parametros;
        if (codigo.size() == 2 && codigo.at(0) == QLatin1Char('P') && codigo.at(1) >= QLatin1Char('1') &&
            codigo.at(1) <= QLatin1Char('5'))
            return Dados.ParametroBIG.at(codigo.at(1).digitValue());
        // A company entry with the same code is checked before the definition's own codes, so it
        // takes their place.
        if (Dados.Empresa.contains(codigo))
            return Dados.Empresa.value(codigo).trimmed();
        if (p) {
            if (codigo == QLatin1String("DL"))
                return p->DATA;
            if (codigo == QLatin1String("VL"))
                return p->Versao;
            if (codigo == QLatin1String("OL"))
                return p->Observacoes;
            if (codigo == QLatin1String("AL"))
                return p->AutorCopyright;
            if (codigo == QLatin1String("PL"))
                return p->AutorNome;
            if (codigo == QLatin1String("XL"))
                return p->Numero;
            if (codigo == QLatin1String("RL"))
                return QStringLiteral("Nº: %1, v%2 de %3")
                    .arg(p->Numero)
                    .arg(p->Versao, FormatDateTime(p->DATA.startOfDay(), QStringLiteral("ddddd")));
        }
        // An unknown "$" code, or a definition code when no properties are set, gives an empty
        // text.
        return QString();
    }
    // A query keyed by the last detail record. One that failed once in this run fails again.
    if (m_errosMostrados.contains(expressao))
        return QStringLiteral("#Erro#");
    // The keys are replaced in one pass over the query as written: a value is never searched
    // again, so a text holding "![E]" cannot take the other text's literal into its own and
    // close it.
    const QString valores[] = {QString::number(UltimoIdCtr1), QString::number(UltimoIdCtr2),
                               QString::number(UltimoIdCtr3), TextoSQL(UltimoTxtCtr1), TextoSQL(UltimoTxtCtr2)};
    QString sql;
    sql.reserve(expressao.size());
    for (qsizetype i = 0; i < expressao.size(); ++i) {
        const QStringView chave = QStringView(expressao).mid(i, 4);
        const QChar letra = chave.size() == 4 ? chave.at(2).toUpper() : QChar();
        // The key letter's case is ignored. For example, "id=![a]" with UltimoIdCtr1 = 42 becomes
        // "id=42". D and E insert the two texts through TextoSQL.
        if (chave.startsWith(u"![") && chave.endsWith(u']') && letra >= u'A' && letra <= u'E') {
            sql += valores[letra.unicode() - u'A'];
            i += 3;
        } else {
            sql += expressao.at(i);
        }
    }
    try {
        if (!ConnAdo)
            throw DbError(QStringLiteral("LIGAÇÃO Á BASE DADE DADOS ESTÁ FECHADA"));
        const Recordset r = ConnAdo->Query(sql);
        QString saida;
        for (int i = 0; i < r.RecordCount(); ++i) {
            // Rows are joined by a carriage return when no separator is set. With a separator such
            // as "-", the result is "x - y".
            if (i > 0)
                saida += separador.isEmpty() ? QStringLiteral("\r") : QLatin1Char(' ') + separador + QLatin1Char(' ');
            if (r.FieldCount() > 0)
                saida += Recordset::ToText(r.At(i, 0));
        }
        return saida;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        // Once per expression and run: a bad query in a detail line must not ask once a record.
        m_errosMostrados.insert(expressao);
        Prompter::Current().ErrorBox(QStringLiteral("ERRO NO CAMPO ESPECIAL DA LISTAGEM"), 0,
                                     QString::fromUtf8(e.what()), false);
        return QStringLiteral("#Erro#");
    }
}

QVariant ar2004ListaCfg::AplicarOperacao(qint16 n, Currency valor, const QString &texto) const
{
    // The first character chooses the operation. For the arithmetic codes, the rest of the text is
    // the operand.
    const QString op = m_especiais.at(n - 1).cmdSQL.trimmed();
    if (op.isEmpty())
        return valor.toDouble();
    const QChar cabeca = op.at(0).toUpper();
    const QString resto = op.mid(1).trimmed();
    Currency operando;
    try {
        operando = TextoParaValor(op.mid(1));
    } catch (...) {
        // An operand that is no amount is 0.
    }
    const double v = valor.toDouble(), o = operando.toDouble();
    const auto inteiro = [](const QString &t) { return Arredondado(Numero(t)); };
    switch (cabeca.unicode()) {
    case '*': return v * o;
    // Division by zero leaves the value unchanged.
    case '/': return o == 0 ? v : v / o;
    case '-': return v - o;
    case '+': return v + o;
    case '>': return texto.toUpper();
    case '<': return texto.toLower();
    case 'S': {
        const qsizetype virgula = resto.indexOf(QLatin1Char(','));
        // "S3,2" on "ABCDEF" gives "CD", and "S3" gives "CDEF". A start below 1 returns the
        // numeric value.
        const qint32 inicio = inteiro(virgula < 0 ? resto : resto.left(virgula));
        const qint32 tamanho = virgula < 0 ? 0 : inteiro(resto.mid(virgula + 1));
        if (inicio < 1)
            return v;
        return (tamanho >= 1 ? texto.mid(inicio - 1, tamanho) : texto.mid(inicio - 1)).trimmed();
    }
    case 'D': {
        const qint32 k = inteiro(resto);
        return k < 0 ? QVariant(v) : QVariant(texto.right(k));
    }
    case 'E': {
        const qint32 k = inteiro(resto);
        if (k < 0)
            return v;
        // Pads or cuts the text to k characters, but never pads more than 250 past the text's
        // length.
        return texto.leftJustified(std::min<qsizetype>(k, texto.size() + 250), QLatin1Char(' '), true);
    }
    case 'I': {
        const qsizetype chaves = resto.indexOf(QLatin1String("{}"));
        // "I[{}]" with "x" gives "[x]". Without "{}", the rest is put in front of the text.
        return chaves < 0 ? QString(resto + texto) : QString(resto.left(chaves) + texto + resto.mid(chaves + 2));
    }
    case 'C': {
        if (!resto.startsWith(QLatin1Char('{')) || !resto.endsWith(QLatin1Char('}')))
            return QStringLiteral("#DEF#");
        const QStringList itens = resto.mid(1, resto.size() - 2).split(QLatin1Char(','));
        const qint32 i = Arredondado(v);
        // The list position is the rounded value plus one, and a negative value gives position 0.
        // For example, "C{a,b,c}" gives "b" for 0, "a" for -1 and "#N/D#" for 2.
        const qsizetype idx = i < 0 ? 0 : qsizetype(i) + 1;
        return idx < itens.size() ? itens.at(idx) : QStringLiteral("#N/D#");
    }
    case 'V': return EspacaDigitos(valor.ToString(), resto, 1);
    case 'X': return EspacaTexto(valor.ToString(), 1);
    case 'F': return EspacaFormatado(texto, resto, 1);
    default: return v;
    }
}

void ar2004ListaCfg::ActualizarSeccao(qint16 codigo)
{
    for (qsizetype i = 0; i < m_especiais.size(); ++i) {
        const ControloEspecial e = m_especiais.at(i);
        if (e.Seccao != codigo)
            continue;
        // The entry's position plus one is the number the computing methods take back with at(n −
        // 1).
        const qint16 n = qint16(i + 1);
        Control *c = controlo(codigo, e.Controlo);
        if (!c)
            continue;
        if (e.TemImagem) {
            CarregarImagemCampo(n);
        } else if (e.Especial) {
            QVariant r;
            if (e.EhCampo)
                r = AplicarOperacao(n, LerValorLocal(c->text), c->text.trimmed());
            else
                r = CalcularEspecial(n);
            QString escrito;
            if (e.Extenso) {
                Currency quantia;
                try {
                    // For the written-out amount, a text result is read as an amount and anything
                    // else as a number.
                    quantia = r.typeId() == QMetaType::QString ? TextoParaValor(r.toString()) : Currency(r.toDouble());
                } catch (...) {
                    // A value that is no amount is written out as zero.
                }
                escrito = ValorExtenso(quantia, e.Formato, QString());
            } else if (!e.Formato.isEmpty()) {
                escrito = FormatValue(r, e.Formato);
            } else {
                escrito = TextoResultado(r);
            }
            c->text = escrito;
        }
        if (e.TemAuxiliar && !e.TemImagem) {
            if (Control *a = controlo(codigo, e.Auxiliar))
                a->text = c->text;
        }
    }
}
