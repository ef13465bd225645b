/*
 * Edits one text listing as a touch dialog: the file's content is held as a ModeloEditorMapas, and
 * Modelo and MostrarModelo copy it between that model and the controls, turning CRLF line ends
 * into LF for display and back again on save. Typing, the insertion menus, F10/F11 and the Campo
 * and Total buttons all write into the report area that last had focus, which eventFilter tracks.
 * Opening a file or editing the SQL runs the script on a new connection to fill the column list
 * and the group boxes. The m_bAlterado flag is kept off during loads by m_aCarregar, and it drives
 * the save prompts on new, open and close.
 */
#include "frm2004EditorMapas.h"

#include "EstiloToque.h"
#include "frm2004ListaEscSQL.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "listings/cls2004ListaFazSQL.h"
#include "listings/cls2004ListaProp.h"
#include "platform/db/Connection.h"
#include "platform/system/FontFamilies.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "textlistings/clsCtrImp.h"
#include "touch/ui/frmMain.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Caption passed to every confirmation box this editor raises.
const QString Titulo = QStringLiteral("Editor de Relatórios");

// Turns stored CRLF line ends into the LF the text widgets use; a lone CR is left as it is.
QString paraEcra(QString t)
{
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Inverse of paraEcra, applied whenever text leaves a widget: each LF becomes CRLF, so a two-line
// text "a", "b" is stored with CRLF between them.
QString doEcra(QString t)
{
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}


} // namespace

