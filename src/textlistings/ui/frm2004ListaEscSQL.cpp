/*
 * Implements the SQL editor dialog as a stack of two pages. Page 0 holds two tabs: one for editing
 * the script, with template lists and insert keys, and one for trying statements, with a result
 * grid, table and column lists and a connection-time spinner. Page 1 is the password area.
 * Carregar copies myLista's script into the editor with "\n" line ends, picks the password or
 * editing page and opens the dialog's own connection; OK writes the script back with "\r\n" ends.
 * m_bAlterado tracks edits for the discard questions. m_bFechar marks closes already decided by
 * OK, Cancelar or Botao_Click. bOk carries the outcome to the caller.
 */
#include "frm2004ListaEscSQL.h"

#include "EstiloToque.h"
#include "frm2004ListaTxt.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "listings/cls2004ListaProp.h"
#include "platform/db/Connection.h"
#include "platform/system/FontFamilies.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/WholeFile.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "textlistings/ConsultaTeste.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Lists the templates for the first combo list. The constructor sorts the list alphabetically, so
// the order written here is not the order shown. InserirComando wraps the chosen one in a "#[ ...
// ]#" block.
QStringList frm2004ListaEscSQL::ComandosSQL()
{
    return {QStringLiteral("INSERT INTO <Tab> ( <Campos> ) "),
            QStringLiteral("UPDATE <Tab> SET <Campo> = <Valor> WHERE <Cond> "),
            QStringLiteral("CREATE TABLE <Tab> ( <Campo> <TipoDados>, ... ) "),
            QStringLiteral("DELETE FROM <Tab> WHERE <Cond> "),
            QStringLiteral("CREATE VIEW <Nome> AS \nSELECT ... FROM ... "),
            QStringLiteral("SELECT <ListaCampos> FROM <Tab> \nWHERE <Cond> \nORDER BY <Campos> "),
            QStringLiteral("DROP TABLE <Tab>"),
            QStringLiteral("DROP VIEW <Nome>")};
}

// Lists the fragments for the second combo list, which InserirComando inserts unchanged at the
// cursor. Words in angle brackets are placeholders for the operator to overwrite.
QStringList frm2004ListaEscSQL::ElementosSQL()
{
    return {
        QStringLiteral("SUM( ) AS "),
        QStringLiteral("MAX( ) AS "),
        QStringLiteral("MIN( ) AS "),
        QStringLiteral("AVG( ) AS "),
        QStringLiteral("COUNT( ) AS "),
        QStringLiteral("CAST( <Campo> AS <Tipo> ) AS "),
        QStringLiteral("CONVERT(DateTime, <Campo>, 120) AS "),
        QStringLiteral("DATEDIFF( DAY, CONVERT(DateTime, <Campo>, 120),CONVERT(dateTime, <Campo>, 120)) "),
        QStringLiteral("ROUND(<Campo>, <nDec> ) "),
        QStringLiteral("SUBSTRING(<Campo>,<Ini>, <n>) "),
        QStringLiteral("GROUP BY <Lista Campos> "),
        QStringLiteral("HAVING <Cond> "),
        QStringLiteral("LEFT JOIN "),
        QStringLiteral("INNER JOIN "),
        QStringLiteral("AND "),
        QStringLiteral("OR "),
        QStringLiteral("NOT "),
        QStringLiteral("TOP <n> "),
        QStringLiteral("ABS( ) "),
        QStringLiteral("LEN( ) "),
        QStringLiteral("REPLACE(<Campo>, <Pesquisa>, <Substituir>) "),
        QStringLiteral("UPPER( ) "),
        QStringLiteral("LOWER( ) "),
        QStringLiteral("LEFT(<Campo>, <n>) "),
        QStringLiteral("RIGHT(<Campo>, <n>) "),
        QStringLiteral("SQUARE( ) "),
        QStringLiteral("SQRT( ) "),
        QStringLiteral("POWER(<Campo>, <n>) "),
        QStringLiteral("REVERSE( ) "),
        QStringLiteral("[[F]1]] "),
        QStringLiteral("[[F]2]] "),
        QStringLiteral("[[F]3]] "),
        QStringLiteral("[[F]4]] "),
        QStringLiteral("INTEGER "),
        QStringLiteral("NVARCHAR() "),
        QStringLiteral("MONEY "),
        QStringLiteral("SMALLINT "),
        QStringLiteral("FLOAT "),
        QStringLiteral("#[REPEAT [[F]?]]  END\n  SELECT TOP 1 0 AS IDP, -1 AS CTR,  '{Posicao Inicial}' - 1 AS QT \n"
                       "  FROM  <Tab> \n  WHERE [!N!<Campo>:=:Posicao Inicial{1}] Or "
                       "[!N!<Campo>:<>:Posicao Inicial{1}]\n]# \n"),
        QStringLiteral("#[NUMERA [[F]?]] <n> END \n SELECT <Grupo>, <ID>, <Pag>, <Lin> \n...\n]#")};
}

