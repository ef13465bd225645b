/*
 * Address-picker dialog: the combo offers the stored address lists, Carregar runs the chosen
 * list's query into the grid, and rows are copied into one of three target lists (0, 1, 2 for the
 * Para, Cc and Bcc buttons). The dialog switches between a choosing state and a selection state
 * through ActivarSeleccao, and focusing the combo always returns to choosing. Form_Load must run
 * after EmailAdress is set, since it copies that object's addresses into the targets. Confirmar
 * writes the targets back into EmailAdress, while Abandonar only clears its Ok flag.
 */
#include "frm07EMailAdress.h"

#include "base/ui/Ampulheta.h"
#include "EstiloExportacao.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "gridviews/ui/frm2004Filtrar.h"
#include "gridviews/ui/frm2004Layout.h"
#include "gridviews/ui/frm2004Ordenar.h"
#include "gridviews/ui/frm2004Procurar.h"
#include "gridviews/ui/frm2004VerColunas.h"
#include "mail/Cls07Email.h"
#include "mail/EnvioSMTP.h"
#include "mail/ListasEnderecos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The touch size for every control: the minimum touch target in pixels plus 2, the same figure
// AplicarEstiloExportacao uses.
int toque()
{
    return Twips::ToPixels(Twips::MinTouchTarget) + 2;
}

constexpr double AltoLinha = 540; // twips: 36 px at 96 dpi

// One toolbar button. chave is the key that TBar_ButtonClick dispatches on and Barra searches for,
// texto is the caption and dica is the tool tip.
struct BotaoBarra
{
    const char *chave;
    const char *texto;
    const char *dica;
};

// Array order is the left-to-right order of the toolbar.
constexpr BotaoBarra BotoesBarra[] = {
    {"SELECCIONAR", "Confirmar", "Confirmar"},
    {"ELIMINAR", "Limpar", "Limpar endereços de email"},
    {"COLUNAS", "Colunas", "Configurar Colunas"},
    {"AGRUPAR", "Grupos", "Grupos Sim/Não"},
    {"PROCURAR", "Procurar", "Procurar"},
    {"FILTRAR", "Filtrar", "Filtrar"},
    {"ORDENAR", "Ordenar", "Ordenar"},
    {"LAYOUT", "Vista", "Guardar Vista"},
    {"MOVETOP", "|<", "Primeiro"},
    {"MOVEPREV", "<", "Anterior"},
    {"MOVENEXT", ">", "Seguinte"},
    {"MOVEBOTTOM", ">|", "Último"},
    {"HELP", "?", "Ajuda"},
    {"SAIR", "Fechar", "Fechar"},
};

// The buttons that work only while a list is loaded.
bool ferramentaSeleccao(const QString &chave)
{
    // Any key outside these four is switched by ActivarSeleccao. For example, MOVENEXT returns
    // true and is disabled while the picker is choosing a list.
    static const QStringList sempre = {QStringLiteral("SELECCIONAR"), QStringLiteral("ELIMINAR"),
                                       QStringLiteral("HELP"), QStringLiteral("SAIR")};
    return !sempre.contains(chave);
}

} // namespace

