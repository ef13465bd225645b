#include "cls2004ViewGrelha.h"

#include "FiltroColuna.h"

#include "base/MV2004RotinasBase.h"
#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "base/Cls2004DadosEmpresa.h"
#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/ExternalText.h"
#include "platform/grid/GridHost.h"
#include "platform/system/Printers.h"
#include "base/RegionalSettings.h"

#include <QObject>
#include <QRegularExpression>

#include <array>

namespace {

// The views an owner sees on a screen: its own first, then the system's (ACMV); with `nome`
// only the views of that name, by id.
// The columns of view rows that a list reads: the layout itself only by its length, so that a
// row far larger than any layout is never fetched (a stored text of 100 MB would be read
// whole, on every list, before the reader refused it).
QString ViewColumns(const Connection &cn)
{
    return QStringLiteral("SELECT IdLayout, IdForm, UsoLayout, CodUsr, DescLayout, ") +
        cls2004MotorSQL::For(cn).ByteLength(QStringLiteral("TxtLayout")) + QStringLiteral(" AS TamLayout");
}

QString ViewsQuery(const Connection &cn, const QString &tabela, qint32 idForm, qint16 uso, const QString &owner,
                   const QString *nome = nullptr)
{
    QString dono = owner.trimmed();
    QString sql = ViewColumns(cn) + QStringLiteral(" FROM ") + tabela + QStringLiteral(" ") +
        QStringLiteral(" WHERE IdForm = ") + QString::number(idForm) + QStringLiteral(" AND UsoLayout = ") +
        QString::number(uso) + QStringLiteral(" AND ( CodUsr = 'ACMV' ") + QStringLiteral(" OR CodUSR = ") +
        TextoSQL(dono) + QStringLiteral(" ) ");
    if (nome) {
        QString n = nome->trimmed();
        sql += QStringLiteral(" AND DescLayout = ") + TextoSQL(n);
    }
    // Of a name, the first by id, whoever its owner; a list, the owner's own first.
    return sql + (nome ? QStringLiteral(" ORDER BY IdLayout") : cls2004ViewGrelha::OrdemVistas());
}

// The layout text of the current row of a ViewColumns() query, fetched once its length is
// known to be that of a layout; a longer one reads as no view.
QString LayoutText(Connection &cn, const QString &tabela, const Recordset &r)
{
    const QVariant size = r.Value(QStringLiteral("TamLayout"));
    if (size.isNull() || size.toLongLong() <= 0 || size.toLongLong() > GridLayout::MaxStoredBytes)
        return {};
    const QVariant v =
        cn.Scalar(QStringLiteral("SELECT TxtLayout FROM ") + tabela + QStringLiteral(" WHERE IdLayout = ?"),
                  {r.Value(QStringLiteral("IdLayout"))});
    return v.isNull() ? QString() : GridLayout::TextFromBytes(v.toByteArray());
}

// The id of a view as a whole number; nothing for an empty or non-numeric id.
std::optional<qint32> IdOf(const QVariant &id)
{
    bool ok = false;
    const qlonglong n = id.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

} // namespace

void cls2004ViewGrelha::setIdForm(qint32 v)
{
    m_idForm = v;
    m_localUser.clear();
}

void cls2004ViewGrelha::setStringLayout(const QString &v)
{
    m_stringLayout = v;
    if (m_confImp)
        ConfiguraPagina();
    m_activa = true;
}

QString cls2004ViewGrelha::SQLFiltro()
{
    m_sqlFiltro = ConstroiFiltro();
    return m_sqlFiltro;
}

QString cls2004ViewGrelha::NomeTabelaLayout() const
{
    if (!m_dono)
        return QStringLiteral("Layout");
    const QString base = m_dono->property("BaseDados").toString().trimmed();
    if (base.isEmpty() || !cls2004MotorSQL::IsPlainName(base))
        return QStringLiteral("Layout");
    cls2004MotorSQL dialecto;
    dialecto.Iniciar(motor());
    return dialecto.CrossDatabaseNameBracketed(base, QStringLiteral("Layout"));
}

int cls2004ViewGrelha::motor() const
{
    if (m_adoCn)
        return cls2004MotorSQL::KindFor(m_adoCn->Engine());
    return MotorSQL.SQLEngine();
}

QString cls2004ViewGrelha::OrdemVistas()
{
    return QStringLiteral(" ORDER BY CASE WHEN CodUsr = 'ACMV' THEN 1 ELSE 0 END, IdLayout");
}

bool cls2004ViewGrelha::OpenLayoutForm()
{
    try {
        if (m_localUser.trimmed().isEmpty())
            m_localUser = UserTarvo().CODIGO();
        Recordset r = m_adoCn->Query(ViewsQuery(*m_adoCn, NomeTabelaLayout(), m_idForm, m_uso, m_localUser));
        if (r.IsEmpty()) {
            if (m_combo)
                m_combo->SetEnabled(false);
            m_activa = false;
            return false;
        }
        m_activa = true;
        r.MoveFirst();
        m_idLayout = qint32(r.Int(QStringLiteral("IdLayout")));
        m_stringLayout = LayoutText(*m_adoCn, NomeTabelaLayout(), r);
        if (m_confImp)
            ConfiguraPagina();
        if (m_combo) {
            m_combo->SetRowSource(r, QStringLiteral("Desclayout"), QStringLiteral("IdLayout"));
            m_combo->SetEnabled(true);
            m_activa = true;
            m_combo->SetBoundText(QString::number(m_idLayout));
        }
        m_activa = true;
        return true;
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO CARREGAR CONFIGURAÇÃO DE VISTA"), 0);
        return false;
    }
}

bool cls2004ViewGrelha::SetLayout(const QVariant &idLayout)
{
    if (!m_activa)
        return false;
    const auto id = IdOf(idLayout);
    if (!id)
        return false; // an empty combo value names no view
    bool result = false;
    try {
        m_idLayout = *id;
        const Recordset r =
            m_adoCn->Query(ViewColumns(*m_adoCn) + QStringLiteral(" FROM ") + NomeTabelaLayout() + QStringLiteral(" ") +
                           QStringLiteral(" WHERE IdLayout = ") + QString::number(*id));
        if (!r.IsEmpty()) {
            m_stringLayout = LayoutText(*m_adoCn, NomeTabelaLayout(), r);
            if (m_confImp)
                ConfiguraPagina();
            result = true;
        }
        m_activa = result;
        return result;
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO OBTER CONFIGURAÇÃO DA VISTA"), 0);
        m_activa = result;
        return result;
    }
}

bool cls2004ViewGrelha::ActivarVista(QString &sCodVista, bool &bEspecial)
{
    // A view that cannot be activated leaves the one in force, with its condition: the
    // list is never shown unfiltered because a name was not found.
    const bool activaAntes = m_activa;
    try {
        const QString sql = ViewsQuery(*m_adoCn, NomeTabelaLayout(), m_idForm, m_uso, m_localUser, &sCodVista);
        Recordset r = m_adoCn->Query(sql);
        m_activa = false;
        if (r.IsEmpty()) {
            if (bEspecial && m_combo) {
                m_combo->SetRowSource(r, QStringLiteral("Desclayout"), QStringLiteral("IdLayout"));
                m_combo->SetBoundText(QString::number(m_idLayout));
                m_combo->SetEnabled(false);
            }
            if (bEspecial) {
                // Another list is being opened: the view of the list shown before is not
                // its view, nor is that list's condition.
                m_stringLayout.clear();
                m_sqlFiltro.clear();
                m_activa = false;
                return false;
            }
            m_activa = activaAntes;
            return false;
        }
        r.MoveFirst();
        const qint32 id = qint32(r.Int(QStringLiteral("IdLayout")));
        m_stringLayout = LayoutText(*m_adoCn, NomeTabelaLayout(), r);
        if (m_confImp)
            ConfiguraPagina();
        if (m_combo)
            m_combo->SetBoundText(QString::number(id));
        m_idLayout = id;
        if (m_combo) {
            m_combo->SetRowSource(r, QStringLiteral("Desclayout"), QStringLiteral("IdLayout"));
            m_combo->SetBoundText(QString::number(id));
            m_combo->SetEnabled(false);
        }
        m_activa = true;
        return true;
    } catch (...) {
        m_activa = activaAntes;
        MostraErro(QStringLiteral("FALHA AO ACTIVAR VISTA"), 0);
        return false;
    }
}

void cls2004ViewGrelha::ConfiguraGrelha()
{
    if (!m_grelha)
        return;
    const auto vista = GridLayout::FromText(m_stringLayout);
    if (!vista) {
        // Not a view of ours (empty, another program's, damaged): the screen's own layout,
        // never the previous view's arrangement under this view's name.
        m_grelha->RestoreOwnLayout();
        return;
    }
    GridLayout viva = m_grelha->CurrentLayout();
    viva.headersVisible = vista->headersVisible;
    for (const GridColumnLayout *origem : vista->InDisplayOrder()) {
        GridColumnLayout *destino = viva.ColumnByKey(origem->key);
        if (!destino || origem->key.isEmpty())
            continue;
        destino->filterText = origem->filterText;
        destino->caption = origem->caption;
        destino->visible = origem->visible;
        destino->width = origem->width;
        destino->totalFunction = origem->totalFunction;
        destino->headerAlignment = origem->headerAlignment;
        destino->textAlignment = origem->textAlignment;
        destino->extraText = origem->extraText;
        destino->groupPrefix = origem->groupPrefix;
        destino->groupFormat = origem->groupFormat;
        destino->format = origem->format;
        destino->position = origem->position;
        destino->totalFormat = origem->totalFormat;
        if (destino->totalFormat.trimmed().isEmpty())
            destino->totalFormat = origem->format;
    }
    viva.frozenColumns = vista->frozenColumns;
    viva.cardView = vista->cardView;
    viva.totalsRow = vista->totalsRow;
    viva.gridLines = vista->gridLines;
    // Groups and sort keys land on the live column of the same key; the index is used
    // only for keys stored without one.
    auto chaves = [&](const QList<GridSortKey> &origem) {
        QList<GridSortKey> out;
        for (const GridSortKey &k : origem) {
            const GridColumnLayout *c =
                k.columnKey.isEmpty() ? viva.ColumnByIndex(k.columnIndex) : viva.ColumnByKey(k.columnKey);
            if (!c)
                continue;
            bool repetida = false;
            for (const GridSortKey &o : out)
                repetida = repetida || o.columnIndex == c->index;
            if (!repetida)
                out.append(GridSortKey {c->index, c->key, k.order});
        }
        return out;
    };
    viva.groups = chaves(vista->groups);
    viva.sortKeys = chaves(vista->sortKeys);
    viva.tag = vista->tag;
    viva.print.printerStrings = vista->print.printerStrings;
    viva.print.pageSettings = vista->print.pageSettings;
    viva.headerFont = vista->headerFont;
    viva.dataFont = vista->dataFont;
    viva.dataColor = vista->dataColor;
    viva.headerColor = vista->headerColor;
    viva.print.pageSetting32 = vista->print.pageSetting32;
    viva.headerHeight = vista->headerHeight;
    viva.rowHeight = vista->rowHeight;
    viva.backColor = vista->backColor;
    viva.gridSetting32 = vista->gridSetting32;
    m_grelha->ApplyLayout(viva);
}

QVariant cls2004ViewGrelha::ConfiguraPagina()
{
    if (!m_grelha)
        return {};
    try {
        GridLayout l = m_grelha->CurrentLayout();
        GridPrintSettings &p = l.print;
        p.pageSettings[0] = 1;
        // The default printer's paper and the height its driver prints on; without a
        // printer, the layout's paper, all of it printable.
        const Printers &impressoras = Printers::Current();
        const auto papel = impressoras.PaperOf(impressoras.Default());
        if (papel) {
            p.paperHeight = papel->paper.height();
            p.paperWidth = papel->paper.width();
        }
        const double altura = p.paperHeight;
        const double alturaImprimivel = papel ? papel->printable.height() : p.paperHeight;
        const ConfigBase &cfg = ConfigGlobal();
        p.marginTop = Currency::RoundHalfEven(cfg.TopMargin() + 800.0);
        p.marginLeft = Currency::RoundHalfEven(cfg.LeftMargin());
        p.marginRight = Currency::RoundHalfEven(cfg.RightMargin());
        p.marginBottom = Currency::RoundHalfEven(altura - alturaImprimivel + cfg.BottomMargin() + 800.0);
        p.headerDistance = cfg.TopMargin();
        p.footerDistance = p.marginBottom;
        // Printer string 2 keeps the print options: the grid-view report reads them there.
        p.footerTexts[1] = DadosEmpresa().AppNome() + QChar(13) + DadosEmpresa().AppTitular();
        p.footerTexts[0] = QStringLiteral("Emitido : ") + RegionalSettings::Current().Date(m_contexto.DataTrabalho);
        m_grelha->ApplyLayout(l);
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO CONFIGURAR PÁGINA DE IMPRESSÃO."), 0);
    }
    return {};
}

bool cls2004ViewGrelha::LeFiltroColuna(const QString &texto, qint16 &n, qint16 &op, QString &valor, QString &limite,
                                       qint16 &conn)
{
    FiltroColuna::Condicao c;
    bool malformado = false;
    if (!FiltroColuna::Le(texto, c, &malformado)) {
        if (malformado)
            MostraErro(QStringLiteral("Falha na Construção do Filtro da Coluna."), 0);
        return false;
    }
    n = qint16(c.n);
    op = qint16(c.op);
    valor = c.valor;
    limite = c.limite;
    conn = qint16(c.conn);
    return true;
}

bool cls2004ViewGrelha::FormataValorFiltro(const QString &x, int kind, QString &resultado)
{
    const QString t = x.trimmed();
    if (kind == int(GridDataType::Number)) {
        // Only a whole number text reaches SQL, written in the C locale.
        static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)$)"));
        if (!numero.match(t).hasMatch())
            return false;
        try {
            resultado = TextoParaValor(t).ToString();
        } catch (...) {
            // No number: no condition (the filter dialog refuses such a value first).
            return false;
        }
        return true;
    }
    if (kind == int(GridDataType::Date)) {
        static const QRegularExpression data(
            QStringLiteral(R"(^(\d{4}-\d{1,2}-\d{1,2}|\d{1,2}[-/.]\d{1,2}[-/.]\d{2,4})$)"));
        if (!data.match(t).hasMatch())
            return false;
        try {
            const QDate d = TextoParaData(t);
            if (!d.isValid())
                return false;
            resultado = DataSQL(d);
        } catch (...) {
            // No date: no condition (the filter dialog refuses such a value first).
            return false;
        }
        return true;
    }
    resultado = TextoSQL(x);
    return true;
}