// Ligacao starts as TextoLigacao and is read only when Carregar or RedefinirLigacao opens a
// connection, so a caller may change it between construction and Carregar. The constructor itself
// opens nothing.
frm2004ListaEscSQL::frm2004ListaEscSQL(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Ligacao(TextoLigacao)
{
    setWindowTitle(QStringLiteral("Editor de Comandos SQL"));
    QFont arial(MetricFontFamily(QStringLiteral("Arial")));
    arial.setBold(true);
    arial.setPointSizeF(Twips::FontPoints(9.75));
    auto *raiz = new QVBoxLayout(this);
    // One margin, converted from twips, serves both as the outer margins and as the spacing
    // between rows.
    const int margem = Twips::ToPixels(60);
    raiz->setContentsMargins(margem, margem, margem, margem);
    raiz->setSpacing(margem);
    auto *barra = new QHBoxLayout;
    auto *gravar = TeclaEditor(QStringLiteral("Validar SQL"), this);
    auto *anular = TeclaEditor(QStringLiteral("Anular"), this);
    barra->addWidget(gravar);
    barra->addWidget(anular);
    barra->addStretch();
    raiz->addLayout(barra);
    // "Validar SQL" accepts only while the tabs are showing. On the password page it does nothing,
    // so the script cannot be saved before the password check is passed.
    connect(gravar, &TouchButton::clicked, this, [this] {
        if (EmEdicao())
            OK();
    });
    connect(anular, &TouchButton::clicked, this, [this] { Cancelar(); });

    // The order of addWidget calls fixes the page indices: the tabs are index 0 and the password
    // area index 1. EmEdicao, MostrarEdicao and MostrarSenha all rely on these indices.
    m_pilha = new QStackedWidget(this);
    raiz->addWidget(m_pilha);
    m_tabs = new QTabWidget(m_pilha);
    m_pilha->addWidget(m_tabs);

    // Page 0: the script.
    auto *pagina0 = new QWidget;
    auto *g0 = GrelhaEditor(pagina0);
    m_txtCmd = new QPlainTextEdit(pagina0);
    m_txtCmd->setFont(arial);
    auto *maior = TeclaEditor(QStringLiteral("A+"), pagina0);
    auto *menor = TeclaEditor(QStringLiteral("A-"), pagina0);
    auto *senha = TeclaEditor(QStringLiteral("Senha"), pagina0);
    auto *campoFiltro = TeclaEditor(QStringLiteral("Campo de Filtro"), pagina0);
    auto *novoComando = TeclaEditor(QStringLiteral("Novo Comando SQL"), pagina0);
    auto *ficheiroTemp = TeclaEditor(QStringLiteral("Ficheiro Temp."), pagina0);
    auto *vaiSQL = TeclaEditor(QStringLiteral(">>"), pagina0);
    auto *exportar = TeclaEditor(QStringLiteral("Exportar para Listagem"), pagina0);
    auto *cancel = TeclaEditor(QStringLiteral("Cancel"), pagina0);
    auto *ok = TeclaEditor(QStringLiteral("OK"), pagina0);
    // The script on the left; its keys in a column of two on the right, low enough for the
    // smallest screen.
    auto *coluna = new QGridLayout;
    coluna->setSpacing(margem);
    auto *linhaLetra = new QHBoxLayout;
    linhaLetra->addWidget(maior);
    linhaLetra->addWidget(menor);
    linhaLetra->addWidget(senha, 1);
    coluna->addLayout(linhaLetra, 0, 0, 1, 2);
    coluna->addWidget(campoFiltro, 1, 0);
    coluna->addWidget(ficheiroTemp, 1, 1);
    coluna->addWidget(novoComando, 2, 0, 1, 2);
    // Index 0 builds the commands list and index 1 the elements list. i is captured by value, so
    // each "<" key inserts from its own list. setCurrentIndex(-1) leaves nothing chosen, and
    // InserirComando returns early for -1, so "<" inserts nothing until the operator picks an
    // entry.
    for (int i = 0; i < 2; ++i) {
        m_listaCmds[i] = new QComboBox(pagina0);
        m_listaCmds[i]->setMinimumHeight(Twips::ToPixels(AltoTeclaEditor));
        m_listaCmds[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_listaCmds[i]->setMinimumContentsLength(12);
        m_listaCmds[i]->addItems(i == 0 ? ComandosSQL() : ElementosSQL());
        m_listaCmds[i]->model()->sort(0);
        m_listaCmds[i]->setCurrentIndex(-1);
        auto *linha = new QHBoxLayout;
        linha->addWidget(m_listaCmds[i], 1);
        auto *b = TeclaEditor(QStringLiteral("<"), pagina0);
        linha->addWidget(b);
        connect(b, &TouchButton::clicked, this, [this, i] { InserirComando(i); });
        coluna->addLayout(linha, 3 + i, 0, 1, 2);
    }
    auto *linhaExportar = new QHBoxLayout;
    linhaExportar->addWidget(vaiSQL);
    linhaExportar->addWidget(exportar, 1);
    coluna->addLayout(linhaExportar, 5, 0, 1, 2);
    // The stretch in row 6 pushes Cancel and OK to the bottom of the column.
    coluna->setRowStretch(6, 1);
    coluna->addWidget(cancel, 7, 0);
    coluna->addWidget(ok, 7, 1);
    g0->addWidget(m_txtCmd, 0, 0);
    g0->addLayout(coluna, 0, 1);
    g0->setColumnStretch(0, 2);
    g0->setColumnStretch(1, 1);
    m_tabs->addTab(pagina0, QStringLiteral("EDIÇÃO DE COMANDOS"));
    // Every text change sets the flag, including the setPlainText in Carregar. That is why
    // Carregar clears m_bAlterado as its last step.
    connect(m_txtCmd, &QPlainTextEdit::textChanged, this, [this] { m_bAlterado = true; });
    connect(maior, &TouchButton::clicked, this, [this] {
        QFont f = m_txtCmd->font();
        // The bound is checked before the step is applied. A size equal to the bound therefore
        // still changes once and ends one step past it; the A- key behaves the same way against
        // its lower bound.
        if (f.pointSizeF() <= Twips::FontPoints(14)) {
            f.setPointSizeF(f.pointSizeF() + Twips::FontPoints(2));
            m_txtCmd->setFont(f);
        }
    });
    connect(menor, &TouchButton::clicked, this, [this] {
        QFont f = m_txtCmd->font();
        if (f.pointSizeF() >= Twips::FontPoints(10)) {
            f.setPointSizeF(f.pointSizeF() - Twips::FontPoints(2));
            m_txtCmd->setFont(f);
        }
    });
    connect(senha, &TouchButton::clicked, this, [this] { btSenha_Click(); });
    connect(campoFiltro, &TouchButton::clicked, this,
            [this] { InserirTexto(QStringLiteral(" [!T!<Campo>:>=:<Designação>{<sugerir>}] ")); });
    connect(novoComando, &TouchButton::clicked, this,
            [this] { InserirTexto(QStringLiteral("\n#[ /* ... */\n\n]#\n")); });
    connect(ficheiroTemp, &TouchButton::clicked, this, [this] { InserirTexto(QStringLiteral(" [[F]?]] ")); });
    // The ">>" and "<<" keys move between the two tabs and put the focus in that tab's text box.
    connect(vaiSQL, &TouchButton::clicked, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_txtSQL->setFocus();
    });
    connect(exportar, &TouchButton::clicked, this, [this] { EditarFicheiroTemp(); });
    connect(cancel, &TouchButton::clicked, this, [this] { Cancelar(); });
    connect(ok, &TouchButton::clicked, this, [this] { OK(); });

    // Page 1: test statements.
    auto *pagina1 = new QWidget;
    auto *g1 = GrelhaEditor(pagina1);
    m_txtSQL = new QPlainTextEdit(pagina1);
    m_txtSQL->setFont(arial);
    m_grelha = new QTableWidget(pagina1);
    // The result grid is display only; ExecutarSQL rebuilds it from each result.
    m_grelha->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g1->addWidget(m_txtSQL, 0, 0, 3, 1);
    g1->addWidget(m_grelha, 3, 0, 6, 1);
    auto *sel = TeclaEditor(QStringLiteral("SELECT (F10)"), pagina1);
    auto *saiSQL = TeclaEditor(QStringLiteral("<<"), pagina1);
    m_numSeg = new TouchSpinBox(pagina1);
    // The spinner accepts 0 to 9999 seconds in steps of 15. RedefinirLigacao raises any value
    // below 45 to 45 and writes the raised value back.
    m_numSeg->setRange(0, 9999);
    m_numSeg->setSingleStep(15);
    m_numSeg->setSuffix(QStringLiteral(" Seg."));
    // Wide enough for "120 Seg." between its keys, tall enough for its field.
    m_numSeg->setMinimumSize(Twips::ToPixels(QSizeF(2500, 600)));
    auto *tempo = TeclaEditor(QStringLiteral("<>"), pagina1);
    auto *loadTab = TeclaEditor(QStringLiteral("..."), pagina1);
    m_listaTabelas = new QComboBox(pagina1);
    m_listaTabelas->setEditable(true);
    m_listaTabelas->setMinimumHeight(Twips::ToPixels(AltoTeclaEditor));
    m_listaTabelas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_listaTabelas->setMinimumContentsLength(12);
    m_listaCampos = new QListWidget(pagina1);
    g1->addWidget(sel, 0, 1);
    g1->addWidget(saiSQL, 1, 1);
    auto *linhaTempo = new QHBoxLayout;
    linhaTempo->addWidget(new QLabel(QStringLiteral("Tempo"), pagina1));
    linhaTempo->addWidget(m_numSeg, 1);
    linhaTempo->addWidget(tempo);
    g1->addLayout(linhaTempo, 2, 1);
    auto *linhaTab = new QHBoxLayout;
    linhaTab->addWidget(loadTab);
    linhaTab->addWidget(m_listaTabelas, 1);
    g1->addLayout(linhaTab, 3, 1);
    g1->addWidget(m_listaCampos, 4, 1, 5, 1);
    g1->setColumnStretch(0, 2);
    g1->setColumnStretch(1, 1);
    m_tabs->addTab(pagina1, QStringLiteral("ANALIZAR TABELAS"));
    connect(sel, &TouchButton::clicked, this, [this] { ExecutarSQL(); });
    connect(saiSQL, &TouchButton::clicked, this, [this] {
        m_tabs->setCurrentIndex(0);
        m_txtCmd->setFocus();
    });
    connect(tempo, &TouchButton::clicked, this, [this] { RedefinirLigacao(); });
    connect(loadTab, &TouchButton::clicked, this, [this] { CarregarTabelas(); });
    // activated fires when the operator chooses an entry, even the same one again. Each choice
    // reloads the column list for the table currently named.
    connect(m_listaTabelas, &QComboBox::activated, this, [this] { CarregarCampos(); });
    // Double-clicking a column inserts its name into the test statement at the cursor.
    connect(m_listaCampos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_txtSQL->insertPlainText(item->text());
        m_txtSQL->setFocus();
    });

    // The password area.
    auto *entrada = new QWidget(m_pilha);
    auto *ge = new QGridLayout(entrada);
    auto *titulo = new QLabel(QStringLiteral("Controlo de Accesso"), entrada);
    titulo->setFont(arial);
    ge->addWidget(titulo, 0, 0, 1, 2, Qt::AlignCenter);
    ge->addWidget(new QLabel(QStringLiteral(" Senha :"), entrada), 1, 0);
    m_txtSenha = new QLineEdit(entrada);
    m_lblConf = new QLabel(QStringLiteral(" Confirmação"), entrada);
    m_txtConf = new QLineEdit(entrada);
    for (QLineEdit *e : {m_txtSenha, m_txtConf}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(8);
        e->setMinimumHeight(Twips::ToPixels(AltoTeclaEditor));
    }
    ge->addWidget(m_txtSenha, 1, 1);
    ge->addWidget(m_lblConf, 2, 0);
    ge->addWidget(m_txtConf, 2, 1);
    auto *confirmar = TeclaEditor(QStringLiteral("Confirmar"), entrada);
    auto *abandonar = TeclaEditor(QStringLiteral("Abandonar"), entrada);
    ge->addWidget(confirmar, 3, 0);
    ge->addWidget(abandonar, 3, 1);
    ge->setRowStretch(4, 1);
    m_pilha->addWidget(entrada);
    // The two password keys share Botao_Click: 0 confirms and 1 abandons. What they do depends on
    // whether the confirmation field is showing.
    connect(confirmar, &TouchButton::clicked, this, [this] { Botao_Click(0); });
    connect(abandonar, &TouchButton::clicked, this, [this] { Botao_Click(1); });
    AplicarEstiloToque(this);
    resize(Twips::ToPixels(QSizeF(12000, 8400)));
    // Texts, scripts and passwords are typed on the on-screen keyboard a touch on them brings up.
    m_teclado = TecladoAoToque(this);
}