frm07EMailAdress::frm07EMailAdress(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lista de Endereços"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AplicarEstiloExportacao(this);
    QFont letra = font();
    letra.setPointSizeF(Twips::FontPoints(10));
    setFont(letra);
    auto *raiz = new QVBoxLayout(this);

    auto *barra = new QHBoxLayout;
    barra->setSpacing(Twips::ToPixels(15));
    // Fourteen buttons share the width of an 800-pixel screen.
    QFont letraBarra = letra;
    letraBarra.setPointSizeF(Twips::FontPoints(8));
    for (const BotaoBarra &b : BotoesBarra) {
        auto *botao = new TouchButton(QString::fromUtf8(b.texto), this);
        botao->setTag(QLatin1String(b.chave));
        botao->setObjectName(QLatin1String(b.chave));
        botao->setToolTip(QString::fromUtf8(b.dica));
        botao->setFont(letraBarra);
        // The width is the larger of the touch size plus 75 twips and the caption width plus 150
        // twips, so a one-character caption such as "<" still gets a finger-sized button.
        botao->setMinimumSize(
            std::max(toque() + Twips::ToPixels(75),
                     QFontMetrics(letraBarra).horizontalAdvance(botao->text()) + Twips::ToPixels(150)),
            toque());
        // Only AGRUPAR toggles. TBar_ButtonClick sets its checked state from the grid's groups
        // after the group dialog closes.
        botao->setCheckable(QLatin1String(b.chave) == QLatin1String("AGRUPAR"));
        const QString chave = QLatin1String(b.chave);
        connect(botao, &TouchButton::clicked, this, [this, chave] { TBar_ButtonClick(chave); });
        barra->addWidget(botao);
        // m_barra is the list that Barra and ActivarSeleccao search.
        m_barra << botao;
    }
    barra->addStretch();
    raiz->addLayout(barra);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral(" Lista de mail's"), this));
    m_listas = new QComboBox(this);
    // The filter sends the combo's focus-in to Listas_GotFocus.
    m_listas->installEventFilter(this);
    topo->addWidget(m_listas, 1);
    m_command1 = new TouchButton(QStringLiteral("Carregar"), this);
    m_command1->setMinimumSize(Twips::ToPixels(1500), toque());
    connect(m_command1, &TouchButton::clicked, this, [this] { Command1_Click(); });
    topo->addWidget(m_command1);
    raiz->addLayout(topo);

    m_frBase = new QFrame(this);
    auto *base = new QGridLayout(m_frBase);
    base->setContentsMargins(0, 0, 0, 0);
    m_todos = new QCheckBox(QStringLiteral("Seleccionar todos os endereços"), m_frBase);
    base->addWidget(m_todos, 0, 0);
    m_grid = new GridView(m_frBase);
    // The grid fills rows 1 to 3 of column 0, beside the three send buttons placed one per row in
    // column 1.
    base->addWidget(m_grid, 1, 0, 3, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { GridDados_DblClick(); });
    connect(m_grid, &GridView::HeaderClicked, this, [this](int c) { GridDados_ColumnHeaderClick(c); });
    connect(m_grid, &GridView::GroupHeaderClicked, this, [this](int, int c) { GridDados_ColumnHeaderClick(c); });
    const QString envia[3] = {QStringLiteral("&Para >>"), QStringLiteral("&Cc >>"), QStringLiteral("&Bcc >>")};
    for (int i = 0; i < 3; ++i) {
        m_btEnviar[i] = new TouchButton(envia[i], m_frBase);
        m_btEnviar[i]->setMinimumSize(Twips::ToPixels(1400), toque());
        connect(m_btEnviar[i], &TouchButton::clicked, this, [this, i] { btEnviar_Click(i); });
        base->addWidget(m_btEnviar[i], i + 1, 1, Qt::AlignTop);
    }
    base->setColumnStretch(0, 3);
    raiz->addWidget(m_frBase, 1);

    // The target lists stay usable in both states, so they sit beside the selection area.
    auto *alvos = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Parented to the dialog rather than to m_frBase, so disabling the frame leaves these
        // lists enabled.
        m_enviar[i] = new QListWidget(this);
        TouchScrollBars(m_enviar[i]);
        m_enviar[i]->installEventFilter(this);
        m_enviar[i]->setMinimumWidth(Twips::ToPixels(3000));
        // Stretch factors 3, 2 and 1 make the Para list the tallest and Bcc the shortest.
        alvos->addWidget(m_enviar[i], 3 - i);
    }
    base->addLayout(alvos, 0, 2, 4, 1);
    base->setColumnStretch(2, 2);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    const QString textos[2] = {QStringLiteral("Confirmar"), QStringLiteral("Abandonar")};
    for (int i = 0; i < 2; ++i) {
        m_botao[i] = new TouchButton(textos[i], this);
        m_botao[i]->setMinimumSize(Twips::ToPixels(1500), toque());
        connect(m_botao[i], &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        botoes->addWidget(m_botao[i]);
    }
    raiz->addLayout(botoes);

    m_cbViews = new DataCombo(this);
    // Kept hidden. It is the view chooser handed to m_vistas and to the layout dialog, and its
    // Change reloads the list.
    m_cbViews->hide();
    connect(m_cbViews, &DataCombo::Change, this, [this] { cbViews_Change(); });
    setMinimumSize(Twips::ToPixels(11000), Twips::ToPixels(8000));
}