bool cls2004ViewGrelha::ValorFiltroAceite(const QString &valor, int kind)
{
    QString resultado;
    return FormataValorFiltro(valor, kind, resultado);
}

QString cls2004ViewGrelha::CampoSQL(const QString &qualificador, const QString &campo)
{
    const QString q = qualificador.trimmed();
    if (q.startsWith(QLatin1Char('(')))
        return q;
    if (!q.isEmpty())
        return QString(q + QLatin1Char('.') + campo).trimmed();
    return campo.trimmed();
}

QString cls2004ViewGrelha::CondicaoFiltro(const QString &campo, int op, QString valor, QString limite, int kind,
                                          int motorKind)
{
    valor = valor.trimmed();
    limite = limite.trimmed();
    const QString &F = campo;
    QString v, l;
    const bool temV = !valor.isEmpty();
    const bool temL = !limite.isEmpty();
    // "Contem" looks for the typed text in what the column shows: any text will do.
    const bool contem = op == 1 || op == 9;
    if (temV && !contem && !FormataValorFiltro(valor, kind, v))
        return {};
    if (temL && (op == 0 || op == 8) && !FormataValorFiltro(limite, kind, l))
        return {};
    switch (op) {
    case 0:
    case 8: {
        if (!temV && !temL)
            return {};
        const QString menor = op == 0 ? QStringLiteral(" >= ") : QStringLiteral(" < ");
        const QString maior = op == 0 ? QStringLiteral(" <= ") : QStringLiteral(" > ");
        QString c;
        if (temV)
            c = QStringLiteral("( ") + F + menor + v + QStringLiteral(" ");
        if (temL)
            c += (temV ? (op == 0 ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) : QStringLiteral(" ( ")) +
                QStringLiteral(" ") + F + maior + l + QStringLiteral(" ");
        return c + QStringLiteral(" ) ");
    }
    case 1:
    case 9: {
        if (!temV)
            return {};
        // The operator's text is a literal part of the pattern: its wildcards are escaped,
        // and it loses what any literal loses (a NUL would cut the statement short).
        QString texto = CleanExternalText(TextoComoGravado(valor));
        texto.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"))
            .replace(QLatin1Char('['), QStringLiteral("!["));
        cls2004MotorSQL dialecto;
        if (motorKind > 0)
            dialecto.Iniciar(motorKind);
        // The column's shown text is what contains the value, whatever the column's type.
        const QString campoTexto = kind == int(GridDataType::Text) ? F : dialecto.TextOf(F);
        const QString like =
            dialecto.LikeNoCase(campoTexto, QStringLiteral("'%") + texto + QStringLiteral("%' ESCAPE '!'"));
        return op == 1 ? QStringLiteral(" ") + like + QStringLiteral(" ")
                       : QStringLiteral(" NOT ( ") + like + QStringLiteral(" ) ");
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        if (!temV)
            return {};
        static const std::array<const char *, 6> ops = {" = ", " >= ", " <= ", " > ", " < ", " <> "};
        return QStringLiteral(" ") + F + QLatin1String(ops[size_t(op - 2)]) + v + QStringLiteral(" ");
    }
    default: return {};
    }
}