frm2004ListaEscSQL::~frm2004ListaEscSQL() = default;

void frm2004ListaEscSQL::showEvent(QShowEvent *e)
{
    OcupaAreaDeTrabalho(this);
    QDialog::showEvent(e);
}

bool frm2004ListaEscSQL::EmEdicao() const
{
    // Returns true only while the stack shows the tabs and not the password area.
    return m_pilha->currentIndex() == 0;
}

void frm2004ListaEscSQL::MostrarEdicao()
{
    // Hiding the confirmation pair here means a later Botao_Click treats the password page as an
    // entry check, not as a password change.
    m_pilha->setCurrentIndex(0);
    m_lblConf->hide();
    m_txtConf->hide();
}

void frm2004ListaEscSQL::MostrarSenha(bool confirmacao)
{
    // confirmacao is true when called from the "Senha" key, to set a new password, and false when
    // checking entry.
    m_pilha->setCurrentIndex(1);
    m_lblConf->setVisible(confirmacao);
    m_txtConf->setVisible(confirmacao);
    m_txtSenha->setFocus();
}

void frm2004ListaEscSQL::Carregar()
{
    // Without myLista the script is empty and the editor opens directly. Replacing "\r\n" before
    // lone "\r" turns each pair into one line break instead of two.
    QString script = myLista ? myLista->cmdSQL : QString();
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    script.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_txtCmd->setPlainText(script);
    m_txtSQL->setPlainText(QStringLiteral("SELECT * FROM ..."));
    // The wrong-attempt count restarts on each Carregar.
    m_nTentativas = 0;
    // The password page is shown when the listing forbids editing or has a non-empty password.
    // When EditaSQL is false and the password is empty, the check in Botao_Click can never pass,
    // so the dialog can only be left.
    if (myLista && (!myLista->EditaSQL || !myLista->Senha.trimmed().isEmpty()))
        MostrarSenha(false);
    else
        MostrarEdicao();
    m_tabs->setCurrentIndex(0);
    // The timeout is at least 45 seconds, and the spinner shows the value actually used.
    m_tempo = qMax(45, TempoComando);
    m_numSeg->setValue(m_tempo);
    m_listaCampos->clear();
    m_listaTabelas->clear();
    try {
        // m_cn is assigned before Open. If Open throws, m_cn still holds that connection object,
        // so the null test in ExecutarSQL does not apply to it. RedefinirLigacao, by contrast,
        // keeps m_cn null after a failure.
        m_cn = std::make_unique<Connection>(Ligacao, m_tempo);
        m_cn->Open();
    } catch (...) {
        // The editor stays usable for the script; the test page reports the closed connection.
        MostraErro(QStringLiteral("FALHA AO REDEFINIR LIGAÇÃO"), 0);
    }
    // bOk starts true. It becomes false only on Abandonar, after too many attempts, on Cancelar,
    // or on a close not already decided by m_bFechar.
    bOk = true;
    m_bFechar = false;
    m_bAlterado = false;
}