// Builds the three tabs and the status line, then blanks the model so the editor opens as a new,
// unchanged listing.
frm2004EditorMapas::frm2004EditorMapas(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Ligacao(TextoLigacao)
{
    setWindowTitle(QStringLiteral("Editor de Relatorios"));
    auto *raiz = new QVBoxLayout(this);
    const int margem = Twips::ToPixels(60);
    raiz->setContentsMargins(margem, margem, margem, margem);
    raiz->setSpacing(margem);
    auto *barra = new QHBoxLayout;
    // Each row pairs the key that a button's click dispatches on with its caption; captions are
    // trimmed, so "Novo " shows as "Novo".
    const char *const chaves[][2] = {
        {"OPEN", "Abrir modelo"}, {"NEW", "Novo "}, {"SAVE", "Guardar"}, {"SAVEAS", "Guardar como"}, {"SAIR", "Sair"}};
    for (const auto &c : chaves) {
        auto *b = TeclaEditor(QString::fromUtf8(c[1]).trimmed(), this);
        const QString chave = QString::fromLatin1(c[0]);
        barra->addWidget(b);
        // The key is captured by value; any key not matched above, here only SAIR, closes the
        // editor.
        connect(b, &TouchButton::clicked, this, [this, chave] {
            if (chave == QLatin1String("OPEN"))
                AbrirRelatorio();
            else if (chave == QLatin1String("NEW"))
                NovoRelatorio();
            else if (chave == QLatin1String("SAVE"))
                GuardarRelatorio(false);
            else if (chave == QLatin1String("SAVEAS"))
                GuardarRelatorio(true);
            else
                FecharEditor();
        });
    }
    // The two insertion menus.
    const char *const empresa[][2] = {
        {"(E01)  Nome Empresa", "«0:E01:E:25»"},           {"(E02)  Sub Nome Empresa", "«0:E02:E:25»"},
        {"(E03)  Morada Empresa", "«0:E03:E:25»"},         {"(E04)  Localidade Empresa", "«0:E04:E:25»"},
        {"(E05)  Código Postal Empresa", "«0:E05:E:15»"},  {"(E06)  Telefones Empresa", "«0:E06:E:15»"},
        {"(E07)  Capital Social Empresa", "«0:E07:E:15»"}, {"(E08)  Conservatória", "«0:E08:E:25»"},
        {"(E09)  Nº Contribuinte Empresa", "«0:E09:E:25»"}};
    const char *const conf[][2] = {{"RESET", "«[RESET]»"},
                                   {"CONDENSADO", "«[COND]»"},
                                   {"FIM CONDENSADO", "«[FIMCOND]»"},
                                   {"SUBLINHADO", "«[SUBLINHADO]»"},
                                   {"FIM SUBLINHADO", "«[FIMSUBL]»"},
                                   {"LARGO", "«[LARGO]»"},
                                   {"FIM LARGO", "«[FIMLARGO]»"},
                                   {"NORMAL", "«[NORMAL]»"},
                                   {"SALTO", "«[SALTO]»"},
                                   {"SALTO_b", "«[SALTO_b]»"},
                                   {"ESP1", "«[ESP1]»"},
                                   {"ESP2", "«[ESP2]»"},
                                   {"ESP3", "«[ESP3]»"},
                                   {"ESP4", "«[ESP4]»"},
                                   {"ESP5", "«[ESP5]»"},
                                   {"ESP6", "«[ESP6]»"},
                                   {"GAVETA", "«[GAVETA]»"}};
    // The key opens its menu: there is no separate arrow to aim at.
    auto menu = [this, barra](const QString &texto, const QString &dica, const auto &entradas) {
        // A generic lambda, so the same code takes both token tables although their lengths
        // differ; the trailing triangle marks a key that opens a menu.
        TouchButton *b = TeclaEditor(texto + QStringLiteral(" \u25BE"), this);
        b->setToolTip(dica);
        auto *m = new QMenu(b);
        TouchMenu(m);
        for (const auto &e : entradas) {
            const QString token = QString::fromUtf8(e[1]);
            // Each entry inserts its fixed token at the cursor of the last focused report area;
            // with none focused, ColocarCampo reports an error instead.
            m->addAction(QString::fromUtf8(e[0]), this, [this, token] { ColocarCampo(m_areaActiva, false, token); });
        }
        // The menu pops up right under the key's bottom-left corner.
        connect(b, &TouchButton::clicked, m, [b, m] { m->popup(b->mapToGlobal(QPoint(0, b->height()))); });
        barra->addWidget(b);
    };
    menu(QStringLiteral("Empresa"), QStringLiteral("Campos comuns "), empresa);
    menu(QStringLiteral("Formatação"), QStringLiteral("Campos de formatação "), conf);
    barra->addStretch();
    raiz->addLayout(barra);

    // Fixed-width font for the areas and lists, so the columns of a listing line up on screen.
    QFont fixo(MetricFontFamily(QStringLiteral("Lucida Console")));
    fixo.setStyleHint(QFont::Monospace);
    fixo.setPointSizeF(Twips::FontPoints(8.25));
    setFont(font());

    auto *base = new QTabWidget(this);
    raiz->addWidget(base, 1);
    // RELATÓRIO
    auto *relatorio = new QWidget;
    auto *gr = GrelhaEditor(relatorio);
    m_tabCab = new QTabWidget(relatorio);
    auto *tabLinha = new QTabWidget(relatorio);
    auto *tabRoda = new QTabWidget(relatorio);
    const char *const cab[] = {"Cabeçalho", "Grupo 1", "Grupo 2", "Grupo 3"};
    const char *const lin[] = {"Detalhes", "Linha Tipo 1", "Linha Tipo 2", "Linha Tipo 3"};
    const char *const rod[] = {"Roda-pé", "Grupo 1", "Grupo 2", "Grupo 3"};
    // Index i is shared by the header, detail and footer tabs and by the totals list and group box
    // of the same page, so slot i of every array belongs to the same level.
    for (int i = 0; i < 4; ++i) {
        // The lines on the left; the group column and the totals beside them, each caption
        // on the left of its box so that the page keeps its height low.
        auto *pagina = new QWidget;
        auto *g = GrelhaEditor(pagina);
        // area() installs the event filter and change tracking on every report text area.
        m_editCab[size_t(i)] = area(pagina);
        m_editCab[size_t(i)]->setFont(fixo);
        g->addWidget(m_editCab[size_t(i)], 0, 0, 2, 1);
        g->setColumnStretch(0, 3);
        g->setColumnStretch(2, 2);
        m_ecrGrupo[size_t(i)] = new QComboBox(pagina);
        m_ecrGrupo[size_t(i)]->setEditable(true);
        m_ecrGrupo[size_t(i)]->setMinimumHeight(Twips::ToPixels(520));
        // A long column name scrolls in the box instead of widening the window.
        m_ecrGrupo[size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_ecrGrupo[size_t(i)]->setMinimumContentsLength(8);
        // Level 0 has no grouping column, so its box exists only to keep the arrays uniform and is
        // hidden; Modelo always writes it empty.
        if (i > 0) {
            g->addWidget(new QLabel(QStringLiteral(" Coluna"), pagina), 0, 1);
            g->addWidget(m_ecrGrupo[size_t(i)], 0, 2);
            connect(m_ecrGrupo[size_t(i)], &QComboBox::currentTextChanged, this, [this] { MarcarAlterado(); });
        } else {
            m_ecrGrupo[0]->hide();
        }
        // Totals for this level, filled by AdicionarTotal and trimmed by the Delete key in
        // eventFilter.
        m_editTot[size_t(i)] = new QListWidget(pagina);
        m_editTot[size_t(i)]->setFont(fixo);
        m_editTot[size_t(i)]->setMinimumHeight(Twips::ToPixels(540));
        m_editTot[size_t(i)]->installEventFilter(this);
        connect(m_editTot[size_t(i)], &QListWidget::itemClicked, this, [this] { MarcarAlterado(); });
        g->addWidget(new QLabel(i < 2 ? QStringLiteral(" Totalizadores") : QStringLiteral(" TOTALIZADORES"), pagina), 1,
                     1, Qt::AlignTop);
        g->addWidget(m_editTot[size_t(i)], 1, 2);
        g->setRowStretch(1, 1);
        m_tabCab->addTab(pagina, QString::fromUtf8(cab[i]));
        // Detail and footer areas get no parent here; addTab reparents them into their tab.
        m_editLinha[size_t(i)] = area(nullptr);
        m_editLinha[size_t(i)]->setFont(fixo);
        tabLinha->addTab(m_editLinha[size_t(i)], QString::fromUtf8(lin[i]));
        m_editRoda[size_t(i)] = area(nullptr);
        m_editRoda[size_t(i)]->setFont(fixo);
        tabRoda->addTab(m_editRoda[size_t(i)], QString::fromUtf8(rod[i]));
    }
    gr->addWidget(m_tabCab, 0, 0);
    gr->addWidget(tabLinha, 1, 0);
    gr->addWidget(tabRoda, 2, 0);
    gr->setColumnStretch(0, 1);
    for (QTabWidget *t : {m_tabCab, tabLinha, tabRoda})
        t->setUsesScrollButtons(true);
    auto *colunas = new QVBoxLayout;
    m_ecrCampo = new QLineEdit(relatorio);
    m_ecrCampo->setMinimumHeight(Twips::ToPixels(520));
    // Adds the name in the field box to the totals list of the header tab currently shown.
    auto *btTot = TeclaEditor(QStringLiteral("T."), relatorio);
    auto *campo = TeclaEditor(QStringLiteral("Campo (F10)"), relatorio);
    auto *total = TeclaEditor(QStringLiteral("Total (F11)"), relatorio);
    m_listCampo = new QListWidget(relatorio);
    m_listCampo->setMinimumHeight(Twips::ToPixels(540));
    m_listCampo->setMaximumWidth(Twips::ToPixels(3000));
    colunas->addWidget(m_ecrCampo);
    colunas->addWidget(btTot);
    colunas->addWidget(campo);
    colunas->addWidget(total);
    colunas->addWidget(m_listCampo, 1);
    gr->addLayout(colunas, 0, 1, 3, 1);
    connect(btTot, &TouchButton::clicked, this, [this] { AdicionarTotal(); });
    // An empty token makes ColocarCampo build one from the selected column, or from the selected
    // total for the Total button.
    connect(campo, &TouchButton::clicked, this, [this] { ColocarCampo(m_areaActiva, false, QString()); });
    connect(total, &TouchButton::clicked, this, [this] { ColocarCampo(m_areaActiva, true, QString()); });
    // Picking a column copies its name into the box, and that box is what the T. button adds as a
    // total.
    connect(m_listCampo, &QListWidget::currentTextChanged, m_ecrCampo, &QLineEdit::setText);
    base->addTab(relatorio, QStringLiteral("RELATÓRIO"));
    // COMANDO SQL
    auto *sql = new QWidget;
    auto *gs = GrelhaEditor(sql);
    gs->addWidget(new QLabel(QStringLiteral("Comando SQL de suporte ao relatório"), sql), 0, 0);
    // The script area also goes through area(), so it is filtered and tracked, but eventFilter
    // never makes it the insertion target.
    m_ecrSQL = area(sql);
    m_ecrSQL->setFont(fixo);
    gs->addWidget(m_ecrSQL, 1, 0, 1, 2);
    gs->setRowStretch(1, 1);
    auto *btSql = TeclaEditor(QStringLiteral("Editar SQL"), sql);
    btSql->setMinimumWidth(Twips::ToPixels(2400));
    gs->addWidget(btSql, 0, 1, Qt::AlignRight);
    connect(btSql, &TouchButton::clicked, this, [this] { EditarSQL(); });
    base->addTab(sql, QStringLiteral("COMANDO SQL"));
    // INFORMAÇÕES/CONFIGURAÇÕES
    auto *info = new QWidget;
    auto *gi = GrelhaEditor(info);
    gi->setVerticalSpacing(Twips::ToPixels(30));
    gi->addWidget(new QLabel(QStringLiteral("Informações Gerais"), info), 0, 0, 1, 2);
    const char *const rotulos[] = {" Titulo da Listagem", " Data", " Número", " Autor", " Comentários"};
    for (int i = 0; i < 5; ++i) {
        gi->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), info), i + 1, 0);
        m_ecrtxt[size_t(i)] = new QLineEdit(info);
        m_ecrtxt[size_t(i)]->setMinimumHeight(Twips::ToPixels(520));
        gi->addWidget(m_ecrtxt[size_t(i)], i + 1, 1);
        connect(m_ecrtxt[size_t(i)], &QLineEdit::textChanged, this, [this] { MarcarAlterado(); });
    }
    m_ecrFlag = new QCheckBox(QStringLiteral("Ignora Ecrã de filtro   "), info);
    m_ecrFlag->setMinimumHeight(Twips::ToPixels(520));
    gi->addWidget(m_ecrFlag, 6, 1);
    connect(m_ecrFlag, &QCheckBox::clicked, this, [this] { MarcarAlterado(); });
    gi->addWidget(new QLabel(QStringLiteral(" Ficheiro de configuração"), info), 7, 0);
    auto *linhaImp = new QHBoxLayout;
    m_ecrImp = new QLineEdit(info);
    m_ecrImp->setMinimumHeight(Twips::ToPixels(520));
    // Picks a printer configuration file, loads its text and keeps only its base name.
    auto *loadImp = TeclaEditor(QStringLiteral("..."), info);
    linhaImp->addWidget(m_ecrImp, 1);
    linhaImp->addWidget(loadImp);
    gi->addLayout(linhaImp, 7, 1);
    connect(loadImp, &TouchButton::clicked, this, [this] { EscolherImpressora(); });
    // The printer control text on the right of the information, as tall as the page.
    gi->addWidget(new QLabel(QStringLiteral(" Configuração de caracteres especiais para o relatório"), info), 0, 2);
    m_editImpressora = new QPlainTextEdit(info);
    m_editImpressora->setFont(fixo);
    m_editImpressora->setLineWrapMode(QPlainTextEdit::NoWrap);
    gi->addWidget(m_editImpressora, 1, 2, 8, 1);
    gi->setRowStretch(8, 1);
    gi->setColumnStretch(1, 3);
    gi->setColumnStretch(2, 2);
    base->addTab(info, QStringLiteral("INFORMAÇÕES/CONFIGURAÇÕES"));

    auto *estado = new QHBoxLayout;
    m_status = new QLabel(this);
    m_ficheiro = new QLabel(this);
    estado->addWidget(m_status);
    estado->addWidget(m_ficheiro, 1);
    raiz->addLayout(estado);
    connect(m_ecrSQL, &QPlainTextEdit::textChanged, this, [this] { MarcarAlterado(); });
    AplicarEstiloToque(this);
    resize(Twips::ToPixels(QSizeF(15000, 10500)));
    // Runs after every control exists, since it touches all of them, and it leaves the editor new
    // and unchanged.
    LimparRelatorio();
    // Texts, scripts and passwords are typed on the on-screen keyboard a touch on them brings up.
    m_teclado = TecladoAoToque(this);
}

