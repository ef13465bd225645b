/*
 * Shows one order's status matrix in a frameless dialog. A waiting notice covers the dialog until
 * a single-shot timer, started on each show, runs PreparaDados. PreparaDados asks ClsEncControlo,
 * on the caller's connection, to prepare the order, then fills the title and the notes.
 * MostraDados then loads the controller's query into the grid, with one numeric column per
 * station. Each cell's value picks a named style from the Legendas table, whose colours fill both
 * the grid cells and the legend samples. "Fechar" drops the controller's table before the dialog
 * ends.
 */
#include "frmEncStatus.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/RegionalSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/ClsEncControlo.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One matrix value with the grid style name, the colour and the legend caption it maps to.
struct Legenda
{
    int valor;
    const char *estilo;
    qint32 cor; // &H00BBGGRR
    const char *texto;
};
// The order matters: the legend loop below takes the six entries by index and places them two per
// column.
const Legenda Legendas[] = {{-5, "VAZIO", 0x000000, "Ignorar"},      {-1, "ESPERA", 0xC0C0C0, "Aguarda"},
                            {0, "LINHA", 0xFFFFFF, "Disponível"},    {1, "PARCIAL", 0x00FFFF, "Em Curso"},
                            {2, "CONCLUIDA", 0x008000, "Concluída"}, {3, "ANULADA", 0x0000FF, "Anulada"}};

} // namespace

QString frmEncStatus::EstiloCelula(int valor)
{
    // -2 is drawn as -1, so it shares the ESPERA style and the "Aguarda" legend box.
    if (valor == -2)
        valor = -1;
    for (const Legenda &l : Legendas)
        if (l.valor == valor)
            return QString::fromLatin1(l.estilo);
    // Any value not in the table gets no style name, so the style handler leaves that cell
    // unstyled.
    return {};
}

frmEncStatus::frmEncStatus(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_base(new QFrame(this))
    , m_titulo(new QLabel(m_base))
    , m_notas(new QLabel(m_base))
    , m_grelha(new GridView(m_base))
    , m_tapa(new QLabel(QStringLiteral("AGUAR DAR UM MOMENTO POR FAVOR"), this))
    , m_legenda(new QFrame(this))
    , m_ok(new TouchButton(QStringLiteral("Fechar"), this))
    , m_timer(new QTimer(this))
{
    PreparaGrelha(*m_grelha);
    resize(Twips::ToPixels(QSizeF(7860, 5610)));
    QFont negrito = font();
    negrito.setBold(true);
    negrito.setPointSizeF(Twips::FontPoints(9.75));
    m_titulo->setFont(negrito);
    m_notas->setWordWrap(true);
    m_notas->setFrameShape(QFrame::Box);
    QFont tapa = negrito;
    tapa.setPointSizeF(Twips::FontPoints(18));
    m_tapa->setFont(tapa);
    m_tapa->setAlignment(Qt::AlignCenter);
    m_tapa->setFrameShape(QFrame::Box);
    m_tapa->setWordWrap(true);
    // The frame holding the title, notes and grid stays hidden, and the button disabled, until the
    // timer's build has run; m_tapa covers the same area meanwhile.
    m_base->hide();
    m_ok->setEnabled(false);
    // Foreground and background share the colour, so a cell's number disappears into its colour
    // block.
    for (const Legenda &l : Legendas) {
        GridFormatStyle s;
        s.name = QString::fromLatin1(l.estilo);
        s.backColor = l.cor;
        s.foreColor = l.cor;
        m_grelha->AddFormatStyle(s);
    }
    auto *grade = new QGridLayout(m_legenda);
    grade->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        auto *amostra = new QLabel(m_legenda);
        amostra->setFixedSize(Twips::ToPixels(QSizeF(315, 255)));
        amostra->setFrameShape(QFrame::Box);
        const qint32 c = Legendas[i].cor;
        // The stored colour has red in the low byte and blue in the high byte: 0x00FFFF gives
        // rgb(255,255,0), yellow, for "Em Curso".
        amostra->setStyleSheet(
            QStringLiteral("background: rgb(%1,%2,%3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
        // Top row: Ignorar, Disponível, Concluída; bottom row: Aguarda, Em Curso, Anulada.
        const int linha = i % 2, coluna = i / 2;
        // Each legend pair takes two grid columns: the sample in the even column and its caption
        // to the right of it.
        grade->addWidget(amostra, linha, coluna * 2);
        grade->addWidget(new QLabel(QString::fromUtf8(Legendas[i].texto), m_legenda), linha, coluna * 2 + 1);
    }
    // Recordset fields are read from index 2 on, and each style is keyed to c + 1, one above the
    // field index: field 2 styles cell 3, the first column after position and designation.
    m_grelha->SetStyleHandler([this](int linha, GridTreeModel::RowStyle &estilo) {
        const Recordset &r = m_grelha->Rows();
        for (int c = 2; c < r.FieldCount(); ++c) {
            const QString e = EstiloCelula(r.At(linha, c).toInt());
            if (!e.isEmpty())
                estilo.cells.insert(c + 1, e);
        }
    });
    // The 50 ms single shot after showEvent lets the window and its waiting notice paint before
    // the slow build runs.
    m_timer->setSingleShot(true);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        PreparaDados();
        m_tapa->hide();
        m_base->show();
        m_ok->setEnabled(true);
    });
    connect(m_ok, &TouchButton::clicked, this, [this] { ExitForm(); });
}

frmEncStatus::~frmEncStatus() = default;

void frmEncStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The main form positions the dialog only when an instance exists; otherwise it stays where Qt
    // placed it.
    if (frmMain *m = frmMain::Instance())
        m->PosicionarForm(this);
    // Every show restarts the timer, so showing the dialog again rebuilds it from the database.
    m_timer->start();
}

void frmEncStatus::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The button sits bottom right within a 120-twip margin, the base fills the space above the
    // button row, and the legend runs from the left margin up to the button.
    GuardaHandler(QStringLiteral("DESENHAR ECRÃ"), [this] {
        const int m = Twips::ToPixels(120);
        const QSize botao = Twips::ToPixels(QSizeF(1500, 690));
        m_ok->setGeometry(width() - m - botao.width(), height() - m - botao.height(), botao.width(), botao.height());
        m_base->setGeometry(m, m, width() - 2 * m, height() - 2 * m - botao.height());
        m_tapa->setGeometry(m_base->geometry());
        m_legenda->setGeometry(m, m_base->geometry().bottom(), m_ok->x() - 2 * m, botao.height());
        const int alturaTitulo = Twips::ToPixels(360), alturaNotas = Twips::ToPixels(900);
        m_titulo->setGeometry(0, 0, m_base->width(), alturaTitulo);
        m_notas->setGeometry(0, alturaTitulo, m_base->width(), alturaNotas);
        m_grelha->setGeometry(0, alturaTitulo + alturaNotas, m_base->width(),
                              m_base->height() - alturaTitulo - alturaNotas);
    });
}

void frmEncStatus::PreparaDados()
{
    GuardaHandler(QStringLiteral("PREPARAR DADOS DA ENCOMENDA"), [this] {
        // Going through Controlo() first makes m_controlo exist before the title reads it, even
        // when preparing fails.
        const bool ok = Controlo().PrepararDados(DocID);
        m_titulo->setText(m_controlo->txtDocumento() + QStringLiteral(" "));
        // On failure the notes show the controller's message and the grid is left unloaded.
        if (!ok) {
            m_notas->setText(m_controlo->Mensagem());
            return;
        }
        m_notas->setText(m_controlo->Cliente() + QStringLiteral("\n( ") + m_controlo->ClienteFinal() +
                         QStringLiteral(" )\nData: ") + DataMostrada(m_controlo->DataEmissao()) +
                         QStringLiteral("   Entrega: ") + DataMostrada(m_controlo->DataEntrega()));
        MostraDados();
    });
}

ClsEncControlo &frmEncStatus::Controlo()
{
    if (!m_controlo)
        m_controlo = std::make_unique<ClsEncControlo>(*AdoCn);
    else
        m_controlo->setAdoCn(*AdoCn);
    return *m_controlo;
}

void frmEncStatus::MostraDados()
{
    GuardaHandler(QStringLiteral("NOSTRA DADOS DA ENCOMENDA"), [this] {
        // The columns are rebuilt from this order's stations on every build; only the styles are
        // carried over.
        const Recordset r = AdoCn->Query(m_controlo->GetSQL());
        GridLayout l;
        l.AddColumn(QStringLiteral("Posicao"), QStringLiteral("POS"), QStringLiteral("Posicao"), 500);
        l.AddColumn(QStringLiteral("Designacao"), QStringLiteral("Designação 1ª Linha/Encomenda"),
                    QStringLiteral("Designacao"), 2500);
        for (const ClsEncControlo::Posto &p : m_controlo->Postos())
            l.AddColumn(p.coluna, p.titulo, p.coluna, 900, GridDataType::Number);
        l.rowHeight = 510;
        // This keeps the cell styles added in the constructor, which a fresh layout would
        // otherwise drop.
        l.styles = m_grelha->CurrentLayout().styles;
        m_grelha->ApplyLayout(l);
        m_grelha->SetRecordset(r);
        // The designation and the stations take the width their caption and cells need: a
        // station is known by its whole description ("Corte por Pantógrafo").
        const QFontMetrics letra(m_grelha->font());
        const int margem = Twips::ToPixels(240);
        // Grid column indexes start at 1: 1 is the position, 2 the designation and the stations
        // follow.
        for (int c = 2; c <= l.columns.size(); ++c) {
            GridColumnLayout *coluna = l.ColumnByIndex(c);
            // A column the model does not show gives -1 and keeps its design width.
            const int secao = coluna ? m_grelha->Model()->ModelColumnOf(c) : -1;
            if (secao < 0)
                continue;
            int precisa = m_grelha->header()->sectionSizeHint(secao);
            // The stations' cells are blocks of colour; the designations are read.
            if (c == 2)
                for (int linha = 1; linha <= m_grelha->DataRowCount(); ++linha)
                    precisa = std::max(
                        precisa, letra.horizontalAdvance(m_grelha->ValueAt(linha, coluna->key).toString()) + margem);
            // Widths only grow: the measured pixels are turned back into twips and rounded up, and
            // a column already wider keeps its design width.
            coluna->width = std::max(coluna->width, std::ceil(Twips::FromPixels(double(precisa))));
        }
        // The layout is applied twice: the first application gives the header and the values to
        // measure, and this one applies the widths found.
        m_grelha->ApplyLayout(l);
    });
}

QString frmEncStatus::DataMostrada(const QString &guardada)
{
    // Only the first ten characters after trimming are parsed, so a trailing time is ignored.
    const QDate d = QDate::fromString(guardada.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    // Text that does not parse, such as the empty date mask, is returned unchanged.
    return d.isValid() ? RegionalSettings::Current().Date(d) : guardada;
}

void frmEncStatus::ExitForm()
{
    // The table is dropped only when a connection was set, since Controlo() dereferences AdoCn.
    if (AdoCn)
        Controlo().RemoverTabela();
    hide();
    done(Accepted);
}
