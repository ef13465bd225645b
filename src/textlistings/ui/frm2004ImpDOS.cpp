/*
 * Shows one text listing before it is printed: Carregar loads the file named by NomeFile through
 * cls2004ListaDOS, fills number, version, date and title, and for an active listing builds the
 * prompt panel from its SQL script. Contexto, Empresa, NomeFile and Parametros must hold their
 * values before Carregar, and Carregar must run before any button, since it creates m_lista and
 * m_clsSQL. Every button, on the tool row or the bottom row, reaches Botao_Click with a code from
 * 1 to 8. Printing builds the final script from the prompts and runs the listing on a new
 * connection, which reports progress back through OnOpenBarra, OnGoBarra and OnCloseBarra.
 */
#include "frm2004ImpDOS.h"

#include "base/ui/Ampulheta.h"
// First: the prompts' list item type shares its name with the routine ItemLista.
#include "listings/FiltroListagem.h"
#include "listings/ui/PainelFiltro.h"

// The routine ItemLista hides the prompts' list item type of the same name; this file uses
// neither by that name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "base/MV2004RotinasBase.h"
#pragma GCC diagnostic pop
#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/RegionalSettings.h"
#include "platform/db/Connection.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "textlistings/cls2004ListaDOS.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

namespace {

// Bold copy of the base font, its size given in points and converted through Twips::FontPoints.
QFont negrito(const QFont &base, double pontos)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(pontos));
    return f;
}

} // namespace