frm07EMailAdress::~frm07EMailAdress() = default;

TouchButton *frm07EMailAdress::Barra(const QString &chave) const
{
    for (TouchButton *b : m_barra)
        if (b->tag() == chave)
            return b;
    // Returns null for a key that is not in BotoesBarra.
    return nullptr;
}

void frm07EMailAdress::Form_Load()
{
    // Each step's failure leaves the next one to run: a picker without a database still
    // shows the recipients it was given.
    try {
        // A new connection replaces any previous one on each Form_Load. A failure to open jumps to
        // the catch and leaves the combo unchanged.
        m_cn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
        m_cn->Open();
        const Recordset listas = LerListasEnderecos(*m_cn);
        m_listas->clear();
        Recordset r = listas;
        // Each item's data is {IdLista, SQLLISTA}. AbrirListaEnderecos reads index 1 as the list's
        // query.
        for (r.MoveFirst(); !r.IsEOF(); r.MoveNext())
            m_listas->addItem(r.Text(QStringLiteral("DescLista")),
                              QStringList {r.Text(QStringLiteral("IdLista")), r.Text(QStringLiteral("SQLLISTA"))});
        // No list is preselected, so pressing Carregar before choosing shows the "no list
        // selected" message.
        m_listas->setCurrentIndex(-1);
    } catch (...) {
        // A database without address lists offers none; typed addresses still go.
    }
    ActivarSeleccao(false);
    m_vistas.setIdForm(IdFormVistas);
    m_vistas.setGrelha(m_grid);
    m_vistas.setCombo(m_cbViews);
    // The view helper gets the connection only when it opened; otherwise it gets null.
    m_vistas.setAdoCn(m_cn && m_cn->IsOpen() ? m_cn.get() : nullptr);
    m_vistas.setLocalUser(QStringLiteral("EMAIL"));
    m_vistas.setConfImp(false);
    // Targets are refilled from EmailAdress (addresses 1 to AdressCount for each kind 0 to 2), so
    // reopening the dialog shows what was last confirmed.
    for (int k = 0; k < 3; ++k) {
        m_enviar[k]->clear();
        if (EmailAdress)
            for (qint16 i = 1; i <= EmailAdress->AdressCount(qint16(k)); ++i)
                m_enviar[k]->addItem(EmailAdress->GetAdress(qint16(k), i));
    }
    // Para is the default target for double-clicks.
    ListaEnviar_GotFocus(0);
}

void frm07EMailAdress::Listas_GotFocus()
{
    ActivarSeleccao(false);
    // Returning to the choosing state empties the grid, so after the list is changed it must be
    // loaded again with Carregar.
    MostraLinhas(Recordset());
}

void frm07EMailAdress::Command1_Click()
{
    CarregarListaEnderecos();
    m_grid->setFocus();
}

void frm07EMailAdress::CarregarListaEnderecos()
{
    if (m_listas->currentIndex() < 0) {
        MostraMensagem(QStringLiteral("Nenhuma lista de endereços está seleccionada."), QStringLiteral("Marovell"), 1,
                       0, this);
        return;
    }
    // Enabled before the load, so the m_frBase->isEnabled() passed to ConsultaListaEnderecos is
    // true here.
    ActivarSeleccao(true);
    AbrirListaEnderecos(true);
}