// Creates a non-wrapping text area that reports focus and keys to eventFilter and marks the
// listing changed on every edit.
QPlainTextEdit *frm2004EditorMapas::area(QWidget *pai)
{
    auto *a = new QPlainTextEdit(pai);
    a->setLineWrapMode(QPlainTextEdit::NoWrap);
    a->installEventFilter(this);
    connect(a, &QPlainTextEdit::textChanged, this, [this] { MarcarAlterado(); });
    return a;
}

// Programmatic fills in MostrarModelo emit the same change signals as typing; this guard keeps
// them from counting as edits.
void frm2004EditorMapas::MarcarAlterado()
{
    if (!m_aCarregar)
        m_bAlterado = true;
}

ModeloEditorMapas frm2004EditorMapas::Modelo() const
{
    // Starting from the last loaded model keeps the entries that have no control, which would
    // otherwise be lost on saving.
    ModeloEditorMapas m = m_lido;
    for (int i = 0; i < 5; ++i)
        m.Ecrtxt[size_t(i)] = m_ecrtxt[size_t(i)]->text();
    m.EcrFlag = m_ecrFlag->isChecked();
    m.EcrImp = m_ecrImp->text();
    m.EcrSQL = doEcra(m_ecrSQL->toPlainText());
    for (int i = 0; i < 4; ++i) {
        m.EditCab[size_t(i)] = doEcra(m_editCab[size_t(i)]->toPlainText());
        m.EditLinha[size_t(i)] = doEcra(m_editLinha[size_t(i)]->toPlainText());
        m.EditRoda[size_t(i)] = doEcra(m_editRoda[size_t(i)]->toPlainText());
        // Level 0 never stores a group column, whatever its hidden box holds.
        m.EcrGrupo[size_t(i)] = i == 0 ? QString() : m_ecrGrupo[size_t(i)]->currentText();
        QStringList tot;
        for (int k = 0; k < m_editTot[size_t(i)]->count(); ++k)
            tot << m_editTot[size_t(i)]->item(k)->text();
        m.EditTot[size_t(i)] = tot;
    }
    m.EditImpressora = doEcra(m_editImpressora->toPlainText());
    return m;
}