void frm2004ListaEscSQL::Botao_Click(int indice)
{
    // A visible confirmation field means the page was opened by the "Senha" key to change the
    // password.
    const bool mudanca = m_txtConf->isVisible();
    if (mudanca) {
        if (indice == 0) {
            // Mismatched fields leave the password unchanged. Either way the editor returns, and
            // Abandonar in this mode simply returns to editing without closing.
            if (m_txtConf->text() != m_txtSenha->text()) {
                MsgBoxToque(QStringLiteral("SENHA INVÁLIDA OU NÃO CONFIRMADA."), 64, windowTitle());
            } else {
                // Two empty, matching fields store an empty password. After that the next Carregar
                // opens the editor directly unless EditaSQL is false.
                if (myLista)
                    myLista->Senha = m_txtSenha->text();
                MsgBoxToque(QStringLiteral("SENHA ALTERADA COM SUCESSO."), 64, windowTitle());
            }
        }
        MostrarEdicao();
        return;
    }
    // Abandonar rejects the dialog. Setting m_bFechar first means the close needs no discard
    // question.
    if (indice == 1) {
        bOk = false;
        m_bFechar = true;
        hide();
        done(Rejected);
        return;
    }
    // The limit is checked before the entered text. Example: three wrong entries raise
    // m_nTentativas 0→1→2→3, each with a message; the fourth Confirmar then closes the dialog
    // rejected, even if the text is right.
    if (m_nTentativas >= 3) {
        bOk = false;
        m_bFechar = true;
        hide();
        done(Rejected);
        return;
    }
    // An empty stored password never matches, so entry needs a non-empty one.
    if (myLista && !myLista->Senha.isEmpty() && m_txtSenha->text() == myLista->Senha) {
        MostrarEdicao();
        return;
    }
    MsgBoxToque(QStringLiteral("Senha de Acesso à listagem é Incorrecta"), 64, windowTitle());
    ++m_nTentativas;
    m_txtSenha->setFocus();
}