void frm07EMailAdress::AbrirListaEnderecos(bool vista)
{
    // The stored view named after the list is activated only with an open connection. FILTRAR
    // passes false so its own layout is not overwritten.
    if (vista && m_cn && m_cn->IsOpen()) {
        QString nome = m_listas->currentText().trimmed();
        bool especial = true;
        m_vistas.ActivarVista(nome, especial);
    }
    // With no current item, value(1) is "" and the query built from it goes to the database as it
    // is.
    const QStringList dados = m_listas->currentData().toStringList();
    const QString sql = ConsultaListaEnderecos(dados.value(1), m_frBase->isEnabled());
    try {
        // A missing connection takes the same error path as a refused query.
        if (!m_cn || !m_cn->IsOpen())
            throw std::runtime_error("sem ligação à base de dados");
        const Recordset linhas = m_cn->Query(sql);
        MostraLinhas(linhas);
    } catch (...) {
        // A stored query that the database refuses leaves the picker choosing a list.
        MostraErro(QStringLiteral("FALHA AO CARREGAR LISTA DE ENDEREÇOS"), 0);
        ActivarSeleccao(false);
        MostraLinhas(Recordset());
    }
}

void frm07EMailAdress::MostraLinhas(const Recordset &linhas)
{
    // The list's query decides the columns: one per field, keyed by its name, so that the
    // address column is found by the key "Email" whatever case the query wrote it in. A
    // stored view of the list, when there is one, is applied over them.
    GridLayout layout;
    // For example, a query returning Nome and Email gives two columns with keys "Nome" and
    // "Email", indexes 1 and 2, each 2400 twips wide.
    const QStringList campos = linhas.FieldNames();
    for (int i = 0; i < campos.size(); ++i) {
        GridColumnLayout c;
        c.key = campos.at(i);
        c.index = c.position = i + 1;
        c.caption = campos.at(i);
        c.dataField = campos.at(i);
        c.width = 2400;
        layout.columns.append(c);
    }
    layout.rowHeight = layout.headerHeight = AltoLinha;
    m_grid->ApplyLayout(layout);
    m_grid->MarkOwnLayout();
    if (m_vistas.Activa()) {
        m_vistas.ConfiguraGrelha();
        // A stored view keeps its look, but never rows a gloved finger cannot hit.
        GridLayout vista = m_grid->CurrentLayout();
        // For example, a stored view with 300-twip rows is raised to 540, while one with 600 keeps
        // 600.
        vista.rowHeight = std::max(vista.rowHeight, AltoLinha);
        m_grid->ApplyLayout(vista);
    }
    m_grid->SetRecordset(linhas);
    // Rows are 1-based. Making the first one current lets a Para click take its address straight
    // away.
    if (m_grid->DataRowCount() > 0)
        m_grid->SetCurrentRow(1);
}

void frm07EMailAdress::ActivarSeleccao(bool on)
{
    // Carregar works only in the choosing state. The frame, the send buttons and the tools not in
    // the keep-enabled set follow on.
    m_command1->setEnabled(!on);
    m_frBase->setEnabled(on);
    for (TouchButton *b : m_btEnviar)
        b->setEnabled(on);
    for (TouchButton *b : m_barra)
        if (ferramentaSeleccao(b->tag()))
            b->setEnabled(on);
}

void frm07EMailAdress::ListaEnviar_GotFocus(int index)
{
    // m_alvo is the list a grid double-click fills. The target is marked by a highlight border on
    // the list and a visible border on its send button.
    m_alvo = index;
    for (int i = 0; i < 3; ++i) {
        const bool alvo = i == index;
        m_enviar[i]->setStyleSheet(alvo ? QStringLiteral("QListWidget { border: 3px solid palette(highlight); }")
                                        : QString());
        m_btEnviar[i]->setBorderVisible(alvo);
    }
}

void frm07EMailAdress::btEnviar_Click(int index)
{
    ListaEnviar_GotFocus(index);
    AdicionarSeleccao(index);
}

void frm07EMailAdress::GridDados_DblClick()
{
    AdicionarSeleccao(m_alvo);
}

void frm07EMailAdress::ListaEnviar_KeyDown(int index, int key)
{
    if (key != Qt::Key_Delete)
        return;
    // Deletes only when the current item is also selected. takeItem gives up ownership, so the
    // item is deleted here.
    if (QListWidgetItem *item = m_enviar[index]->currentItem(); item && item->isSelected())
        delete m_enviar[index]->takeItem(m_enviar[index]->row(item));
}