void frm2004EditorMapas::MostrarModelo(const ModeloEditorMapas &m)
{
    // Set for the whole fill, so each setText and setPlainText below leaves m_bAlterado as it was.
    m_aCarregar = true;
    m_lido = m;
    for (int i = 0; i < 5; ++i)
        m_ecrtxt[size_t(i)]->setText(m.Ecrtxt[size_t(i)]);
    m_ecrFlag->setChecked(m.EcrFlag);
    m_ecrImp->setText(m.EcrImp);
    m_ecrSQL->setPlainText(paraEcra(m.EcrSQL));
    for (int i = 0; i < 4; ++i) {
        m_editCab[size_t(i)]->setPlainText(paraEcra(m.EditCab[size_t(i)]));
        m_editLinha[size_t(i)]->setPlainText(paraEcra(m.EditLinha[size_t(i)]));
        m_editRoda[size_t(i)]->setPlainText(paraEcra(m.EditRoda[size_t(i)]));
        // The box loses its column list here and shows only the stored name; CarregarCamposSQL
        // puts the columns back.
        m_ecrGrupo[size_t(i)]->clear();
        m_ecrGrupo[size_t(i)]->setEditText(m.EcrGrupo[size_t(i)]);
        m_editTot[size_t(i)]->clear();
        m_editTot[size_t(i)]->addItems(m.EditTot[size_t(i)]);
    }
    m_editImpressora->setPlainText(paraEcra(m.EditImpressora));
    m_aCarregar = false;
}