frm2004ImpDOS::frm2004ImpDOS(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Ligacao(TextoLigacao)
{
    setWindowTitle(QStringLiteral("Impressão de Listagem"));
    // The listing frame (11325 x 5745 twips) under a tool row of touch buttons.
    setFixedSize(Twips::ToPixels(QSizeF(11325, 6700)));
    // Everything below the tool row is offset by this many twips.
    const double topo = 900;
    const char *const ferramentas[][2] = {{"PRINT", "Imprimir"}, {"HELP", "Ajuda"}, {"SAIR", "Fechar"}};
    // The tool row keys map to codes 1, 8 and 2; they are not kept in m_botao, so Carregar neither
    // paints nor disables them.
    for (int i = 0; i < 3; ++i) {
        auto *b = new TouchButton(QString::fromUtf8(ferramentas[i][1]), this);
        b->setTag(QString::fromLatin1(ferramentas[i][0]));
        b->setGeometry(Twips::ToPixels(QRectF(90 + i * 1500, 60, 1440, 780)));
        const int botao = i == 0 ? 1 : (i == 1 ? 8 : 2);
        connect(b, &TouchButton::clicked, this, [this, botao] { Botao_Click(botao); });
    }
    auto *info = new QWidget(this);
    info->setGeometry(Twips::ToPixels(QRectF(90, topo + 30, 1485, 3950)));
    const char *const rotulos[] = {"Nº ", "Versão", "de"};
    // Pointers to the members, so the loop creates each read-only box into its own field; rows are
    // 1080 twips apart.
    QLineEdit **caixas[] = {&m_lisNum, &m_lisVer, &m_lisData};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QLabel(QString::fromUtf8(rotulos[i]), info);
        r->setAlignment(Qt::AlignCenter);
        r->setGeometry(Twips::ToPixels(QRectF(0, 120 + i * 1080, 1485, 360)));
        *caixas[i] = new QLineEdit(info);
        (*caixas[i])->setReadOnly(true);
        (*caixas[i])->setAlignment(Qt::AlignCenter);
        (*caixas[i])->setGeometry(Twips::ToPixels(QRectF(60, 480 + i * 1080, 1365, 510)));
    }
    m_lblTitulo = new QLabel(this);
    m_lblTitulo->setAlignment(Qt::AlignCenter);
    m_lblTitulo->setFont(negrito(font(), 12));
    m_lblTitulo->setGeometry(Twips::ToPixels(QRectF(1620, topo + 120, 9525, 405)));
    m_frFiltro = new QWidget(this);
    m_frFiltro->setGeometry(Twips::ToPixels(QRectF(1620, topo + 435, 9525, 3500)));
    m_lblMsg = new QLabel(QStringLiteral("LISTAGEM INVÁLIDA/NÃO RECONHECIDA/NÃO AUTORIZADA"), m_frFiltro);
    m_lblMsg->setAlignment(Qt::AlignCenter);
    m_lblMsg->setFont(negrito(font(), 12));
    m_lblMsg->setGeometry(Twips::ToPixels(QRectF(0, 1600, 9525, 500)));
    m_lblMsg->hide();
    m_barra = new QProgressBar(this);
    m_barra->setTextVisible(false);
    m_barra->setGeometry(Twips::ToPixels(QRectF(1620, topo + 3960, 9525, 135)));
    m_barra->hide();

    const double fila = topo + 4140;
    // indice is both the Botao_Click code and the m_botao slot the key is kept in.
    const struct
    {
        int indice;
        const char *legenda;
        double x, largura;
    } botoes[] = {{3, "<<", 1620, 855},     {5, "...", 2490, 855},    {4, ">>", 3360, 855},
                  {6, "\u25B2", 4230, 675}, {7, "\u25BC", 4920, 675}, {1, "Imprimir", 8115, 1500},
                  {2, "Fechar", 9690, 1455}};
    for (const auto &b : botoes) {
        auto *t = new TouchButton(QString::fromUtf8(b.legenda), this);
        t->setGeometry(Twips::ToPixels(QRectF(b.x, fila, b.largura, 915)));
        const int i = b.indice;
        connect(t, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botao[size_t(i)] = t;
    }
    // The help key sits inside the information panel and takes slot 8.
    m_botao[8] = new TouchButton(QStringLiteral("?"), info);
    m_botao[8]->setGeometry(Twips::ToPixels(QRectF(300, 3300, 885, 600)));
    connect(m_botao[8], &TouchButton::clicked, this, [this] { Botao_Click(8); });
    auto *emissao = new QLabel(QStringLiteral("Emissão"), this);
    emissao->setGeometry(Twips::ToPixels(QRectF(5640, fila, 900, 510)));
    m_dtEmi = new QDateEdit(this);
    m_dtEmi->setDisplayFormat(RegionalSettings::Current().shortDateFormat);
    m_dtEmi->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dtEmi->setGeometry(Twips::ToPixels(QRectF(6540, fila, 1500, 510)));
    auto *ligacao = new QLabel(QStringLiteral("Ligação"), this);
    ligacao->setGeometry(Twips::ToPixels(QRectF(5640, fila + 540, 900, 510)));
    // Connection time in seconds; Carregar raises any value below 30 to 30.
    m_tmpCn = new QSpinBox(this);
    m_tmpCn->setRange(0, 999);
    m_tmpCn->setSuffix(QStringLiteral(" Seg."));
    m_tmpCn->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_tmpCn->setGeometry(Twips::ToPixels(QRectF(6540, fila + 540, 1500, 510)));
}

frm2004ImpDOS::~frm2004ImpDOS() = default;

void frm2004ImpDOS::Carregar()
{
    const Ampulheta ampulheta;
    // Read before loading so that a value the caller set survives; only a valid listing writes it
    // back, so 10 becomes 30 and 45 stays 45.
    const int ligacaoLida = m_tmpCn->value();
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColor::ToColor(CfgVorta().Cor(3)));
    p.setColor(QPalette::WindowText, OleColor::ToColor(CfgVorta().TextoCor(3)));
    setPalette(p);
    setAutoFillBackground(true);
    QList<TouchButton *> todos;
    // Only slots a button was stored in are painted.
    for (TouchButton *b : m_botao)
        if (b)
            todos << b;
    PintaBotoes(todos, 0);
    m_clsSQL = std::make_unique<cls2004ListaFazSQL>(Contexto);
    m_lista = std::make_unique<cls2004ListaDOS>(Contexto);
    m_lista->Empresa = Empresa;
    m_lista->Progresso = this;
    m_clsSQL->Progresso = this;
    bool valida = false;
    // GuardaHandler reports any failure under this caption; valida then stays false and the
    // listing is treated as invalid.
    GuardaHandler(QStringLiteral("FALHA A CARREGAR DADOS DA LISTAGEM"), [&] { valida = CarregarListagem(); });
    if (valida) {
        // The emission date is the context's working date, or today when that is not set.
        m_dtEmi->setDate(Contexto.DataTrabalho.isValid() ? Contexto.DataTrabalho : QDate::currentDate());
        m_tmpCn->setValue(ligacaoLida > 30 ? ligacaoLida : 30);
        GuardaHandler(QStringLiteral("FALHA A CARREGAR DADOS DA LISTAGEM"), [&] { CriarCamposFiltro(); });
    } else {
        m_lblMsg->show();
        m_dtEmi->setEnabled(false);
        m_tmpCn->setEnabled(false);
        m_botao[1]->setEnabled(false);
        // Nothing to move between or pick: the ring holds only disabled inputs.
        for (int i : {3, 4, 5})
            m_botao[size_t(i)]->setEnabled(false);
    }
    // m_painel exists only when the prompts were built, so an invalid listing adds no focus
    // entries.
    if (m_painel) {
        m_painel->AcrescentarFoco(m_dtEmi);
        m_painel->AcrescentarFoco(m_tmpCn);
    }
    if (frmMain *m = frmMain::Instance())
        m->CentrarForm(this);
}