void frm07EMailAdress::AdicionarSeleccao(int index)
{
    if (!m_todos->isChecked()) {
        AdicionarLinha(index);
        return;
    }
    for (int r = 1; r <= m_grid->DataRowCount(); ++r) {
        m_grid->SetCurrentRow(r);
        AdicionarLinha(index);
    }
}

void frm07EMailAdress::AdicionarLinha(int index)
{
    // The key must be exactly "Email", the field name that MostraLinhas used as the column key.
    if (!m_grid->ColumnByKey(QStringLiteral("Email"))) {
        MostraMensagem(QStringLiteral("Lista de endereços sem a coluna [EMail] definida."), QStringLiteral("Marovell"),
                       4, 0, this);
        return;
    }
    const QString valor = m_grid->Value(QStringLiteral("Email")).toString().trimmed();
    if (valor.isEmpty()) {
        MostraMensagem(QStringLiteral("Endereço de email está vazio."), QStringLiteral("Marovell"), 4, 0, this);
        return;
    }
    // A stored list is anybody's data: an address that would add recipients or headers to
    // the message stays out.
    if (QString porque; !DestinatarioValido(valor, &porque)) {
        MostraMensagem(porque, QStringLiteral("Marovell"), 4, 0, this);
        return;
    }
    AdicionarEndereco(valor, index);
}

void frm07EMailAdress::AdicionarEndereco(const QString &endereco, int index)
{
    // Duplicates are checked case-insensitively and only within one target, so the same address
    // can be both Para and Cc.
    for (int i = 0; i < m_enviar[index]->count(); ++i)
        if (m_enviar[index]->item(i)->text().compare(endereco, Qt::CaseInsensitive) == 0)
            return;
    m_enviar[index]->addItem(endereco);
}

void frm07EMailAdress::MoverLinha(int n)
{
    // On an empty grid every move is ignored. n values 0 to 3 are first, previous, next and last,
    // and any other value does nothing.
    if (m_grid->DataRowCount() < 1)
        return;
    switch (n) {
    case 0: m_grid->MoveFirst(); break;
    case 1: m_grid->MovePrevious(); break;
    case 2: m_grid->MoveNext(); break;
    case 3: m_grid->MoveLast(); break;
    default: break;
    }
}

void frm07EMailAdress::GridDados_ColumnHeaderClick(int columnIndex)
{
    // The object lives until the method returns, across the regrouping and the refresh.
    const Ampulheta ampulheta;
    const QList<GridSortKey> grupos = m_grid->Groups();
    bool emGrupo = false;
    // Clicking a grouped column rebuilds the groups in their order with only that group's
    // direction negated. For example, groups (2, 1), (5, 1) and a click on column 5 give (2, 1),
    // (5, -1).
    for (int g = 0; g < grupos.size(); ++g) {
        if (grupos.at(g).columnIndex == columnIndex) {
            emGrupo = true;
            m_grid->ClearGroups();
            for (int k = 0; k < grupos.size(); ++k)
                m_grid->AddGroup(grupos.at(k).columnIndex, k == g ? -grupos.at(k).order : grupos.at(k).order, k);
        }
    }
    if (!emGrupo) {
        // Otherwise the column becomes the only sort key: ascending, unless it was already the
        // ascending key. Clicks therefore go 1, -1, 1.
        int ordem = 1;
        for (const GridSortKey &k : m_grid->SortKeys())
            if (k.columnIndex == columnIndex && k.order == 1)
                ordem = -1;
        m_grid->ClearSortKeys();
        m_grid->AddSortKey(columnIndex, ordem, 0);
    }
    m_grid->Refresh();
}

void frm07EMailAdress::cbViews_Change()
{
    // The list is reloaded only when the chosen view was applied and is active.
    if (m_vistas.SetLayout(m_cbViews->BoundText().toInt()) && m_vistas.Activa())
        AbrirListaEnderecos(true);
}