void frm2004EditorMapas::LimparRelatorio()
{
    // Limpar gives the blank model, and showing it clears every control.
    ModeloEditorMapas m;
    m.Limpar();
    MostrarModelo(m);
    m_ecrCampo->clear();
    m_listCampo->clear();
    m_status->setText(QStringLiteral("Novo"));
    m_ficheiro->clear();
    // Being new makes the next plain save ask for a path; m_ficheiroActual itself is not cleared.
    m_bNovo = true;
    m_bAlterado = false;
}

bool frm2004EditorMapas::LerFicheiro(const QString &caminho)
{
    ModeloEditorMapas m;
    QString porque;
    // The model is shown even when reading fails, so whatever was read stays visible beside the
    // error.
    const bool ok = m.LerFicheiro(caminho, &porque);
    LimparRelatorio();
    // LimparRelatorio runs first, so status, column list and flags start as for a new listing, and
    // an unreadable file leaves m_bNovo true.
    MostrarModelo(m);
    if (!ok) {
        MostraErro(QStringLiteral("Leitura de Ficheiro"), 0, 53, porque);
        return false;
    }
    CarregarCamposSQL();
    // Filling the group boxes from the query emits their change signal outside a load, so the flag
    // is cleared again after it.
    m_bAlterado = false;
    return true;
}