bool frm2004ImpDOS::CarregarListagem()
{
    // Validity comes from Activa after the fields are filled, so an inactive listing still shows
    // its number and title.
    m_lista->LoadFicheiro(NomeFile);
    m_lisNum->setText(QString::number(m_lista->Numero()));
    m_lisVer->setText(m_lista->Versao());
    m_lisData->setText(m_lista->DATA());
    m_sql = m_lista->cmdSQL();
    m_lblTitulo->setText(m_lista->Titulo());
    return m_lista->Activa();
}

void frm2004ImpDOS::CriarCamposFiltro()
{
    m_filtro = std::make_unique<FiltroListagem>(Contexto, &Parametros);
    m_filtro->CriarCamposFiltro(m_sql);
    // From here on m_sql holds the filter's script, not the one read from the file.
    m_sql = m_filtro->Script();
    m_painel = new PainelFiltro(*m_filtro, m_frFiltro);
    m_painel->setGeometry(QRect(QPoint(0, 0), m_frFiltro->size()));
    m_painel->show();
    // The move and date keys are enabled only when the script has prompts.
    const bool comPerguntas = m_filtro->NumeroPrompts() > 0;
    for (int i : {3, 4, 5})
        m_botao[size_t(i)]->setEnabled(comPerguntas);
}

int frm2004ImpDOS::NumeroControlos() const
{
    return m_painel ? m_painel->TamanhoFoco() : 0;
}

int frm2004ImpDOS::ControloActual() const
{
    return m_painel ? m_painel->PosicaoFoco() : 0;
}

QString frm2004ImpDOS::ConstruirSQLFinal()
{
    // An invalid listing has no prompts: its script goes as it was loaded.
    if (!m_filtro)
        return m_sql;
    QString script = m_filtro->Script();
    QString resumo;
    // The summary ConstruirSQLFinal fills is discarded.
    return m_filtro->ConstruirSQLFinal(script, resumo);
}

void frm2004ImpDOS::Imprimir()
{
    m_lista->setSQLFinal(ConstruirSQLFinal());
    // A connection is opened for every print, and only once Open succeeds does it replace m_cn,
    // which keeps it alive after the print and frees the previous one.
    auto cn = std::make_unique<Connection>(Ligacao, TempoLigacao);
    cn->Open();
    m_lista->setParametros(&Parametros);
    m_cn = std::move(cn);
    m_lista->ImprimirListagem(*m_cn);
}

void frm2004ImpDOS::Botao_Click(int indice)
{
    // Every button first hands the emission date to DataGuardada, before its own action and even
    // for Fechar.
    DataGuardada(true, m_dtEmi->date());
    GuardaHandler(QStringLiteral("FALHA AO CONSTRUIR LISTAGEM"), [&] {
        switch (indice) {
        case 1:
            // This check also gates the tool row's Imprimir, which is never disabled itself.
            if (m_botao[1]->isEnabled())
                Imprimir();
            break;
        case 2:
            hide();
            done(Accepted);
            break;
        case 3:
            if (m_painel)
                m_painel->FocoAnterior();
            break;
        case 4:
            if (m_painel)
                m_painel->FocoSeguinte();
            break;
        case 5:
            // The month calendar opens only when a date box has focus, and changes it only if
            // confirmed.
            if (auto *campoData = qobject_cast<QDateEdit *>(QApplication::focusWidget())) {
                const DateAnswer r = Prompter::Current().AskMonthDate(campoData->date());
                if (r.Ok)
                    campoData->setDate(r.Date);
            }
            break;
        case 6:
        case 7:
            if (m_painel)
                m_painel->EnviarTecla(indice == 6 ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 8: {
            // MostraAjuda gets a local copy of the help file name.
            QString ajuda = FicheiroAjuda;
            MostraAjuda(this, 10041, ajuda);
            break;
        }
        default: break;
        }
    });
}

void frm2004ImpDOS::keyPressEvent(QKeyEvent *e)
{
    // Enter moves to the next control instead of reaching a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // F12 stores the emission date without closing.
    if (e->key() == Qt::Key_F12) {
        DataGuardada(true, m_dtEmi->date());
        return;
    }
    // Escape is swallowed, so the dialog never rejects on it and closes only through Fechar.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void frm2004ImpDOS::OnOpenBarra(qint32 &blocos)
{
    // The bar runs from 0 to the number of blocks announced for the print.
    m_barra->setRange(0, blocos);
    m_barra->setValue(0);
    m_barra->show();
    // repaint draws the bar at once instead of waiting for the next event cycle.
    m_barra->repaint();
}

void frm2004ImpDOS::OnGoBarra(qint32 &passo)
{
    // Advances by the step given, on top of the current value.
    m_barra->setValue(m_barra->value() + passo);
    m_barra->repaint();
}

void frm2004ImpDOS::OnCloseBarra()
{
    m_barra->hide();
}