void frm07EMailAdress::Botao_Click(int index)
{
    if (index == 0) {
        if (EmailAdress) {
            EmailAdress->Ok = true;
            // Iniciar is called before the three targets are written back in order (kind 0 to 2,
            // each list top to bottom).
            EmailAdress->Iniciar();
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < m_enviar[k]->count(); ++i)
                    EmailAdress->AddAdress(qint16(k), m_enviar[k]->item(i)->text());
        }
        hide();
        // A modal run ends with accept. A modeless one is only hidden.
        if (isModal())
            accept();
    } else if (index == 1) {
        if (EmailAdress)
            EmailAdress->Ok = false;
        hide();
        if (isModal())
            reject();
    }
}

void frm07EMailAdress::TBar_ButtonClick(const QString &chave)
{
    // Each tool dialog runs modally and is destroyed when its branch ends.
    auto dialogo = [](QDialog &d) { d.exec(); };
    if (chave == QLatin1String("SELECCIONAR")) {
        // The toolbar's Confirmar follows the state of the Confirmar button.
        if (m_botao[0]->isEnabled())
            Botao_Click(0);
    } else if (chave == QLatin1String("ELIMINAR")) {
        for (QListWidget *l : m_enviar)
            l->clear();
    } else if (chave == QLatin1String("COLUNAS")) {
        frm2004VerColunas d(this);
        d.grid = m_grid;
        d.Obj = m_grid;
        dialogo(d);
    } else if (chave == QLatin1String("AGRUPAR")) {
        // Grouping is chosen in the group dialog: a touch screen has no column to drag.
        frm2004Agrupar d(this);
        d.grid = m_grid;
        dialogo(d);
        if (d.Ok)
            m_grid->expandAll();
        Barra(chave)->setChecked(!m_grid->Groups().isEmpty());
    } else if (chave == QLatin1String("PROCURAR")) {
        frm2004Procurar d(this);
        d.grid = m_grid;
        dialogo(d);
    } else if (chave == QLatin1String("FILTRAR")) {
        frm2004Filtrar d(this);
        d.grid = m_grid;
        dialogo(d);
        if (d.Ok) {
            // The filtered layout is kept in the view helper, then the list is reloaded without
            // reapplying the stored view over it.
            m_vistas.setStringLayout(m_grid->LayoutString());
            AbrirListaEnderecos(false);
        }
    } else if (chave == QLatin1String("ORDENAR")) {
        frm2004Ordenar d(this);
        d.grid = m_grid;
        dialogo(d);
    } else if (chave == QLatin1String("LAYOUT")) {
        frm2004Layout d(this);
        d.setMyIdForm(IdFormVistas);
        d.NomeVista = m_listas->currentText().trimmed();
        // bFixa is set only while the layout dialog runs.
        d.bFixa = true;
        d.LocalUser = m_vistas.LocalUser();
        d.myGrelha = m_grid;
        d.myObj = m_cbViews;
        dialogo(d);
        d.bFixa = false;
    } else if (chave == QLatin1String("MOVETOP")) {
        MoverLinha(0);
    } else if (chave == QLatin1String("MOVEPREV")) {
        MoverLinha(1);
    } else if (chave == QLatin1String("MOVENEXT")) {
        MoverLinha(2);
    } else if (chave == QLatin1String("MOVEBOTTOM")) {
        MoverLinha(3);
    } else if (chave == QLatin1String("HELP")) {
        QString ajuda = ProgramFolder::File(QStringLiteral("VOZezodEdir.chm"));
        MostraAjuda(this, 0, ajuda);
    } else if (chave == QLatin1String("SAIR")) {
        // Closing this way leaves EmailAdress->Ok as it was, unlike Abandonar.
        hide();
        if (isModal())
            done(QDialog::Rejected);
    }
}

bool frm07EMailAdress::eventFilter(QObject *watched, QEvent *event)
{
    // Focus on the combo always drops the dialog back to the choosing state.
    if (watched == m_listas && event->type() == QEvent::FocusIn)
        Listas_GotFocus();
    for (int i = 0; i < 3; ++i) {
        if (watched != m_enviar[i])
            continue;
        if (event->type() == QEvent::FocusIn)
            ListaEnviar_GotFocus(i);
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            ListaEnviar_KeyDown(i, Qt::Key_Delete);
            // Delete is consumed here, so the list widget itself never receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