QString cls2004ViewGrelha::ConstroiFiltro()
{
    if (!m_activa)
        return {};
    const auto vista = GridLayout::FromText(m_stringLayout);
    if (!vista)
        return {}; // no view: no view condition
    try {
        const GridLayout viva = m_grelha ? m_grelha->CurrentLayout() : GridLayout();
        struct Slot
        {
            bool tomado = false;
            QString campo;
            qint16 op = 0;
            QString valor, limite;
            qint16 conn = 0;
            int kind = 0;
        };
        std::array<Slot, 4> condicoes;
        for (const GridColumnLayout *c : vista->InIndexOrder()) {
            qint16 n = 0, op = 0, conn = 0;
            QString valor, limite;
            if (!LeFiltroColuna(c->filterText, n, op, valor, limite, conn))
                continue;
            if (n < 1 || n > 4)
                throw std::out_of_range("condition number");
            // The SQL field comes from the live column of this key, never from the text.
            const GridColumnLayout *viv = c->key.isEmpty() ? nullptr : viva.ColumnByKey(c->key);
            if (!viv || viv->sqlQualifier.trimmed() == QLatin1String("-"))
                continue;
            const QString campo = CampoSQL(viv->sqlQualifier, viv->dataField);
            if (campo.isEmpty())
                continue;
            condicoes[size_t(n - 1)] = Slot {true, campo, op, valor, limite, conn, int(viv->dataType)};
        }
        QString resultado;
        for (const Slot &s : condicoes) {
            if (!s.tomado)
                continue;
            const QString cond = CondicaoFiltro(s.campo, s.op, s.valor, s.limite, s.kind, motor());
            if (cond.isEmpty())
                continue;
            if (resultado.isEmpty())
                resultado = cond;
            else
                resultado += (s.conn == 1 ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + cond;
        }
        if (!resultado.trimmed().isEmpty())
            resultado = QStringLiteral(" ( ") + resultado + QStringLiteral(" ) ");
        return resultado;
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO CONSTRUIR FILTRO NA VISTA"), 0);
        return {};
    }
}