void frm2004ListaEscSQL::btSenha_Click()
{
    MostrarSenha(true);
}

void frm2004ListaEscSQL::InserirTexto(const QString &texto)
{
    // Line feeds become line breaks of the box at the cursor; a selection is replaced.
    m_txtCmd->insertPlainText(texto);
    m_txtCmd->setFocus();
}

void frm2004ListaEscSQL::InserirComando(int b)
{
    // b selects the list: 0 the commands and 1 the elements.
    QComboBox *lista = m_listaCmds[b];
    if (lista->currentIndex() < 0)
        return;
    const QString escolha = lista->currentText();
    if (b == 0)
        InserirTexto(QStringLiteral("#[ /* ... */ \n") + escolha + QStringLiteral("\n]#\n"));
    else
        InserirTexto(escolha);
}

void frm2004ListaEscSQL::ExecutarSQL()
{
    try {
        if (!m_cn)
            throw std::runtime_error("Connection is closed");
        // The grid is cleared only after the statement returns. A failing statement therefore
        // leaves the previous result on screen and shows only the error.
        const Recordset rs = ExecutarSQLTeste(*m_cn, m_txtSQL->toPlainText());
        m_grelha->clear();
        m_grelha->setColumnCount(rs.FieldCount());
        m_grelha->setHorizontalHeaderLabels(rs.FieldNames());
        m_grelha->setRowCount(rs.RecordCount());
        // Rows and columns come from the recordset counts, and each cell is turned to text by
        // Recordset::ToText.
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < rs.FieldCount(); ++c)
                m_grelha->setItem(r, c, new QTableWidgetItem(Recordset::ToText(rs.At(r, c))));
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO EXECUTAR O COMANDO"), 0);
    }
}