bool frm2004EditorMapas::GravarFicheiro(const QString &caminho)
{
    QString porque;
    if (!Modelo().GravarFicheiro(caminho, &porque)) {
        MostraErro(QStringLiteral("FALHA AO GRAVAR FICHEIRO"), 0, 75, porque);
        return false;
    }
    return true;
}

bool frm2004EditorMapas::PodeDeixar()
{
    if (!m_bAlterado)
        return true;
    const int r = MsgBoxToque(QStringLiteral("Pretende gravar as alterações efectuadas"), 35, Titulo);
    // An answer of 2 keeps the editor as it is; 6 saves first and lets the caller go on only if
    // the save succeeds; any other answer lets it go on without saving.
    return r != 2 && (r != 6 || GuardarRelatorio(false));
}

void frm2004EditorMapas::NovoRelatorio()
{
    if (PodeDeixar())
        LimparRelatorio();
}

void frm2004EditorMapas::AbrirRelatorio()
{
    if (PodeDeixar())
        ProcurarRelatorio();
}

void frm2004EditorMapas::ProcurarRelatorio()
{
    FileDialogRequest pedido;
    pedido.FileName = QStringLiteral("*.txt");
    pedido.Filter = QStringLiteral("Relatório (*.txt)|*.txt");
    pedido.Title = QStringLiteral("Abrir Relatório ");
    pedido.DefaultExtension = QStringLiteral("*.txt");
    pedido.MustExist = true;
    pedido.Owner = this;
    // A cancelled dialog leaves the current listing untouched, and PodeDeixar has already run in
    // AbrirRelatorio.
    const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
    if (!r.Ok)
        return;
    if (!LerFicheiro(r.Path))
        return;
    // Path and status change only after a successful read.
    m_ficheiroActual = r.Path;
    m_status->setText(QStringLiteral("Edição"));
    m_ficheiro->setText(r.Path);
    m_bNovo = false;
}

bool frm2004EditorMapas::GuardarRelatorio(bool GuardarComo)
{
    // A listing never saved has no path, so a plain save behaves like save as.
    if (GuardarComo || m_bNovo) {
        FileDialogRequest pedido;
        pedido.Save = true;
        pedido.Filter = QStringLiteral("Relatório (*.txt)|*.txt");
        pedido.Title = QStringLiteral("Guardar Relatório ");
        pedido.DefaultExtension = QStringLiteral("*.txt");
        pedido.OverwritePrompt = true;
        pedido.Owner = this;
        const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
        if (!r.Ok)
            return false;
        // The path is kept before writing, so after a failed write it is still the target of the
        // next plain save.
        m_ficheiroActual = r.Path;
    }
    // A failed write leaves the listing marked changed, so nothing is lost on closing.
    if (!GravarFicheiro(m_ficheiroActual))
        return false;
    m_bNovo = false;
    m_status->setText(QStringLiteral("Edição"));
    m_ficheiro->setText(m_ficheiroActual);
    m_bAlterado = false;
    return true;
}

void frm2004EditorMapas::Mostra(QWidget *dono, Connection *ligacao)
{
    // The dialog lives on the stack for the modal exec; its parent is the main window whenever one
    // exists, and dono otherwise.
    frm2004EditorMapas editor(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : dono);
    editor.Master = false;
    // AdoCn is only stored here; the column list opens its own connection from Ligacao.
    editor.AdoCn = ligacao;
    editor.exec();
}

void frm2004EditorMapas::showEvent(QShowEvent *e)
{
    // Sizes the window to the work area each time it is shown, before the base class shows it.
    OcupaAreaDeTrabalho(this);
    QDialog::showEvent(e);
}

void frm2004EditorMapas::FecharEditor()
{
    // Goes through closeEvent, so unsaved changes are confirmed before the modal loop ends.
    close();
}