bool frm2004ListaEscSQL::CarregarTabelas()
{
    // The list is emptied first, so a failure leaves it empty. In that case the method shows a
    // message and returns false.
    m_listaTabelas->clear();
    try {
        if (!m_cn)
            throw std::runtime_error("Connection is closed");
        // Each engine keeps its table list in its own catalogue (SQLite has no INFORMATION_SCHEMA).
        Recordset rs = m_cn->Query(cls2004MotorSQL::For(*m_cn).BaseTablesQuery(QStringLiteral("DT")));
        for (; !rs.IsEOF(); rs.MoveNext())
            m_listaTabelas->addItem(rs.Text(QStringLiteral("Nome")).trimmed());
        return true;
    } catch (...) {
        MsgBoxToque(QStringLiteral("FALHA NA LIGAÇÃO À BASE DE DADOS"), 64, windowTitle());
        return false;
    }
}

void frm2004ListaEscSQL::CarregarCampos()
{
    m_listaCampos->clear();
    const QString tabela = m_listaTabelas->currentText().trimmed();
    // Only a plain identifier is placed into the SELECT below. An empty name, or one with spaces
    // or quotes, lists no columns.
    if (!m_cn || !Connection::IsPlainIdentifier(tabela))
        return;
    try {
        // "WHERE 1 = 0" returns no rows, only the column names of the table.
        Recordset rs = m_cn->Query(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 1 = 0"));
        m_listaCampos->addItems(rs.FieldNames());
    } catch (...) {
        // A table that does not read lists no columns.
        m_listaCampos->clear();
    }
}

void frm2004ListaEscSQL::RedefinirLigacao()
{
    // The old connection is dropped before the new one is tried. After a failure m_cn stays null,
    // so ExecutarSQL and CarregarTabelas report it as closed. Example: a spinner value of 30 is
    // raised to 45 and shown as 45.
    m_cn.reset();
    m_tempo = qMax(45, m_numSeg->value());
    m_numSeg->setValue(m_tempo);
    try {
        auto cn = std::make_unique<Connection>(Ligacao, m_tempo);
        cn->Open();
        m_cn = std::move(cn);
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO REDEFINIR LIGAÇÃO"), 0);
    }
}

QString frm2004ListaEscSQL::EditarFicheiroTemp()
{
    const QString caminho = ProgramFolder::File(QStringLiteral("Tmp_File.txt"));
    QString texto = m_txtCmd->toPlainText();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString saida;
    // Each line becomes "#SL:" plus the line plus "\r\n", and lone "\r" characters are removed.
    // Example: "SELECT 1\nFROM T\n" gives "#SL:SELECT 1\r\n#SL:FROM T\r\n#SL:\r\n", because the
    // trailing break yields an empty last line.
    const QStringList pecas = texto.split(QLatin1Char('\n'));
    for (QString p : pecas) {
        p.remove(QLatin1Char('\r'));
        saida += QStringLiteral("#SL:") + p + QStringLiteral("\r\n");
    }
    // The file is written in the windows-1252 code page. If writing fails, the reason goes to the
    // error message and no listing window opens.
    QStringEncoder enc("windows-1252");
    QString porque;
    if (!WriteWholeFile(caminho, enc(saida), &porque)) {
        MostraErro(QStringLiteral("Falha a editar texto."), 0, 75, porque);
        // The path is returned whether or not the write succeeded.
        return caminho;
    }
    // The text listing window opens modally on the written file, so control returns here only
    // after it closes.
    frm2004ListaTxt janela(this);
    janela.NomeFile = caminho;
    janela.Carregar();
    janela.exec();
    return caminho;
}

void frm2004ListaEscSQL::OK()
{
    // m_bFechar is set before hiding, marking this close as decided. The script goes back to
    // myLista with its "\n" ends turned into "\r\n".
    m_bFechar = true;
    if (myLista)
        myLista->cmdSQL = m_txtCmd->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    bOk = true;
    hide();
    done(Accepted);
}

void frm2004ListaEscSQL::Cancelar()
{
    // The question is asked only when the script has changed. A refusal keeps the dialog open with
    // its edits.
    if (m_bAlterado &&
        !MostraMensagem(QStringLiteral("IGNORA AS ALTERAÇÕES EFECTUADAS"), QStringLiteral("EDIÇÃO DE SQL"), 3, 0, this))
        return;
    m_bFechar = true;
    bOk = false;
    hide();
    done(Rejected);
}

void frm2004ListaEscSQL::closeEvent(QCloseEvent *e)
{
    // A close not yet decided by OK, Cancelar or Botao_Click asks first when the script changed,
    // and goes on only when the reply equals 6. Such a close always reports bOk false.
    if (!m_bFechar && m_bAlterado &&
        MsgBoxToque(QStringLiteral("Comando SQL Alterado, Ignora alterações"), 36, windowTitle()) != 6) {
        e->ignore();
        return;
    }
    if (!m_bFechar)
        bOk = false;
    // The connection is released whenever a close goes through this handler.
    m_cn.reset();
    QDialog::closeEvent(e);
}

void frm2004ListaEscSQL::keyPressEvent(QKeyEvent *e)
{
    // Keys reach this handler only when the focused widget leaves them unhandled. Return and Enter
    // move the focus on instead of pressing a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape goes through close(), so the changed-script question in closeEvent applies
        // instead of a plain reject.
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