void frm2004EditorMapas::closeEvent(QCloseEvent *e)
{
    // Any answer other than 6 keeps the editor open with its changes.
    if (m_bAlterado &&
        MsgBoxToque(QStringLiteral("Alterações não Gravadas! Confirma esta operação"), 16452, Titulo) != 6) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frm2004EditorMapas::ColocarCampo(QPlainTextEdit *alvo, bool total, const QString &token)
{
    // No report area has had focus yet, so there is nowhere to insert.
    if (!alvo) {
        MostraErro(QStringLiteral("Colocação de campo"), 0, 91,
                   QStringLiteral("Object variable or With block variable not set"));
        return;
    }
    QString t = token;
    // Total tokens take their level from the header tab shown, not from the area being typed in,
    // and use the first row when none is selected; for example tab 2 with its second row selected
    // gives «2:T02:D:10».
    if (t.isEmpty() && total) {
        const int n = m_tabCab->currentIndex();
        QListWidget *lista = m_editTot[size_t(n)];
        if (lista->count() > 0) {
            const int i = qMax(0, lista->currentRow());
            t = QStringLiteral("«%1:T%2:D:10»").arg(n).arg(i + 1, 2, 10, QLatin1Char('0'));
        }
    } else if (t.isEmpty() && m_listCampo->count() > 0) {
        const int i = qMax(0, m_listCampo->currentRow());
        QListWidgetItem *item = m_listCampo->item(i);
        const bool texto = item->data(Qt::UserRole).toInt() == 1;
        // Columns flagged 1 by CarregarCamposSQL get a C token and the rest an N token, so a text
        // column Nome gives «C:Nome:D:10».
        t = (texto ? QStringLiteral("«C:") : QStringLiteral("«N:")) + item->text().trimmed() + QStringLiteral(":D:10»");
    }
    // A token left empty by an empty list inserts nothing, though the area still takes focus.
    alvo->insertPlainText(t);
    alvo->setFocus();
}

void frm2004EditorMapas::AdicionarTotal()
{
    // The name comes from the field box, so a typed name works as well as a picked column.
    const QString nome = m_ecrCampo->text().trimmed();
    if (nome.isEmpty())
        return;
    QListWidget *lista = m_editTot[size_t(m_tabCab->currentIndex())];
    // The new entry is numbered one past the current count, so numbering stays 1-based and
    // contiguous.
    lista->addItem(ModeloEditorMapas::EntradaTotal(lista->count() + 1, nome));
    lista->setCurrentRow(lista->count() - 1);
    MarcarAlterado();
}

void frm2004EditorMapas::ApagarTotal(int nivel)
{
    QListWidget *lista = m_editTot[size_t(nivel)];
    if (lista->count() == 0)
        return;
    // With no selection the first entry is removed.
    const int i = qMax(0, lista->currentRow());
    delete lista->takeItem(i);
    QStringList entradas;
    for (int k = 0; k < lista->count(); ++k)
        entradas << lista->item(k)->text();
    // The remaining entries are renumbered so their numbers close the gap.
    ModeloEditorMapas::Renumerar(entradas);
    lista->clear();
    lista->addItems(entradas);
    // The same row index stays selected, now holding the next entry; removing the third of three
    // leaves 2 rows, and 2 is not below 2, so nothing is selected.
    lista->setCurrentRow(i < lista->count() ? i : -1);
    MarcarAlterado();
}

bool frm2004EditorMapas::eventFilter(QObject *o, QEvent *e)
{
    // Only header, detail and footer areas can become the insertion target; the script area and
    // totals lists are filtered but skipped here.
    if (e->type() == QEvent::FocusIn) {
        for (int i = 0; i < 4; ++i)
            if (o == m_editCab[size_t(i)] || o == m_editLinha[size_t(i)] || o == m_editRoda[size_t(i)])
                m_areaActiva = static_cast<QPlainTextEdit *>(o);
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        for (int i = 0; i < 4; ++i) {
            // Delete on a totals list removes its selected entry and is consumed, so the list
            // never sees it.
            if (o == m_editTot[size_t(i)] && k->key() == Qt::Key_Delete) {
                ApagarTotal(i);
                return true;
            }
        }
        // F10 inserts a field and F11 a total, and only while typing in the active area.
        if ((k->key() == Qt::Key_F10 || k->key() == Qt::Key_F11) && o == m_areaActiva) {
            ColocarCampo(m_areaActiva, k->key() == Qt::Key_F11, QString());
            return true;
        }
    }
    // Everything else, including ordinary keys in the areas, takes the normal path.
    return QDialog::eventFilter(o, e);
}

void frm2004EditorMapas::CarregarCamposSQL()
{
    // Cleared first, so a failing script leaves no stale columns.
    m_listCampo->clear();
    QString s = doEcra(m_ecrSQL->toPlainText());
    Cls2004ListaParSql parametros;
    cls2004ListaFazSQL processador;
    processador.ListaParametros = &parametros;
    processador.setUso(false);
    std::unique_ptr<Connection> cn;
    try {
        // A connection of its own, built from Ligacao and TempoLigacao and freed when the method
        // returns.
        cn = std::make_unique<Connection>(Ligacao, TempoLigacao);
        cn->Open();
        // The steps run in this order because each works on the text the one before produced;
        // RetiraComandosSQL leaves the query that is finally run.
        s = processador.ProcessarSQLFiltro(s);
        processador.SubstituirConfiguracoes(s);
        processador.ProcessarComandos(s, *cn);
        s = processador.RetiraComandosSQL(s);
        const Recordset rs = cn->Query(s);
        // Levels 1 to 3 get the query's columns while keeping the name already chosen, even one
        // the query lacks.
        for (int i = 1; i < 4; ++i) {
            const QString escolhida = m_ecrGrupo[size_t(i)]->currentText();
            m_ecrGrupo[size_t(i)]->clear();
            m_ecrGrupo[size_t(i)]->addItems(rs.FieldNames());
            m_ecrGrupo[size_t(i)]->setEditText(escolhida);
        }
        for (int c = 0; c < rs.FieldCount(); ++c) {
            auto *item = new QListWidgetItem(rs.FieldNames().at(c), m_listCampo);
            // A text column (by its first row's value) takes a text token; anything else a number.
            const bool texto = !rs.IsEmpty() && rs.At(0, c).typeId() == QMetaType::QString;
            item->setData(Qt::UserRole, texto ? 1 : 0);
        }
        if (m_listCampo->count() > 0)
            m_listCampo->setCurrentRow(0);
        // Tables created while the commands ran are dropped here on success, and in the handler on
        // failure.
        processador.DropTables(*cn);
    } catch (...) {
        // The message shows the script as far as it had been rewritten when the failure came.
        MostraErro(s + QLatin1Char('\r') + QStringLiteral("FALHA NO EXECUÇÃO DO COMANDO SQL"), 0);
        // cn is null only when building the connection itself threw.
        if (cn)
            processador.DropTables(*cn);
    }
}

void frm2004EditorMapas::EditarSQL()
{
    cls2004ListaProp prop;
    // The SQL editor receives the stored form, with CRLF line ends.
    prop.cmdSQL = doEcra(m_ecrSQL->toPlainText());
    prop.EditaSQL = true;
    frm2004ListaEscSQL editor(this);
    editor.myLista = &prop;
    editor.Carregar();
    editor.exec();
    // Only a confirmed edit replaces the script; setting it marks the listing changed, and the
    // columns are reloaded.
    if (editor.bOk) {
        m_ecrSQL->setPlainText(paraEcra(prop.cmdSQL));
        CarregarCamposSQL();
    }
}

void frm2004EditorMapas::EscolherImpressora()
{
    FileDialogRequest pedido;
    pedido.FileName = m_ecrImp->text();
    pedido.Filter = QStringLiteral("Cfg.Impressora (*.txt)|*.txt");
    pedido.Title = QStringLiteral("Configuração de Impressora ");
    pedido.DefaultExtension = QStringLiteral("*.txt");
    pedido.MustExist = true;
    pedido.Owner = this;
    const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
    if (!r.Ok)
        return;
    QString texto;
    // The file's text replaces the control text only if it could be read.
    if (clsCtrImp::LerFicheiroTexto(r.Path, texto))
        m_editImpressora->setPlainText(paraEcra(texto));
    // Only the name without folder or extension is kept, so cfg01.txt becomes cfg01, even when
    // reading failed.
    m_ecrImp->setText(QFileInfo(r.Path).completeBaseName());
}
